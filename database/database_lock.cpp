/*
 * Names the lock file of a database by the same base-name rule as its tables. It reads the wait
 * bound from TRG_LOCK_WAIT and maps the platform lock's result to a LockOutcome for the writer and
 * the readers.
 */
#include "database/database_lock.h"

#include <charconv>

#include "database/database_file_name.h"
#include "platform/environment.h"

namespace trg::dbf {

namespace {

constexpr DatabaseFileNames kLockFileNames{"KMBFX.LCK", "FX.LCK"};
constexpr unsigned kDefaultWaitSeconds = 10;
// A day: longer waits are no wait anyone means.
constexpr unsigned kLongestWaitSeconds = 86400;

}  // namespace

std::string lock_file_name(std::string_view base_name) {
  return database_file_name(base_name, kLockFileNames);
}

unsigned lock_wait_ms() {
  const std::optional<std::string> text = platform::get_environment("TRG_LOCK_WAIT");
  // An unset or empty variable gives the default wait of 10 seconds.
  if (!text || text->empty()) return kDefaultWaitSeconds * 1000;
  unsigned seconds = 0;
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, seconds);
  // A number too large for unsigned, such as "99999999999", is taken as the longest wait, a day.
  if (error == std::errc::result_out_of_range) return kLongestWaitSeconds * 1000;
  // Text that is not wholly a number gives the default: "x3", "3s", and also "-1", since
  // from_chars takes no sign for unsigned.
  if (error != std::errc() || stop != end) return kDefaultWaitSeconds * 1000;
  // Clamping to a day before multiplying keeps the result in range: 86400 * 1000 fits in unsigned.
  return std::min(seconds, kLongestWaitSeconds) * 1000;
}

std::string locked_message(std::string_view base_name) {
  std::string text = "database ";
  text += base_name.empty() ? std::string_view("KMB") : base_name;
  text += " is locked by another run\n";
  return text;
}

LockOutcome DatabaseLock::acquire(std::string_view base_name, Kind kind, platform::Clock& clock,
                                  const std::function<void()>& between_tries) {
  switch (lock_.lock(lock_file_name(base_name), kind, lock_wait_ms(), clock, between_tries)) {
    case platform::FileLock::Result::locked:
      return LockOutcome::held;
    case platform::FileLock::Result::busy:
      return LockOutcome::busy;
    case platform::FileLock::Result::unavailable:
      // unavailable falls through to not_lockable, on which callers go on without the lock.
      break;
  }
  return LockOutcome::not_lockable;
}

}  // namespace trg::dbf
