// The output file every report, listing, export and table text is written
// through. Every write is checked: when one fails, the WriteErrorHandler is
// called, and it does not return (disk full is fatal for the run). A file is
// written under a temporary name beside its target and put in place of the
// target only by close(), when it is complete: an unwind, an interrupt or a full
// disk leave the target as it was and no temporary file behind (the idea of
// LLVM's ToolOutputFile). "Text mode" here means no newline translation.
//
// The usual shape of a new output:
//
//   OutputFile out(engine.fatal);
//   if (!out.open(name, OutputFile::Mode::replace, kBufferSize, &error)) {
//     messages.message("error opening %s: %s\n", name.c_str(),
//                      platform::error_text(error).c_str());
//     return;  // the handler has noted the failed output: trg will exit 2
//   }
//   out.write(...);
//   out.close();  // and nothing else: the destructor gives up an unfinished file
//
// The reports write in many small pieces (a tree line is a dozen of them): the
// pieces are gathered here, up to the buffer size given to open(), and handed to
// the file in blocks, so that a piece costs an append, not a system call.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_writer.h"

namespace trg {

class OutputFile;

class WriteErrorHandler {
 public:
  virtual ~WriteErrorHandler() = default;
  // A write to `file` failed (disk full). Does not return.
  [[noreturn]] virtual void on_write_error(OutputFile& file) = 0;
  // `name` could not be opened; the caller prints its own message. A run that
  // goes on without a requested output ends with a failure status.
  virtual void on_open_failed(const std::string& /*name*/, int /*error_number*/) {}
  // The complete file could not be put in place of `name` (the target keeps its
  // old content): the handler reports it.
  virtual void on_replace_failed(const std::string& /*name*/, int /*error_number*/) {}
};

class OutputFile {
 public:
  enum class Mode {
    replace,  // the target is replaced whole by close()
    append,   // appended to the target itself (never through a symbolic link)
  };

  explicit OutputFile(WriteErrorHandler& on_error) : on_error_(&on_error) {}
  ~OutputFile();  // gives up an unfinished file without reports (clean-up after an unwind)
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `name`; on failure returns false, sets *error_number and tells the handler.
  bool open(const std::string& name, Mode mode, std::size_t buffer_size, int* error_number);

  bool is_open() const { return writer_.is_open(); }
  const std::string& name() const { return name_; }
  // The bytes written since open(), pending ones included (for progress displays).
  std::uint64_t bytes_written() const { return drained_ + pending_.size(); }

  void write(std::string_view text);
  // The number in decimal, as "%lu" prints it.
  void write_number(unsigned long value);
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void vprintf(const char* format, std::va_list args);

  // Writes out everything gathered and closes the handle; the file stays
  // unfinished, for a commit() together with other files. A failure is a write error.
  void finish();
  // Puts a finished file in place of its target; a target that cannot be
  // replaced goes to the handler, and the target keeps its old content.
  void commit();
  // finish() and commit().
  void close();
  // Keeps what can be kept without reports: the gathered text goes out and the
  // file is put in place as far as that works; on any failure the target stays
  // as it was. For a log after an unwind, which must still tell why.
  void close_quietly();
  // Gives the file up: the target keeps its old content (an appended file keeps
  // what was appended).
  void discard();

 private:
  // Hands the gathered text to the file; a failing write is a write error.
  void drain();

  WriteErrorHandler* on_error_;
  platform::FileWriter writer_;
  std::string name_;
  std::size_t block_size_ = 0;  // 0: every write goes out at once
  std::string pending_;         // text not yet handed to the file
  std::uint64_t drained_ = 0;   // bytes handed to the file
};

}  // namespace trg
