#include "platform/file_system.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace trg::platform {
namespace {

using trg::testing::TempDir;

TEST(WildcardMatch, MatchesIgnoringCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.f", "MAIN.F", true},      {"*.F", "main.f", true},   {"*.f", "main.for", false},
      {"*.*", "Makefile", true},    {"*.*", "a.b", true},      {"m?in.f", "MAIN.F", true},
      {"m?in.f", "man.f", false},   {"*", "", true},           {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},   {"*.f90", "x.F90", true},  {"x", "X", true},
      {"**a", "bba", true},         {"?", "", false},          {"a*", "a", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " vs " + c.name);
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match);
  }
}

TEST(ListDirectory, SortedByByteOrderWithKinds) {
  TempDir dir;
  dir.write("b.f", "");
  dir.write("A.F", "");
  dir.write(".hidden.f", "");
  dir.make_dir("sub.f");
  auto entries = list_directory(dir.path(), "*.f");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, ".hidden.f");
  EXPECT_TRUE(entries[0].is_hidden);
  EXPECT_EQ(entries[1].name, "A.F");
  EXPECT_EQ(entries[2].name, "b.f");
  EXPECT_EQ(entries[3].name, "sub.f");
  EXPECT_TRUE(entries[3].is_directory);
  EXPECT_FALSE(entries[2].is_directory);
}

TEST(ResolveCase, FindsEntriesComponentByComponent) {
  TempDir dir;
  dir.write("Src/Main.f", "x");
  dir.write("Src/common.inc", "y");
  EXPECT_EQ(resolve_case(dir / "SRC/MAIN.F"), dir / "Src/Main.f");
  EXPECT_EQ(resolve_case(dir / "src/COMMON.INC"), dir / "Src/common.inc");
  // Existing paths are returned unchanged; missing ones keep their unresolved tail.
  EXPECT_EQ(resolve_case(dir / "Src/Main.f"), dir / "Src/Main.f");
  EXPECT_EQ(resolve_case(dir / "SRC/missing.f"), dir / "Src/missing.f");
  EXPECT_EQ(resolve_case(dir / "nowhere/MAIN.F"), dir / "nowhere/MAIN.F");
}

TEST(ResolveCase, RelativeNamesStayRelative) {
  TempDir dir;
  dir.write("main.f", "");
  trg::testing::ScopedWorkingDirectory cwd(dir.path());
  EXPECT_EQ(resolve_case("MAIN.F"), "main.f");
  EXPECT_EQ(resolve_case("./MAIN.F"), "./main.f");
}

TEST(ReadWholeFile, ReadsBytesExactlyAndReportsErrors) {
  TempDir dir;
  std::string bytes("a\0b\r\n\xff", 6);
  dir.write("x.bin", bytes);
  std::string contents;
  int error = 0;
  ASSERT_TRUE(read_whole_file(dir / "x.bin", &contents, &error));
  EXPECT_EQ(contents, bytes);
  EXPECT_FALSE(read_whole_file(dir / "none", &contents, &error));
  EXPECT_EQ(error_text(error), "No such file or directory");
  EXPECT_FALSE(read_whole_file(dir.path(), &contents, &error));
}

TEST(FileStatus, SizeTimeAndKind) {
  TempDir dir;
  dir.write("f", "12345");
  FileStatus st = file_status(dir / "f");
  EXPECT_TRUE(st.exists);
  EXPECT_TRUE(st.is_regular);
  EXPECT_EQ(st.size, 5u);
  EXPECT_GT(st.modified, 0);
  EXPECT_TRUE(file_status(dir.path()).is_directory);
  EXPECT_FALSE(file_status(dir / "g").exists);
  EXPECT_FALSE(file_status("").exists);
}

}  // namespace
}  // namespace trg::platform
