/*
 * Checks that UTC breakdown ignores TZ, that nested scoped variables restore each earlier value or
 * absence, and that only a numeric SOURCE_DATE_EPOCH fixes the time.
 */
#include "platform/environment.h"

#include <gtest/gtest.h>

namespace trg::platform {
namespace {

TEST(UtcTime, BreaksDownWithoutTouchingTz) {
  ScopedEnvironmentVariable tz("TZ", "EST5EDT");
  // 2000-03-01 12:00:00 UTC
  BrokenDownTime t = utc_time(951912000);
  EXPECT_EQ(t.year, 2000);
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 12);
  // day_of_year counts from 0: 31 January days plus 29 February days in leap 2000 gives 60.
  EXPECT_EQ(t.day_of_year, 60);
  EXPECT_EQ(utc_seconds(t), 951912000);
}

TEST(ScopedEnvironmentVariable, RestoresPreviousValueOrAbsence) {
  ::unsetenv("TRG_TEST_VARIABLE");
  {
    ScopedEnvironmentVariable v("TRG_TEST_VARIABLE", "one");
    EXPECT_EQ(get_environment("TRG_TEST_VARIABLE"), "one");
    {
      ScopedEnvironmentVariable w("TRG_TEST_VARIABLE", "two");
      EXPECT_EQ(get_environment("TRG_TEST_VARIABLE"), "two");
    }
    EXPECT_EQ(get_environment("TRG_TEST_VARIABLE"), "one");
  }
  EXPECT_FALSE(get_environment("TRG_TEST_VARIABLE").has_value());
}

TEST(ReproducibleNow, HonoursSourceDateEpoch) {
  ScopedEnvironmentVariable epoch("SOURCE_DATE_EPOCH", "915148800");
  EXPECT_TRUE(reproducible_time_fixed());
  EXPECT_EQ(reproducible_now(), 915148800);
  // The inner override replaces the number with a word; destruction in reverse order restores the
  // numeric value, then its absence.
  ScopedEnvironmentVariable bad("SOURCE_DATE_EPOCH", "soon");
  EXPECT_FALSE(reproducible_time_fixed());
}

}  // namespace
}  // namespace trg::platform
