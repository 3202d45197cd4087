#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace trg::platform {

namespace {

// The pause between two tries: short against the wait bound, long against a try.
constexpr unsigned kPauseMs = 25;

int open_lock_file(const std::string& path) {
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
  // A directory we may not write: a lock file someone else made can still be locked.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | kFlags);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

FileLock::Result FileLock::lock(const std::string& path, Kind kind, unsigned wait_ms, Clock& clock,
                                const std::function<void()>& between_tries) {
  release();
  const int fd = open_lock_file(path);
  if (fd < 0) return Result::unavailable;
  const int operation = (kind == Kind::shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
  const std::uint64_t start = clock.monotonic_ms();
  for (;;) {
    if (::flock(fd, operation) == 0) {
      fd_ = fd;
      return Result::locked;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
      // A file system without locks: nobody else can lock it either.
      ::close(fd);
      return Result::unavailable;
    }
    if (clock.monotonic_ms() - start >= wait_ms) break;
    try {
      if (between_tries) between_tries();
    } catch (...) {
      ::close(fd);
      throw;
    }
    clock.sleep_ms(kPauseMs);
  }
  ::close(fd);
  return Result::busy;
}

void FileLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace trg::platform
