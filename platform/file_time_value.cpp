// The file time value: a fixed formula over the UTC breakdown of a file's
// modification time, wrapping in 32 bits.
#include "platform/file_time_value.h"

#include "platform/file_system.h"

namespace trg::platform {

std::uint32_t file_time_value(const BrokenDownTime& utc) {
  // Signed 64-bit sums, reduced modulo 2^32 at the end: the same bits as the
  // 32-bit wrap-around, without overflow on the way.
  const std::int64_t year = utc.year;
  std::int64_t value = utc.second + 60 * std::int64_t{utc.minute} + 3600 * std::int64_t{utc.hour} +
                       86400 * (utc.day_of_year + 365 * year) + 2087447296;
  if (year % 4 == 0 && (year + 1900) % 400 != 0) value += ((year - 72) / 4) * 86400;
  return static_cast<std::uint32_t>(value);
}

std::uint32_t file_time_value_of_time(std::int64_t seconds_since_epoch) {
  return file_time_value(utc_time(seconds_since_epoch));
}

std::uint32_t file_time_value_of_path(const std::string& path) {
  const FileStatus status = file_status(path);
  if (!status.exists) return 0;
  return file_time_value_of_time(status.modified);
}

}  // namespace trg::platform
