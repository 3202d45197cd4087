/*
 * The scanner's message output. report() drops a message by gate and level, formats it, then
 * prints it while the position prefix is forced to the given file and line. token_overflow chooses
 * between a warning that lets scanning go on and an error followed by ScanAbandoned.
 */
#include "analyzer/source/scan_context.h"

#include <cstdarg>
#include <string>

namespace trg::source {

void ScanContext::report(Kind kind, Gate gate, const FileIdentity& where, unsigned line,
                         unsigned level, const char* format, ...) {
  // Both filters run before the text is formatted, so a suppressed message costs no formatting.
  if (gate == Gate::messages_on && !messages_on) return;
  if (!messages.level_enabled(level)) return;
  std::va_list args;
  va_start(args, format);
  std::string text = vformat_text(format, args);
  va_end(args);

  // The override lasts exactly as long as the print. Its destructor clears it even when the print
  // throws, and message_position() prefers it while it is set.
  struct Override {
    ScanContext& context;
    Override(ScanContext& c, const FileIdentity& where, unsigned line) : context(c) {
      context.position_override_set = true;
      context.position_override = {where.directory, where.name, line};
    }
    ~Override() { context.position_override_set = false; }
  } override_position(*this, where, line);
  if (kind == Kind::warning) {
    messages.warning(level, "%s", text.c_str());
  } else {
    messages.error(level, "%s", text.c_str());
  }
}

void ScanContext::token_overflow(const FileIdentity& where, unsigned line, bool quiet) {
  if (options.ignore_overflow) {
    if (!quiet) {
      report(Kind::warning, Gate::always, where, line, kLevelAlways, "internal buffer overflow");
    }
    return;
  }
  report(Kind::error, Gate::always, where, line, kLevelAlways, "internal buffer overflow");
  // Thrown only after the error is printed, so the message always carries the token's position.
  throw ScanAbandoned{};
}

}  // namespace trg::source
