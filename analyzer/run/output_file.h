// A buffered output file whose every write is checked: when the stream reports an
// error, the WriteErrorHandler is called, and it does not return (disk full is
// fatal for the run). "Text mode" here means no newline translation.
//
// The reports write in many small pieces (a tree line is a dozen of them): the
// pieces are gathered here, up to the buffer size given to open(), and handed to
// an unbuffered stream in blocks, so that a piece costs an append, not a call
// into the stream.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace trg {

class OutputFile;

class WriteErrorHandler {
 public:
  virtual ~WriteErrorHandler() = default;
  [[noreturn]] virtual void on_write_error(OutputFile& file) = 0;
};

class OutputFile {
 public:
  enum class Mode { truncate, append };

  explicit OutputFile(WriteErrorHandler& on_error) : on_error_(&on_error) {}
  ~OutputFile();  // closes without reporting errors (clean-up after an unwind)
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `name`; on failure returns false and sets *error_number.
  bool open(const std::string& name, Mode mode, std::size_t buffer_size, int* error_number);
  // Takes ownership of an already open stream (tests use failing streams).
  void adopt(std::FILE* stream, std::string name);

  bool is_open() const { return stream_ != nullptr; }
  const std::string& name() const { return name_; }
  // The bytes written since open(), pending ones included (for progress displays).
  std::uint64_t bytes_written() const { return drained_ + pending_.size(); }

  void write(std::string_view text);
  // The number in decimal, as "%lu" prints it.
  void write_number(unsigned long value);
  void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void vprintf(const char* format, std::va_list args);
  void flush();

  // Flushes and closes; a failing flush is a write error.
  void close();
  // Closes without reporting (the stream may already be in error).
  void discard();

 private:
  void check();
  // Hands the gathered text to the stream; a failing write is a write error.
  void drain();

  WriteErrorHandler* on_error_;
  std::FILE* stream_ = nullptr;
  std::string name_;
  std::size_t block_size_ = 0;  // 0: every write goes out at once
  std::string pending_;         // text not yet handed to the stream
  std::uint64_t drained_ = 0;   // bytes handed to the stream
};

}  // namespace trg
