// The trg program as a user meets it: exit statuses, the banner, help and the
// early endings.
#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "tests/support/run_program.h"

namespace trg {
namespace {

using trg::testing::run_program;
using trg::testing::TempDir;

// Each case runs trg in a fresh directory and checks its exit status, the start of its output, and
// that no TRG.LST was written; for example "-time" alone exits 2 with "nothing to do!" but still
// prints its runtime report.
TEST(TrgProgram, ExitStatusesAndFirstLines) {
  struct Case {
    std::vector<std::string> args;
    int status;
    // Only a prefix is expected: help texts continue past it.
    std::string starts;
  };
  const std::string banner = "TRG 1.0 - FORTRAN source code analyzer\n";
  const Case cases[] = {
      {{}, 0, banner + "Syntax: TRGWIN [options [$cmdfile]] <[+]file> <@filelist>\n\n"},
      {{"-time"}, 2, banner + "nothing to do!\n\nRuntime information [min:sec.msec]\ntime for"},
      {{"-?"}, 1, banner + "Syntax: TRGWIN"},
      {{"-h"}, 1, banner + "Syntax: TRGWIN"},
      {{"-??"}, 1, banner + "Syntax: TRGWIN [options [$cmdfile]] <[+]file> <@filelist>\n-C[s]\t"},
      {{"-k"}, 1, banner + "illegal option 'k' (use option -? for help)\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // The empty argument list gets a printable name in the trace.
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    auto result = run_program(TRG_BINARY, c.args, dir.path());
    EXPECT_EQ(result.status, c.status);
    // Output shorter than the prefix yields a shorter substring, so the comparison fails.
    EXPECT_EQ(result.out.substr(0, c.starts.size()), c.starts);
    EXPECT_FALSE(platform::file_status(dir / "TRG.LST").exists);
  }
}

}  // namespace
}  // namespace trg
