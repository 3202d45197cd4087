/*
 * Drives Pump with a clock advanced by hand and scripted events whose on_wait and on_dispatch
 * hooks change the requests during a call, counting dispatches and waits.
 */
#include "analyzer/run/pump.h"

#include <gtest/gtest.h>

#include "analyzer/run/unwind.h"
#include "tests/support/fake_host.h"

namespace trg {
namespace {

using trg::testing::FakeClock;
using trg::testing::ScriptedEvents;

class PumpTest : public ::testing::Test {
 protected:
  RunRequests requests_;
  RunControl control_;
  ScriptedEvents events_;
  FakeClock clock_;
  Pump pump_{requests_, control_, events_, clock_};
};

TEST_F(PumpTest, DispatchesAtMostEveryTwoHundredMilliseconds) {
  pump_.pump();
  EXPECT_EQ(events_.dispatches, 1);
  // 199 ms after the first tick the gate is still shut; one more millisecond makes it due.
  clock_.now_ms += 199;
  pump_.pump();
  EXPECT_EQ(events_.dispatches, 1);
  clock_.now_ms += 1;
  pump_.pump();
  EXPECT_EQ(events_.dispatches, 2);
}

TEST_F(PumpTest, PauseHoldsTheRunUntilContinue) {
  requests_.pause = true;
  events_.on_wait = [&] {
    if (events_.waits == 3) requests_.pause = false;  // the user presses Continue
  };
  pump_.pump();
  EXPECT_EQ(events_.waits, 3);
  // Four dispatches for three waits: one before each wait and one more after the third, when the
  // pause is lifted.
  EXPECT_EQ(events_.dispatches, 4);
}

TEST_F(PumpTest, AbortWhilePausedUnwindsAtOnce) {
  requests_.pause = true;
  events_.on_wait = [&] { requests_.abort = true; };
  try {
    pump_.pump();
    FAIL() << "expected an unwind";
  } catch (const RunUnwind& unwind) {
    EXPECT_EQ(unwind.reason, UnwindReason::abort_requested);
  }
  // The abort set during the first wait ends the loop at its next check, without a second wait.
  EXPECT_EQ(events_.waits, 1);
}

TEST_F(PumpTest, QuitRequestFromTheHostSetsAbort) {
  events_.on_dispatch = [] { return false; };
  EXPECT_THROW(pump_.pump(), RunUnwind);
  EXPECT_TRUE(requests_.abort);
}

TEST_F(PumpTest, AbortDuringCleanupIsIgnored) {
  requests_.abort = true;
  control_.cleanup_depth = 1;
  EXPECT_NO_THROW(pump_.pump());
  // The abort stays set; it takes effect only outside the clean-up.
  control_.cleanup_depth = 0;
  // The first call used up the initial opening, so 200 ms must pass before the gate lets the next
  // call through.
  clock_.now_ms += 200;
  EXPECT_THROW(pump_.pump(), RunUnwind);
}

TEST_F(PumpTest, QuietPumpNeverUnwinds) {
  requests_.abort = true;
  events_.on_dispatch = [] { return false; };
  EXPECT_NO_THROW(pump_.pump_quiet());
  // pump_quiet ignores dispatch_pending's result, so it neither sets the abort nor unwinds on it.
  EXPECT_EQ(events_.dispatches, 1);
}

}  // namespace
}  // namespace trg
