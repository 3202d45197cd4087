// Environment variables and broken-down times. Times are broken down with
// gmtime_r/localtime_r so that nothing needs to change TZ for the process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace trg::platform {

// The value of an environment variable, or nullopt when it is not set.
std::optional<std::string> get_environment(const std::string& name);

// Sets a variable for the lifetime of the object and restores the previous value
// (or its absence) afterwards. Not for library code that runs inside a host.
class ScopedEnvironmentVariable {
 public:
  ScopedEnvironmentVariable(std::string name, const std::string& value);
  ~ScopedEnvironmentVariable();
  ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
  ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

struct BrokenDownTime {
  int year = 0;         // full year, e.g. 1999
  int month = 0;        // 1..12
  int day = 0;          // 1..31
  int hour = 0;         // 0..23
  int minute = 0;       // 0..59
  int second = 0;       // 0..60
  int day_of_year = 0;  // 0..365
};

BrokenDownTime utc_time(std::int64_t seconds_since_epoch);
BrokenDownTime local_time(std::int64_t seconds_since_epoch);

// Seconds since the epoch of a UTC broken-down time (fields year..second).
std::int64_t utc_seconds(const BrokenDownTime& time);

// The time a run should print as "now": SOURCE_DATE_EPOCH when it is set to a
// number (for reproducible outputs), otherwise the system clock.
std::int64_t reproducible_now();

// True when SOURCE_DATE_EPOCH fixes the time; printed dates are then given in UTC.
bool reproducible_time_fixed();

}  // namespace trg::platform
