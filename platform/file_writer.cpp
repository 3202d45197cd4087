// Temporary files beside their targets, renamed into place, and the table of
// temporary files that the signal handlers remove. The table is lock-free: a slot
// is claimed with a compare-and-swap, filled, then published by storing the
// directory descriptor, so that a handler only ever reads complete entries.
#include "platform/file_writer.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/directory_cache.h"

namespace trg::platform {

namespace {

constexpr int kCleanupSlots = 256;
constexpr int kFree = -1;
constexpr int kFilling = -2;

struct CleanupSlot {
  std::atomic<int> directory_fd{kFree};
  char name[NAME_MAX + 1];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handlers read the slots");

CleanupSlot cleanup_slots[kCleanupSlots];

// Registers a temporary file before it is created, so that no moment exists in
// which it is there and unknown to the handlers. Returns the slot, or -1 when the
// table is full (the file is then only removed by the object that made it).
int register_temporary(int directory_fd, const std::string& name) {
  if (name.size() > NAME_MAX) return -1;
  for (int i = 0; i < kCleanupSlots; ++i) {
    int expected = kFree;
    if (!cleanup_slots[i].directory_fd.compare_exchange_strong(expected, kFilling)) continue;
    std::memcpy(cleanup_slots[i].name, name.c_str(), name.size() + 1);
    cleanup_slots[i].directory_fd.store(directory_fd, std::memory_order_release);
    return i;
  }
  return -1;
}

void unregister_temporary(int slot) {
  if (slot >= 0) cleanup_slots[slot].directory_fd.store(kFree, std::memory_order_release);
}

// ".<target>.<unique>.tmp": hidden, so that wildcard expansion passes it over, and
// unique enough that O_EXCL almost never has to try again.
std::string temporary_name(const std::string& target_name) {
  static std::atomic<unsigned> counter{0};
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const unsigned long unique = (static_cast<unsigned long>(now.tv_nsec) << 8) ^
                               (static_cast<unsigned long>(now.tv_sec) << 32) ^
                               counter.fetch_add(1, std::memory_order_relaxed);
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%x.%lx.tmp", static_cast<unsigned>(::getpid()), unique);
  // Long target names are shortened so that the whole name stays a valid entry.
  return "." + target_name.substr(0, NAME_MAX - 1 - std::strlen(suffix)) + suffix;
}

void drop_nonblocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK); }

}  // namespace

void remove_temporary_files_now() {
  for (CleanupSlot& slot : cleanup_slots) {
    const int directory_fd = slot.directory_fd.load(std::memory_order_acquire);
    if (directory_fd >= 0) ::unlinkat(directory_fd, slot.name, 0);
  }
}

bool FileWriter::open(const std::string& path, Mode mode, int* error_number) {
  abandon();
  auto fail = [&](int error) {
    if (error_number != nullptr) *error_number = error;
    abandon();
    return false;
  };
  target_ = path;
  const std::size_t slash = path.rfind('/');
  directory_ = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  target_name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  if (target_name_.empty()) return fail(path.empty() ? ENOENT : EISDIR);

  if (mode == Mode::append) {
    fd_ = ::open(path.c_str(),
                 O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                 0666);
    if (fd_ < 0) return fail(errno);
    drop_nonblocking(fd_);
    // The file may be new: case-insensitive lookups must see it.
    note_directory_changed(path);
    state_ = State::writing;
    return true;
  }

  directory_fd_ =
      ::open(directory_.empty() ? "." : directory_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (directory_fd_ < 0) return fail(errno);
  struct stat old {};
  const bool present =
      ::fstatat(directory_fd_, target_name_.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
  if (present && S_ISDIR(old.st_mode)) return fail(EISDIR);
  // A file its owner made read-only is not replaced, as it could not be written.
  if (present && S_ISREG(old.st_mode) &&
      ::faccessat(directory_fd_, target_name_.c_str(), W_OK, AT_EACCESS) != 0) {
    return fail(errno);
  }
  if (present && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
    // A device or FIFO: replacing it would change what it is for everyone.
    fd_ =
        ::openat(directory_fd_, target_name_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) return fail(errno);
    drop_nonblocking(fd_);
    release_directory();
    state_ = State::writing;
    return true;
  }

  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary_name_ = temporary_name(target_name_);
    cleanup_slot_ = register_temporary(directory_fd_, temporary_name_);
    fd_ = ::openat(directory_fd_, temporary_name_.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    const int error = errno;
    unregister_temporary(cleanup_slot_);
    cleanup_slot_ = -1;
    temporary_name_.clear();
    if (error != EEXIST) return fail(error);
  }
  if (fd_ < 0) return fail(EEXIST);
  // The file that is replaced lends its permissions (not set-id bits), as an
  // editor that saves a file keeps them.
  if (present && S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 0777);
  state_ = State::writing;
  return true;
}

bool FileWriter::write(std::string_view data, int* error_number) {
  if (state_ != State::writing) {
    if (error_number != nullptr) *error_number = EBADF;
    return false;
  }
  while (!data.empty()) {
    const ssize_t put = ::write(fd_, data.data(), data.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (error_number != nullptr) *error_number = put < 0 ? errno : ENOSPC;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

bool FileWriter::close_handle(int* error_number) {
  if (state_ != State::writing) return state_ == State::handle_closed;
  const int fd = fd_;
  fd_ = -1;
  state_ = State::handle_closed;
  // A close interrupted by a signal has still released the descriptor (Linux).
  if (::close(fd) != 0 && errno != EINTR) {
    if (error_number != nullptr) *error_number = errno;
    return false;
  }
  return true;
}

std::string FileWriter::writing_path() const {
  return temporary_name_.empty() ? target_ : directory_ + temporary_name_;
}

bool FileWriter::commit(int* error_number) {
  if (state_ == State::closed) return true;
  int error = 0;
  if (!close_handle(&error)) {
    if (error_number != nullptr) *error_number = error;
    abandon();
    return false;
  }
  if (!temporary_name_.empty() && ::renameat(directory_fd_, temporary_name_.c_str(), directory_fd_,
                                             target_name_.c_str()) != 0) {
    if (error_number != nullptr) *error_number = errno;
    abandon();
    return false;
  }
  if (!temporary_name_.empty()) note_directory_changed(target_);
  temporary_name_.clear();
  unregister_temporary(cleanup_slot_);
  cleanup_slot_ = -1;
  release_directory();
  state_ = State::closed;
  return true;
}

void FileWriter::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_name_.empty() && directory_fd_ >= 0) {
    ::unlinkat(directory_fd_, temporary_name_.c_str(), 0);
  }
  temporary_name_.clear();
  unregister_temporary(cleanup_slot_);
  cleanup_slot_ = -1;
  release_directory();
  state_ = State::closed;
}

void FileWriter::take(FileWriter& other) noexcept {
  state_ = other.state_;
  fd_ = other.fd_;
  directory_fd_ = other.directory_fd_;
  cleanup_slot_ = other.cleanup_slot_;
  target_ = std::move(other.target_);
  directory_ = std::move(other.directory_);
  target_name_ = std::move(other.target_name_);
  temporary_name_ = std::move(other.temporary_name_);
  other.state_ = State::closed;
  other.fd_ = -1;
  other.directory_fd_ = -1;
  other.cleanup_slot_ = -1;
  other.temporary_name_.clear();
}

void FileWriter::release_directory() {
  if (directory_fd_ >= 0) ::close(directory_fd_);
  directory_fd_ = -1;
}

}  // namespace trg::platform
