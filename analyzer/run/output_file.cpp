#include "analyzer/run/output_file.h"

#include <cerrno>
#include <cstdio>

namespace trg {

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& name, Mode mode, std::size_t buffer_size,
                      int* error_number) {
  discard();
  std::FILE* stream = std::fopen(name.c_str(), mode == Mode::truncate ? "wb" : "ab");
  if (stream == nullptr) {
    if (error_number != nullptr) *error_number = errno;
    return false;
  }
  buffer_.assign(buffer_size, '\0');
  if (buffer_size > 0) std::setvbuf(stream, buffer_.data(), _IOFBF, buffer_.size());
  stream_ = stream;
  name_ = name;
  return true;
}

void OutputFile::adopt(std::FILE* stream, std::string name) {
  discard();
  stream_ = stream;
  name_ = std::move(name);
}

void OutputFile::check() {
  if (std::ferror(stream_)) on_error_->on_write_error(*this);
}

void OutputFile::write(std::string_view text) {
  if (stream_ == nullptr || text.empty()) return;
  // The reports write in many small pieces, and only this thread writes to the
  // stream: the unlocked calls spare a lock and an unlock per piece.
  ::fwrite_unlocked(text.data(), 1, text.size(), stream_);
  if (::ferror_unlocked(stream_)) on_error_->on_write_error(*this);
}

void OutputFile::printf(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
}

void OutputFile::vprintf(const char* format, std::va_list args) {
  if (stream_ == nullptr) return;
  std::vfprintf(stream_, format, args);
  check();
}

void OutputFile::flush() {
  if (stream_ == nullptr) return;
  std::fflush(stream_);
  check();
}

void OutputFile::close() {
  if (stream_ == nullptr) return;
  std::fflush(stream_);
  if (std::ferror(stream_)) {
    // Report before closing so the handler still sees the name; the stream is
    // released by discard() when the handler unwinds through the owner.
    on_error_->on_write_error(*this);
  }
  std::FILE* stream = stream_;
  stream_ = nullptr;
  if (std::fclose(stream) != 0) {
    on_error_->on_write_error(*this);
  }
}

void OutputFile::discard() {
  if (stream_ == nullptr) return;
  std::FILE* stream = stream_;
  stream_ = nullptr;
  std::fclose(stream);
}

}  // namespace trg
