// Messages that name the problem a user has: an include chain too deep, an
// INCLUDE of a directory, a database base name that is cut, and the intermediate
// files of two sources that share a stem.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_program.h"

namespace trg {
namespace {

using trg::testing::ProgramResult;
using trg::testing::read_file;
using trg::testing::run_program;
using trg::testing::TempDir;

// This is a substring test used for the messages checked below.
bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(Messages, IncludesThatNestTooDeepOrNameADirectory) {
  TempDir dir;
  dir.write("deep.f", "      PROGRAM P\n      INCLUDE 'c1.inc'\n      END\n");
  // This builds the chain c1.inc to c201.inc, each including the next. The depth error is reported
  // at c200.inc, and the run must stop without exhausting open files.
  for (int i = 1; i <= 201; ++i) {
    dir.write("c" + std::to_string(i) + ".inc",
              "      INCLUDE 'c" + std::to_string(i + 1) + ".inc'\n");
  }
  dir.write("dir.f", "      PROGRAM Q\n      INCLUDE 'defs'\n      END\n");
  // defs exists only as a directory, which the INCLUDE in dir.f names.
  dir.make_dir("defs");
  ProgramResult r = run_program(TRG_BINARY, {"-I", "-N", "deep.f", "dir.f"}, dir.path());
  EXPECT_TRUE(contains(r.out, "\nc200.inc(1): error: include nesting deeper than 200 levels\n"))
      << r.out;
  EXPECT_FALSE(contains(r.out, "Too many open files"));
  EXPECT_TRUE(
      contains(r.out, "\ndir.f(2): error: include file defs is a directory (at or near line 2)\n"))
      << r.out;
}

TEST(Messages, ALongDatabaseBaseNameIsSaidToBeCut) {
  TempDir dir;
  dir.write("a.f", "      PROGRAM A\n      END\n");
  // The base name is cut to its first six characters, PROJEC. The table files take the cut name,
  // as PROJECFN.DBF shows.
  ProgramResult r = run_program(TRG_BINARY, {"-N", "-GPROJECT_ALPHA", "a.f"}, dir.path());
  EXPECT_TRUE(contains(r.out,
                       "writing database PROJECT_ALPHA\n"
                       "database base name 'PROJECT_ALPHA' is cut to 'PROJEC'\n"))
      << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir / "PROJECFN.DBF"));
  // Reading with -g cuts and reports the name the same way.
  r = run_program(TRG_BINARY, {"-N", "-gPROJECT_BETA"}, dir.path());
  EXPECT_TRUE(contains(r.out,
                       "reading database PROJECT_BETA\n"
                       "database base name 'PROJECT_BETA' is cut to 'PROJEC'\n"))
      << r.out;
  // A base name of exactly six characters draws no message.
  r = run_program(TRG_BINARY, {"-N", "-GPROJEC", "a.f"}, dir.path());
  EXPECT_FALSE(contains(r.out, "is cut to"));
}

TEST(Messages, TwoSourcesWithOneStemKeepTwoIntermediateFiles) {
  TempDir dir;
  dir.write("a.f", "      SUBROUTINE FIXED\n      END\n");
  dir.write("a.f90", "subroutine free\nend subroutine free\n");
  // a.f and a.f90 share the stem a. The first gets a.II, and the second keeps its extension in
  // a.f90.II, so neither overwrites the other.
  ProgramResult r = run_program(TRG_BINARY, {"-I", "-K", "-N", "a.f", "a.f90"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(read_file(dir / "a.II"), "SUBROUTINE FIXED"));
  EXPECT_TRUE(contains(read_file(dir / "a.f90.II"), "subroutine free"));
}

}  // namespace
}  // namespace trg
