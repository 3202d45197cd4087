/*
 * Gathers written text in pending_ and hands it to the platform FileWriter in blocks once pending_
 * reaches the buffer size given to open(). printf and write_number format into a local buffer and
 * then go through write(), so every piece reaches the file in the order written. finish() drains
 * and closes the handle, commit() puts the finished file in place, and close() does both in that
 * order. A failing write or close calls the handler, which does not return. discard() and the
 * destructor abandon the file instead.
 */
#include "analyzer/run/output_file.h"

#include <charconv>
#include <cstdio>

namespace trg {

OutputFile::~OutputFile() { discard(); }

bool OutputFile::open(const std::string& name, Mode mode, std::size_t buffer_size,
                      int* error_number) {
  // The object may still hold a file from an earlier open(); discarding it first means reopening
  // gives that file up instead of leaving it unfinished.
  discard();
  int error = 0;
  if (!writer_.open(name,
                    mode == Mode::replace ? platform::FileWriter::Mode::replace
                                          : platform::FileWriter::Mode::append,
                    &error)) {
    if (error_number != nullptr) *error_number = error;
    on_error_->on_open_failed(name, error);
    return false;
  }
  // With a block size of 0, every non-empty write drains at once, since pending_.size() >= 0
  // always holds.
  block_size_ = buffer_size;
  pending_.clear();
  pending_.reserve(buffer_size);
  drained_ = 0;
  name_ = name;
  return true;
}

void OutputFile::write(std::string_view text) {
  if (!writer_.is_open() || text.empty()) return;
  pending_.append(text);
  // With buffer size 16, the pieces "ab" and "0;" leave 4 bytes pending. The drain comes only once
  // the total reaches 16 or more, so a block can exceed the size by up to one piece.
  if (pending_.size() >= block_size_) drain();
}

void OutputFile::write_number(unsigned long value) {
  char digits[24];
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
  write(std::string_view(digits, static_cast<std::size_t>(end.ptr - digits)));
}

void OutputFile::drain() {
  if (pending_.empty()) return;
  const bool written = writer_.write(pending_, nullptr);
  // The byte count is advanced and pending_ cleared before the handler runs, so text that failed
  // is not handed out again after the unwind.
  drained_ += pending_.size();
  pending_.clear();
  // The handler unwinds; the owner's destructor then gives the file up.
  if (!written) on_error_->on_write_error(*this);
}

void OutputFile::printf(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
}

void OutputFile::vprintf(const char* format, std::va_list args) {
  if (!writer_.is_open()) return;
  char text[512];
  std::va_list again;
  va_copy(again, args);
  // vsnprintf consumes args, so the copy is kept for a second pass. The returned length is the
  // full text length without the terminating zero.
  const int length = std::vsnprintf(text, sizeof text, format, args);
  if (length >= 0 && static_cast<std::size_t>(length) < sizeof text) {
    write(std::string_view(text, static_cast<std::size_t>(length)));
  } else if (length >= 0) {
    // For a 3002-byte text, the string gets 3003 bytes so vsnprintf has room for its zero, which
    // pop_back then removes. A negative length writes nothing.
    std::string long_text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(long_text.data(), long_text.size(), format, again);
    long_text.pop_back();
    write(long_text);
  }
  va_end(again);
}

void OutputFile::finish() {
  if (!writer_.is_open()) return;
  drain();
  if (!writer_.close_handle(nullptr)) on_error_->on_write_error(*this);
}

void OutputFile::commit() {
  if (!writer_.is_open()) return;
  int error = 0;
  if (!writer_.commit(&error)) on_error_->on_replace_failed(name_, error);
}

void OutputFile::close() {
  finish();
  commit();
}

void OutputFile::close_quietly() {
  if (!writer_.is_open()) return;
  // Unlike drain(), a failed write here does not call the handler: the file is abandoned and the
  // target keeps its old content. A failed commit is also ignored.
  const bool written = pending_.empty() || writer_.write(pending_, nullptr);
  pending_.clear();
  if (written) {
    writer_.commit(nullptr);
  } else {
    writer_.abandon();
  }
}

void OutputFile::discard() {
  pending_.clear();
  writer_.abandon();
}

}  // namespace trg
