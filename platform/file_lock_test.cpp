#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/temp_dir.h"

namespace trg::platform {
namespace {

using Kind = FileLock::Kind;
using Result = FileLock::Result;

// Time passes only by the waits, so a bounded wait ends at once in real time.
class StepClock final : public Clock {
 public:
  WallTime wall_time() override { return WallTime{}; }
  std::uint64_t monotonic_ms() override { return now; }
  void sleep_ms(unsigned ms) override { now += ms; }
  std::uint64_t now = 0;
};

// Two opens of one lock file conflict as two processes would.
TEST(FileLock, SharedLocksMeetExclusiveOnesNever) {
  trg::testing::TempDir dir;
  const std::string path = dir / "KMBFX.LCK";
  StepClock clock;
  struct Case {
    Kind held;
    Kind wanted;
    Result result;
  };
  const Case cases[] = {
      {Kind::shared, Kind::shared, Result::locked},
      {Kind::shared, Kind::exclusive, Result::busy},
      {Kind::exclusive, Kind::shared, Result::busy},
      {Kind::exclusive, Kind::exclusive, Result::busy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.held) * 2 + static_cast<int>(c.wanted));
    FileLock held, wanted;
    ASSERT_EQ(held.lock(path, c.held, 0, clock), Result::locked);
    clock.now = 0;
    int tries = 0;
    EXPECT_EQ(wanted.lock(path, c.wanted, 1000, clock, [&] { ++tries; }), c.result);
    if (c.result == Result::busy) {
      EXPECT_GE(clock.now, 1000u);
      EXPECT_GT(tries, 0);
      EXPECT_FALSE(wanted.held());
    }
    // Released, the lock is free for anyone.
    held.release();
    EXPECT_EQ(wanted.lock(path, Kind::exclusive, 0, clock), Result::locked);
  }
}

TEST(FileLock, AWaitCanBeCutShortAndAMissingLockFileIsNoLock) {
  trg::testing::TempDir dir;
  StepClock clock;
  FileLock held, wanted;
  ASSERT_EQ(held.lock(dir / "L", Kind::exclusive, 0, clock), Result::locked);
  EXPECT_THROW(wanted.lock(dir / "L", Kind::shared, 10000, clock,
                           [] { throw std::runtime_error("interrupt"); }),
               std::runtime_error);
  EXPECT_LT(clock.now, 10000u);
  // No lock file can be had where a directory has its name, or the directory is missing.
  dir.make_dir("D");
  EXPECT_EQ(wanted.lock(dir / "D", Kind::shared, 0, clock), Result::unavailable);
  EXPECT_EQ(wanted.lock(dir / "none/L", Kind::exclusive, 0, clock), Result::unavailable);
}

}  // namespace
}  // namespace trg::platform
