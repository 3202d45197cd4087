#include "analyzer/run/output_file.h"

#include <cerrno>
#include <charconv>
#include <cstdio>

#include "platform/directory_cache.h"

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
  // The file may be new: later case-insensitive lookups must see it.
  platform::note_directory_changed(name);
  std::setvbuf(stream, nullptr, _IONBF, 0);
  block_size_ = buffer_size;
  pending_.reserve(buffer_size);
  drained_ = 0;
  stream_ = stream;
  name_ = name;
  return true;
}

void OutputFile::adopt(std::FILE* stream, std::string name) {
  discard();
  block_size_ = 0;
  drained_ = 0;
  stream_ = stream;
  name_ = std::move(name);
}

void OutputFile::check() {
  if (std::ferror(stream_)) on_error_->on_write_error(*this);
}

void OutputFile::write(std::string_view text) {
  if (stream_ == nullptr || text.empty()) return;
  pending_.append(text);
  if (pending_.size() >= block_size_) drain();
}

void OutputFile::write_number(unsigned long value) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  write(std::string_view(digits, static_cast<std::size_t>(end.ptr - digits)));
}

void OutputFile::drain() {
  if (pending_.empty()) return;
  // Only this thread writes to the stream: the unlocked calls spare the lock.
  ::fwrite_unlocked(pending_.data(), 1, pending_.size(), stream_);
  drained_ += pending_.size();
  pending_.clear();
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
  char text[512];
  std::va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(text, sizeof text, format, args);
  if (length >= 0 && static_cast<std::size_t>(length) < sizeof text) {
    write(std::string_view(text, static_cast<std::size_t>(length)));
  } else if (length >= 0) {
    std::string long_text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(long_text.data(), long_text.size(), format, again);
    long_text.pop_back();
    write(long_text);
  }
  va_end(again);
}

void OutputFile::flush() {
  if (stream_ == nullptr) return;
  drain();
  std::fflush(stream_);
  check();
}

void OutputFile::close() {
  if (stream_ == nullptr) return;
  drain();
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
  // What is left goes out as far as it can; errors are no longer reported.
  if (!pending_.empty()) ::fwrite_unlocked(pending_.data(), 1, pending_.size(), stream_);
  pending_.clear();
  std::FILE* stream = stream_;
  stream_ = nullptr;
  std::fclose(stream);
}

}  // namespace trg
