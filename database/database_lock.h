// The lock that keeps the runs that use one database apart: a writer (-G, -touch)
// holds it exclusively while it writes and puts the new tables in place, readers
// (-g, the navigators) hold it shared while they open the tables, so that a reader
// sees the old database or the new one, never a mix. (A writer replaces files by
// renaming new ones over them, so tables once open keep what they held.) The lock
// file is the base name followed by "FX.LCK" (KMBFX.LCK beside KMBFX.CMD); it
// stays when the lock is released.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/file_lock.h"

namespace trg::dbf {

enum class LockOutcome {
  held,          // the lock is held until release() or destruction
  not_lockable,  // the lock file cannot be made or opened (a read-only directory): go on unlocked
  busy,          // another run held the lock for the whole wait
};

class DatabaseLock {
 public:
  using Kind = platform::FileLock::Kind;

  // Takes the lock of the database `base_name` ("" for the default names),
  // waiting at most lock_wait_ms() on `clock`; `between_tries` runs during the
  // wait and may throw to end it. A lock already held here is released first,
  // so that a run that read a database can write it (shared, then exclusive).
  LockOutcome acquire(std::string_view base_name, Kind kind, platform::Clock& clock,
                      const std::function<void()>& between_tries = {});
  void release() { lock_.release(); }

 private:
  platform::FileLock lock_;
};

// The lock file of the database `base_name`, by the rule of its other files.
std::string lock_file_name(std::string_view base_name);

// How long a run waits for a lock: TRG_LOCK_WAIT seconds (0: not at all), or 10
// seconds when it is not set to a number.
unsigned lock_wait_ms();

// "database %s is locked by another run\n" with the base name ("KMB" for the
// default names).
std::string locked_message(std::string_view base_name);

}  // namespace trg::dbf
