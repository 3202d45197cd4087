// Writing output files so that a reader never meets a half-written one: a file is
// written under a temporary name beside its target and renamed over the target
// only when it is complete. Until then the target keeps its old content (or stays
// absent); a temporary file that is given up is removed, also by the signal
// handlers of interrupts.h when the process is ended at once.
#pragma once

#include <string>
#include <string_view>

namespace trg::platform {

class FileWriter {
 public:
  enum class Mode {
    // Written under a temporary name in the target's directory, renamed over the
    // target by commit(). A symbolic link at the target is replaced, never
    // written through; a regular file there lends its permission bits, and one
    // that may not be written is refused (EACCES). A device or FIFO at the target
    // (/dev/null) is written directly: it cannot be replaced.
    replace,
    // Appended to the target itself, created when missing. A symbolic link at
    // the target is refused (ELOOP), so a planted link cannot redirect the writes.
    append,
  };

  FileWriter() = default;
  ~FileWriter() { abandon(); }
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;
  // The file being written moves with the object (the moved-from one is closed).
  FileWriter(FileWriter&& other) noexcept { take(other); }
  FileWriter& operator=(FileWriter&& other) noexcept {
    if (this != &other) {
      abandon();
      take(other);
    }
    return *this;
  }

  // Starts writing `path`. Fails (false, *error_number) when the target is a
  // directory (EISDIR), a socket, or its directory cannot be written.
  bool open(const std::string& path, Mode mode, int* error_number);
  bool is_open() const { return state_ != State::closed; }

  // Writes all of `data`; false and *error_number (ENOSPC, EFBIG, EIO ...) when
  // the system takes less.
  bool write(std::string_view data, int* error_number);

  // Closes the descriptor but keeps the temporary file for commit() or abandon(),
  // for writers that reopen it by writing_path(). False when the close reports a
  // delayed write error.
  bool close_handle(int* error_number);
  // The file the data goes to: the temporary file while replacing, else the target.
  std::string writing_path() const;
  const std::string& target() const { return target_; }

  // Ends the writing: closes, and renames a replacing file over its target. On
  // failure the temporary file is removed and the target is left as it was.
  bool commit(int* error_number);
  // Ends the writing without a trace: a temporary file is removed, the target
  // keeps what it had. Appended data stays appended.
  void abandon();

 private:
  enum class State { closed, writing, handle_closed };

  void release_directory();
  void take(FileWriter& other) noexcept;

  State state_ = State::closed;
  int fd_ = -1;
  int directory_fd_ = -1;  // the target's directory, so that a later change of the
                           // working directory does not move the rename
  int cleanup_slot_ = -1;  // the temporary file's entry for the signal handlers
  std::string target_;     // as given
  std::string directory_;  // the target's directory as given, "" or ending in '/'
  std::string target_name_;
  std::string temporary_name_;  // "" when the target is written directly
};

// Removes every temporary file that is still registered. Async-signal-safe: the
// signal handlers call it before they end the process.
void remove_temporary_files_now();

}  // namespace trg::platform
