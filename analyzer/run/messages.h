// The printers every text of a run passes through: the screen, the optional log
// file (-L, -LL, '+'), and the warning and error reports with their position
// prefix. Formats are printf formats; the system's texts are used as they stand.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "analyzer/run/output_file.h"
#include "analyzer/run/screen.h"
#include "platform/file_system.h"

namespace trg {

class Pump;

// Level bits of warnings and errors, tested against the warning mask.
inline constexpr unsigned kLevelMain = 1;      // errors and main warnings
inline constexpr unsigned kLevelDetail = 2;    // character, tab and column checks
inline constexpr unsigned kLevelAlways = 0;    // not subject to the mask

// Where the current message belongs: the file being read and the line to report.
struct MessagePosition {
  std::string_view directory;
  std::string_view name;
  unsigned line = 0;
};

// The printers a text can go through: screen() and message() route it by
// whether a log is open; log() writes only to the log.
enum class MessageChannel { screen, message, log };

// Takes the texts of a Messages instead of its screen and log (a file scanned on
// a worker thread): they are printed later, in order, through emit().
class MessageRecorder {
 public:
  virtual ~MessageRecorder() = default;
  virtual void record(MessageChannel channel, std::string_view text) = 0;
};

class PositionSource {
 public:
  virtual ~PositionSource() = default;
  virtual MessagePosition message_position() const = 0;
};

class Messages {
 public:
  static constexpr const char* kLogName = "TRG.LOG";
  static constexpr std::size_t kMessageLimit = 1000;

  Messages(ScreenSink& screen, WriteErrorHandler& on_write_error)
      : screen_(screen), log_(on_write_error) {}

  // The pump runs briefly after text reaches the screen; none before it is set.
  void set_pump(Pump* pump) { pump_ = pump; }
  // Warnings test their level against *mask (15, all levels, while unbound).
  void bind_warning_mask(const unsigned* mask) { warning_mask_ = mask; }
  void set_position_source(const PositionSource* source) { position_ = source; }
  // While a recorder is set, screen(), message() and log() texts go to it alone.
  void set_recorder(MessageRecorder* recorder) { recorder_ = recorder; }
  const PositionSource* position_source() const { return position_; }
  unsigned warning_mask() const { return warning_mask_ ? *warning_mask_ : 15u; }
  bool level_enabled(unsigned level) const { return level == 0 || (warning_mask() & level); }

  // print_screen: screen always, log file if open.
  void screen(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // print_message: log file if open; screen when no log is open or with '+'.
  void message(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void vmessage(const char* format, std::va_list args);
  // print_log: log file only.
  void log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // print_file: screen always, and `file` when it is given and open.
  void file(OutputFile* file, const char* format, ...) __attribute__((format(printf, 3, 4)));

  // report_warning / report_error: "%s%s(%u): warning: " + text (at most 1000
  // characters) + a line end unless the text has one. Nothing is printed when
  // `level` is not enabled in the warning mask.
  void warning(unsigned level, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void error(unsigned level, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // report_option_error: "error option " + text + a line end unless it has one.
  void option_error(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Opens TRG.LOG for writing or appending. On failure returns false.
  bool open_log(bool append, bool also_to_screen);
  bool log_open() const { return log_.is_open(); }
  // True when `path` names the open log file's entry (any spelling of its
  // directory): a file written there would replace the log or be replaced by it.
  bool is_log_file(const std::string& path) const;
  bool log_to_screen() const { return log_to_screen_; }
  // Closes the log; a failing flush is a write error.
  void close_log();
  // Closes the log without reporting (clean-up after an unwind): it is kept as
  // far as it could be written, since it tells why the run ended.
  void discard_log();

  // Writes text to the screen and runs the short pump.
  void show_on_screen(std::string_view text);
  // Prints a text as the printer of `channel` would have printed it.
  void emit(MessageChannel channel, std::string_view text);

 private:
  void report(const char* kind, unsigned level, const char* format, std::va_list args);

  ScreenSink& screen_;
  OutputFile log_;
  platform::EntryKey log_key_;  // the open log's entry, taken when it was opened
  bool log_to_screen_ = false;
  Pump* pump_ = nullptr;
  const unsigned* warning_mask_ = nullptr;
  const PositionSource* position_ = nullptr;
  MessageRecorder* recorder_ = nullptr;
};

// Formats into a std::string.
std::string format_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vformat_text(const char* format, std::va_list args);

}  // namespace trg
