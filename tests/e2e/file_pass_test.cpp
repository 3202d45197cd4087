// The file pass as a user sees it: the processing lines, the messages about
// arguments that name nothing, and the suite line with the scanned amounts.
// Fixture (tests/e2e/fixtures/file_pass), bytes and lines per file:
//   main.f 47/3, sub/Sub.F 34/2, sub/deeper/more.f 32/2, util.f90 36/2,
//   sub/notes.txt (no source), files.lst (main.f, a comment, sub/Sub.F).
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_program.h"

namespace trg {
namespace {

using trg::testing::run_program;
using trg::testing::TempDir;

const std::string kBanner = "TRG 1.0 - FORTRAN source code analyzer\n";

class FilePassTest : public ::testing::Test {
 protected:
  FilePassTest() {
    std::filesystem::copy(TRG_FIXTURES "/file_pass", dir_.path(),
                          std::filesystem::copy_options::recursive);
    here_ = std::filesystem::canonical(dir_.path()).string();
  }

  TempDir dir_;
  std::string here_;
};

TEST_F(FilePassTest, ProcessingLinesAndTheSuiteLine) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string screen;  // the start of the screen, up to the suite line
  };
  const Case cases[] = {
      {{"-N", "main.f", "+sub/*.f", "util.f90", "main.f"},
       0,
       "processing main.f\n"
       "processing " +
           here_ +
           "/sub/Sub.F\n"
           "processing " +
           here_ +
           "/sub/deeper/more.f\n"
           "processing util.f90\n"
           "\n4 source files with 149 bytes and 9 lines processed\n"},
      // A named source that cannot be read: the rest is analysed, and the exit
      // status says that something the user asked for is missing.
      {{"-N", "@files.lst", "nothing*.f", "missing.f"},
       2,
       "processing main.f\n"
       "processing " +
           here_ +
           "/sub/Sub.F\n"
           "no matching files found for 'nothing*.f'\n"
           "error opening missing.f: No such file or directory\n"
           "\n2 source files with 81 bytes and 5 lines processed\n"},
      // The name takes the case it has on disk.
      {{"-N", "MAIN.F"},
       0,
       "processing main.f\n\n1 source file with 47 bytes and 3 lines processed\n"},
      {{"-N", "missing.f"},
       2,
       "error opening missing.f: No such file or directory\nnothing to do!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[1]);
    auto result = run_program(TRG_BINARY, c.args, dir_.path());
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out.substr(0, kBanner.size() + c.screen.size()), kBanner + c.screen);
  }
}

}  // namespace
}  // namespace trg
