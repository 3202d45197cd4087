// Advisory locks on a lock file (flock), shared for readers and exclusive for a
// writer, taken with a bounded wait. A lock belongs to its open file: closing the
// file (or ending the process) releases it, so a crashed holder never blocks anyone.
#pragma once

#include <functional>
#include <string>

#include "platform/clock.h"

namespace trg::platform {

class FileLock {
 public:
  enum class Kind { shared, exclusive };
  enum class Result {
    locked,       // the lock is held until release() or destruction
    busy,         // another holder kept a conflicting lock for the whole wait
    unavailable,  // the lock file could not be created or opened (a read-only directory)
  };

  FileLock() = default;
  ~FileLock() { release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens `path` (creating it when it can; a symbolic link there is not followed)
  // and takes the lock, trying again for up to `wait_ms` milliseconds of `clock`.
  // `between_tries`, when given, runs before each pause; it may throw to end the
  // wait (an interrupt). A lock already held by this object is released first.
  Result lock(const std::string& path, Kind kind, unsigned wait_ms, Clock& clock,
              const std::function<void()>& between_tries = {});
  bool held() const { return fd_ >= 0; }
  void release();

 private:
  int fd_ = -1;
};

}  // namespace trg::platform
