/*
 * Routes every text of a run. The printf-style printers format into a std::string with
 * vformat_text and hand it to emit(). emit() gives the text to a recorder when one is set;
 * otherwise it picks the screen by channel, and every channel also goes to the log write. Warnings
 * and errors are filtered by the warning mask and prefixed with the position source's directory,
 * name and line before they go out as message() texts. Screen output runs the pump afterwards. The
 * log's entry key is taken when the log is opened, so later paths can be compared with it.
 */
#include "analyzer/run/messages.h"

#include <unistd.h>

#include <cstdio>

#include "analyzer/run/pump.h"

namespace trg {

// Stdout is flushed after each text only when it is a terminal, so progress shows at once
// interactively while redirected output stays buffered.
StdoutScreen::StdoutScreen() : flush_each_text_(::isatty(STDOUT_FILENO) == 1) {}

void StdoutScreen::show(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (flush_each_text_) std::fflush(stdout);
}

std::string vformat_text(const char* format, std::va_list args) {
  char small[512];
  std::va_list copy;
  // vsnprintf consumes a va_list, so the measuring pass uses a copy and args stays usable for the
  // second pass.
  va_copy(copy, args);
  int needed = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (needed < 0) return std::string();
  // Example: a 600-character result gives needed 600, which does not fit the 512-byte buffer; a
  // 601-byte string (room for the terminator) is then filled and cut back to 600.
  if (static_cast<std::size_t>(needed) < sizeof small) {
    return std::string(small, static_cast<std::size_t>(needed));
  }
  std::string text(static_cast<std::size_t>(needed) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  text.resize(static_cast<std::size_t>(needed));
  return text;
}

std::string format_text(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = vformat_text(format, args);
  va_end(args);
  return text;
}

void Messages::show_on_screen(std::string_view text) {
  screen_.show(text);
  if (pump_ != nullptr) pump_->pump_quiet();
}

void Messages::emit(MessageChannel channel, std::string_view text) {
  // While a recorder is set it takes the text alone: nothing reaches the screen or the log at this
  // point.
  if (recorder_ != nullptr) {
    recorder_->record(channel, text);
    return;
  }
  switch (channel) {
    case MessageChannel::screen:
      show_on_screen(text);
      break;
    case MessageChannel::message:
      if (!log_.is_open() || log_to_screen_) show_on_screen(text);
      break;
    case MessageChannel::log:
      break;
  }
  // This write runs for every channel, so screen texts are mirrored into an open log as well.
  log_.write(text);
}

void Messages::screen(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = vformat_text(format, args);
  va_end(args);
  emit(MessageChannel::screen, text);
}

void Messages::vmessage(const char* format, std::va_list args) {
  emit(MessageChannel::message, vformat_text(format, args));
}

void Messages::message(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  vmessage(format, args);
  va_end(args);
}

void Messages::log(const char* format, ...) {
  // Returns before formatting when neither a log nor a recorder would take the text.
  if (!log_.is_open() && recorder_ == nullptr) return;
  std::va_list args;
  va_start(args, format);
  if (recorder_ != nullptr) {
    emit(MessageChannel::log, vformat_text(format, args));
  } else {
    // Without a recorder, the format goes straight into the log file with no intermediate string.
    log_.vprintf(format, args);
  }
  va_end(args);
}

void Messages::file(OutputFile* file, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = vformat_text(format, args);
  va_end(args);
  show_on_screen(text);
  if (file != nullptr) file->write(text);
}

void Messages::report(const char* kind, unsigned level, const char* format, std::va_list args) {
  if (!level_enabled(level)) return;
  MessagePosition where = position_ ? position_->message_position() : MessagePosition{};
  std::string text = vformat_text(format, args);
  // Only the message body is cut to 1000 characters; the prefix and the added line end are not
  // counted.
  if (text.size() > kMessageLimit) text.resize(kMessageLimit);
  // %.*s is used because the directory and name are views that need not end in a null.
  std::string line = format_text("%.*s%.*s(%u): %s: ", static_cast<int>(where.directory.size()),
                                 where.directory.data(), static_cast<int>(where.name.size()),
                                 where.name.data(), where.line, kind);
  line += text;
  if (text.empty() || text.back() != '\n') line += '\n';
  message("%s", line.c_str());
}

void Messages::warning(unsigned level, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  report("warning", level, format, args);
  va_end(args);
}

void Messages::error(unsigned level, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  report("error", level, format, args);
  va_end(args);
}

void Messages::option_error(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = vformat_text(format, args);
  va_end(args);
  if (text.empty() || text.back() != '\n') text += '\n';
  message("error option %s", text.c_str());
}

bool Messages::open_log(bool append, bool also_to_screen) {
  int error = 0;
  if (!log_.open(kLogName, append ? OutputFile::Mode::append : OutputFile::Mode::replace, 4096,
                 &error)) {
    return false;
  }
  log_to_screen_ = also_to_screen;
  // The working directory was just written to, so it can be examined: an unknown
  // key only makes is_log_file() answer false.
  if (!platform::entry_key(kLogName, &log_key_)) log_key_ = {};
  return true;
}

bool Messages::is_log_file(const std::string& path) const {
  platform::EntryKey key;
  return log_.is_open() && !log_key_.name.empty() && platform::entry_key(path, &key) &&
         key == log_key_;
}

void Messages::close_log() {
  log_.close();
  log_to_screen_ = false;
}

void Messages::discard_log() {
  log_.close_quietly();
  log_to_screen_ = false;
}

}  // namespace trg
