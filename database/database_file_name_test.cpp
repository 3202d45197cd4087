/*
 * Tests how base names split into drive, directory, name and extension, and the 6-character cut
 * that database file names are built from. The cases include a cut that must not split a UTF-8
 * character, long extensions that are never cut, and bases with an empty file-name part, which
 * fall back to the default name.
 */
#include "database/database_file_name.h"

#include <gtest/gtest.h>

namespace trg::dbf {
namespace {

TEST(SplitPath, ReadsBackslashesAsSeparatorsAndRecognisesADrive) {
  // Mixed separators with a drive letter: the drive is split off and the backslashes come back as
  // '/'.
  const PathParts parts = split_path("C:\\PRJ\\SUB/MYAPP.X");
  EXPECT_EQ(parts.drive, "C:");
  EXPECT_EQ(parts.directory, "/PRJ/SUB/");
  EXPECT_EQ(parts.name, "MYAPP");
  EXPECT_EQ(parts.extension, ".X");

  // Only the last dot starts the extension, so an earlier dot stays in the name.
  const PathParts plain = split_path("db/proj.v1.dbf");
  EXPECT_EQ(plain.drive, "");
  EXPECT_EQ(plain.directory, "db/");
  EXPECT_EQ(plain.name, "proj.v1");
  EXPECT_EQ(plain.extension, ".dbf");
}

TEST(DatabaseFileName, ACutBaseIsNamedWithItsDirectory) {
  struct Case {
    const char* base;
    std::optional<std::string> cut;
  };
  // Only the file-name part counts toward the six characters: a long extension or a bare directory
  // is never reported as cut.
  const Case kCases[] = {
      {"PROJECT_ALPHA", "PROJEC"},
      {"db/PROJECT_BETA.v2", "db/PROJEC"},
      {"C:\\PRJ\\LONGNAME", "/PRJ/LONGNA"},
      {"abcde\xC3\xA9z", "abcde"},  // whole characters only
      {"SIXSIX", std::nullopt},
      {"db/PROJ.LONGEXTENSION", std::nullopt},
      {"db/", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.base);
    EXPECT_EQ(cut_base_name(c.base), c.cut);
  }
}

TEST(DatabaseFileName, CutsTheBaseToSixCharactersAndAddsTheSuffix) {
  const DatabaseFileNames types{"KMBFN.DBF", "FN.DBF"};
  struct Case {
    const char* base;
    const char* name;
  };
  const Case kCases[] = {
      {"", "KMBFN.DBF"},  // no base name
      {"LONGNAME", "LONGNAFN.DBF"},
      {"ABCDEFGHIJ", "ABCDEFFN.DBF"},
      {"C:\\PRJ\\MYAPP.X", "/PRJ/MYAPPFN.DBF"},  // drive dropped, extension dropped
      {"/db/proj", "/db/projFN.DBF"},
      {"db\\", "KMBFN.DBF"},  // ends in a separator: default, here
      {"/db/sub/", "KMBFN.DBF"},
      {"C:", "KMBFN.DBF"},
      {"/db/.x", "KMBFN.DBF"},  // only an extension
      {"p", "pFN.DBF"},
      {"a/b.c/xy", "a/b.c/xyFN.DBF"},
      // Six bytes would split the 'é' (2 bytes); the cut keeps whole characters.
      {"abcde\xC3\xA9z", "abcdeFN.DBF"},
      {"abcd\xC3\xA9z",
       "abcd\xC3\xA9"
       "FN.DBF"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.base);
    EXPECT_EQ(database_file_name(c.base, types), c.name);
  }
  // The command-file and source-list name sets follow the same rule, each with its own suffix and
  // default.
  EXPECT_EQ(database_file_name("C:\\DB\\PROJECT", kCommandFileNames), "/DB/PROJECFX.CMD");
  EXPECT_EQ(database_file_name("", kSourceListNames), "KMBFX.SRC");
}

}  // namespace
}  // namespace trg::dbf
