/*
 * Table-driven checks of split_path and canonical_path. The canonical_path cases run inside a
 * temporary directory holding Top.F and Sub/Main.F, made the working directory, so expected paths
 * are built from current_directory().
 */
#include "analyzer/source/canonical_path.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "tests/support/temp_dir.h"

namespace trg::source {
namespace {

using trg::testing::ScopedWorkingDirectory;
using trg::testing::TempDir;

TEST(SplitPath, DriveDirectoryAndName) {
  struct Case {
    const char* path;
    const char* drive;
    const char* directory;
    const char* name;
  };
  // Backslashes count as '/', a drive is split off only as a letter and ':', and the name is
  // whatever follows the last '/', which may be empty, as for "C:" and "sub/".
  const Case cases[] = {
      {"x.f", "", "", "x.f"},
      {"/abs/dir/x.f", "", "/abs/dir/", "x.f"},
      {"a\\b\\c.f", "", "a/b/", "c.f"},
      {"C:sub/*.F", "C:", "sub/", "*.F"},
      {"C:", "C:", "", ""},
      {"sub/", "", "sub/", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    PathParts parts = split_path(c.path);
    EXPECT_EQ(parts.drive, c.drive);
    EXPECT_EQ(parts.directory, c.directory);
    EXPECT_EQ(parts.name, c.name);
  }
}

TEST(CanonicalPath, AbsoluteResolvedAndInTheCaseOnDisk) {
  TempDir dir;
  dir.write("Top.F", "");
  dir.write("Sub/Main.F", "");
  ScopedWorkingDirectory cwd(dir.path());
  const std::string here = platform::current_directory();
  struct Case {
    std::string path;
    std::string canonical;
  };
  // "sub/missing/../main.f" resolves ".." as text before any look-up, so the missing directory
  // does not matter. "C:sub/main.f" loses its drive, and "\\\\server\\share\\x.f" stays as
  // written.
  const Case cases[] = {
      // Plain names stay relative but take the case on disk.
      {"top.f", "Top.F"},
      {"missing.f", "missing.f"},
      {"sub/main.f", here + "/Sub/Main.F"},
      {"./sub/../SUB/./MAIN.F", here + "/Sub/Main.F"},
      {"sub\\main.f", here + "/Sub/Main.F"},
      {"sub/missing/../main.f", here + "/Sub/Main.F"},
      {here + "//Sub///Main.F", here + "/Sub/Main.F"},
      // The trailing separator goes first; what remains is a plain name.
      {"sub/", "Sub"},
      {"sub/deeper/", here + "/Sub/deeper"},
      {"sub/New.f", here + "/Sub/New.f"},
      {"C:sub/main.f", here + "/Sub/Main.F"},
      {"/no/such/Dir/x.f", "/no/such/Dir/x.f"},
      {"/..", "/"},
      {"\\\\server\\share\\x.f", "\\\\server\\share\\x.f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(canonical_path(c.path), c.canonical);
  }
  // Canonicalising must leave the working directory as it was.
  EXPECT_EQ(platform::current_directory(), here);
}

}  // namespace
}  // namespace trg::source
