/*
 * Reads and temporarily overrides environment variables, and converts seconds since the epoch to
 * and from broken-down calendar times through the reentrant gmtime_r, localtime_r and timegm.
 * ScopedEnvironmentVariable saves a variable's prior value on construction and puts it back, or
 * unsets it, on destruction. The reproducible clock prefers a numeric SOURCE_DATE_EPOCH over the
 * system clock.
 */
#include "platform/environment.h"

#include <cstdlib>
#include <ctime>

namespace trg::platform {

std::optional<std::string> get_environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// saved_ reads name_, which is valid here only because name_ is declared before saved_ and so is
// initialised first.
ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name, const std::string& value)
    : name_(std::move(name)), saved_(get_environment(name_)) {
  ::setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
  if (saved_) {
    ::setenv(name_.c_str(), saved_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

namespace {

BrokenDownTime from_tm(const std::tm& tm) {
  BrokenDownTime t;
  // tm counts years from 1900 and months from 0, so tm_year 100 and tm_mon 2 become 2000 and 3.
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.day_of_year = tm.tm_yday;
  return t;
}

std::optional<std::int64_t> source_date_epoch() {
  const char* value = std::getenv("SOURCE_DATE_EPOCH");
  if (value == nullptr || *value == '\0') return std::nullopt;
  char* end = nullptr;
  long long seconds = std::strtoll(value, &end, 10);
  // Trailing text such as "12x" or a word such as "soon" leaves end short of the terminator and is
  // rejected as a whole.
  if (*end != '\0') return std::nullopt;
  return static_cast<std::int64_t>(seconds);
}

}  // namespace

BrokenDownTime utc_time(std::int64_t seconds_since_epoch) {
  std::time_t t = static_cast<std::time_t>(seconds_since_epoch);
  std::tm tm{};
  ::gmtime_r(&t, &tm);
  return from_tm(tm);
}

BrokenDownTime local_time(std::int64_t seconds_since_epoch) {
  std::time_t t = static_cast<std::time_t>(seconds_since_epoch);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return from_tm(tm);
}

std::int64_t utc_seconds(const BrokenDownTime& time) {
  std::tm tm{};
  tm.tm_year = time.year - 1900;
  tm.tm_mon = time.month - 1;
  tm.tm_mday = time.day;
  tm.tm_hour = time.hour;
  tm.tm_min = time.minute;
  tm.tm_sec = time.second;
  // timegm reads the fields as UTC and ignores day_of_year.
  return static_cast<std::int64_t>(::timegm(&tm));
}

std::int64_t reproducible_now() {
  if (auto fixed = source_date_epoch()) return *fixed;
  return static_cast<std::int64_t>(std::time(nullptr));
}

bool reproducible_time_fixed() { return source_date_epoch().has_value(); }

}  // namespace trg::platform
