// The file pass inside a run: a stop request ends it after the argument being
// expanded, and the run goes on with what was scanned.
#include <gtest/gtest.h>

#include <vector>

#include "analyzer/driver/analyzer_main.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace trg {
namespace {

using trg::testing::FakeHost;
using trg::testing::TempDir;

TEST(FilePhase, AStopRequestEndsThePassAfterTheCurrentArgument) {
  TempDir dir;
  dir.write("a.f", "      CALL X\n");
  dir.write("b.f", "      CALL Y\n");
  trg::testing::ScopedWorkingDirectory cwd(dir.path());
  FakeHost host;
  host.requests().stop = true;  // as if Stop was chosen while a.f was read
  std::vector<const char*> args{"trg", "-N", "a.f", "b.f"};
  RunOutcome outcome = run_analyzer(static_cast<int>(args.size()), args.data(), host);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.ending, RunEnding::completed);
  EXPECT_EQ(host.screen_.take().rfind("TRG 1.0 - FORTRAN source code analyzer\n"
                                      "processing a.f\n"
                                      "\n1 source file with 13 bytes and 1 lines processed\n",
                                      0),
            0u);
}

}  // namespace
}  // namespace trg
