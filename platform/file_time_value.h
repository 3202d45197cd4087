// The 32-bit file time value that the file table and the database store for a
// source file. Databases written earlier hold values computed this exact way, so
// the up-to-date checks depend on reproducing it bit for bit.
#pragma once

#include <cstdint>
#include <string>

#include "platform/environment.h"

namespace trg::platform {

// The value of a time broken down in UTC: s + 60m + 3600h + 86400(d + 365Y) +
// 2087447296 in unsigned 32-bit arithmetic, Y being the full year and d the day of
// the year (0..365); in a year divisible by 4 whose Y + 1900 is not divisible by
// 400, ((Y - 72) / 4) * 86400 is added (the division truncates, after the
// subtraction). The odd leap-year term is kept as it is: only equality matters.
std::uint32_t file_time_value(const BrokenDownTime& utc);

// The value of a modification time in seconds since the epoch, broken down in UTC.
std::uint32_t file_time_value_of_time(std::int64_t seconds_since_epoch);

// The value of the modification time of `path`; 0 when the file cannot be examined.
std::uint32_t file_time_value_of_path(const std::string& path);

}  // namespace trg::platform
