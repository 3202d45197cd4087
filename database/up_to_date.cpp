// The file-changed check and touch.
#include "database/up_to_date.h"

#include <string>

#include "platform/file_system.h"
#include "platform/file_time_value.h"

namespace trg::dbf {

namespace {

// Stored times one hour off either way still count as unchanged; each of the three targets allows
// kSlack units on each side.
constexpr std::uint32_t kHour = 3600;
constexpr std::int32_t kSlack = 5;

std::string join(std::string_view directory, std::string_view name) {
  std::string path(directory);
  path += name;
  return path;
}

// Distance of two time values on the 32-bit circle, so that values on either
// side of the wrap-around compare as neighbours.
bool close_to(std::uint32_t stored, std::uint32_t value) {
  // The unsigned subtraction wraps modulo 2^32, and the signed cast turns it into the shorter
  // distance. Example: stored 2 and value 0xFFFFFFFE give 4, so they count as close.
  const auto difference = static_cast<std::int32_t>(stored - value);
  return difference >= -kSlack && difference <= kSlack;
}

}  // namespace

bool file_changed(std::string_view directory, std::string_view name, std::int64_t stored_time,
                  std::int64_t stored_size) {
  const platform::FileStatus status =
      platform::file_status(platform::resolve_case(join(directory, name)));
  // A file that no longer exists counts as unchanged.
  if (!status.exists) return false;
  // A negative stored size can never match, so it always counts as changed.
  if (stored_size < 0 || static_cast<std::uint64_t>(stored_size) != status.size) return true;
  const std::uint32_t value = platform::file_time_value_of_time(status.modified);
  // This reverses the signed storage used for FTIME; for example, -1895825407 becomes 0x8F000001
  // again.
  const auto stored = static_cast<std::uint32_t>(stored_time);
  return !(close_to(stored, value) || close_to(stored, value - kHour) ||
           close_to(stored, value + kHour));
}

TouchResult touch_file_record(DbfTable& file_table, std::uint32_t record,
                              std::string_view directory, std::string_view name,
                              DbfMessageSink& sink, std::uint32_t* new_time,
                              std::uint64_t* new_size) {
  const std::string path = join(directory, name);
  const platform::FileStatus status = platform::file_status(platform::resolve_case(path));
  // The record is read first, so the fields not set below keep their stored values when it is
  // rewritten.
  if (!status.exists || !file_table.read_record(record)) return TouchResult::skipped;
  const std::uint32_t value = platform::file_time_value_of_time(status.modified);
  // FTIME holds the 32-bit value as a signed number.
  if (!file_table.set_number("FTIME", static_cast<std::int32_t>(value)) ||
      !file_table.set_number("SIZE", static_cast<std::int64_t>(status.size)) ||
      !file_table.update_record(record)) {
    // A field that cannot take its value, or an update that cannot be written, ends here without a
    // message.
    return TouchResult::failed;
  }
  if (new_time != nullptr) *new_time = value;
  if (new_size != nullptr) *new_size = status.size;
  // The message is sent only after the record has been rewritten.
  sink.report("file " + path + " not up-to-date, information touched!\n");
  return TouchResult::touched;
}

}  // namespace trg::dbf
