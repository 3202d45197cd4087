#include "platform/file_time_value.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include "tests/support/temp_dir.h"

namespace trg::platform {
namespace {

struct Case {
  const char* name;
  BrokenDownTime utc;  // year, month, day, hour, minute, second, day_of_year
  std::uint32_t value;
};

// Values worked out by hand from the formula.
const Case kCases[] = {
    {"1999-01-01 00:00:00", {1999, 1, 1, 0, 0, 0, 0}, 703401856u},
    // A leap year: the extra term ((2000 - 72) / 4) * 86400 is added.
    {"2000-03-01 12:00:00", {2000, 3, 1, 12, 0, 0, 60}, 781809856u},
    {"2001-01-01 10:15:30", {2001, 1, 1, 10, 15, 30, 0}, 766510786u},
    // Last second of a leap year, day of the year 365.
    {"2004-12-31 23:59:59", {2004, 12, 31, 23, 59, 59, 365}, 934435455u},
    // 2100 + 1900 is divisible by 400: no extra term although 2100 % 4 == 0.
    {"2100-01-01 00:00:00", {2100, 1, 1, 0, 0, 0, 0}, 3888537856u},
};

TEST(FileTimeValue, FollowsTheFormulaFromTheUtcBreakdown) {
  // The breakdown must be UTC whatever TZ says.
  ScopedEnvironmentVariable tz("TZ", "EST5EDT");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(file_time_value(c.utc), c.value);
    EXPECT_EQ(file_time_value_of_time(utc_seconds(c.utc)), c.value);
  }
}

TEST(FileTimeValue, OfPathUsesTheModificationTimeAndIsZeroForAMissingFile) {
  trg::testing::TempDir dir;
  const std::string path = dir.write("a.f", "      END\n");
  const BrokenDownTime utc{2001, 1, 1, 10, 15, 30, 0};
  timeval times[2] = {{static_cast<time_t>(utc_seconds(utc)), 0},
                      {static_cast<time_t>(utc_seconds(utc)), 0}};
  ASSERT_EQ(::utimes(path.c_str(), times), 0);
  EXPECT_EQ(file_time_value_of_path(path), 766510786u);
  EXPECT_EQ(file_time_value_of_path(dir / "missing.f"), 0u);
}

}  // namespace
}  // namespace trg::platform
