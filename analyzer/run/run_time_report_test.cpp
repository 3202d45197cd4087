/*
 * Checks the run-time report against an exact screen capture. Preprocessing is 0 ms, so its line
 * has no rates, while analysis shows them; the expected total equals the sum of all six counters.
 */
#include "analyzer/run/run_time_report.h"

#include <gtest/gtest.h>

#include "analyzer/run/engine.h"
#include "tests/support/fake_host.h"

namespace trg {
namespace {

TEST(RunTimeReport, FormatsCountersAndRates) {
  trg::testing::FakeHost host;
  Engine engine(host);
  RunControl control;
  control.phase_times[Phase::preprocessing] = 0;
  control.phase_times[Phase::analysis] = 2500;       // 0:02.500
  control.phase_times[Phase::output] = 61001;        // 1:01.001
  control.phase_times[Phase::database_read] = 5;
  control.phase_times[Phase::database_write] = 600000;  // 10:00.000
  control.phase_times[Phase::misc] = 7;
  control.lines_total = 1000;
  control.bytes_total = 33333;
  print_run_time_report(engine.messages, nullptr, control);
  // Bytes: 33333*1000/2500 = 13333.2, truncated to 13333. Total: 0+2500+61001+5+600000+7 = 663513
  // ms, which is 11 minutes and 3.513 seconds.
  EXPECT_EQ(host.screen_.take(),
            "\nRuntime information [min:sec.msec]"
            "\ntime for preprocessing       \t  0:00.000"
            "\ntime for analysis            \t  0:02.500  [400 lines/s, 13333 bytes/s]"
            "\ntime for output              \t  1:01.001"
            "\ntime for database read       \t  0:00.005"
            "\ntime for database write      \t 10:00.000"
            "\ntime for misc.               \t  0:00.007"
            "\ntime for total run           \t 11:03.513"
            "\n");
}

}  // namespace
}  // namespace trg
