// The progress display on the host's two labels.
#include "database/database_progress.h"

namespace trg::database {

DatabaseProgress::DatabaseProgress(AnalyzerHost& host, Messages& messages, std::string_view title,
                                   unsigned phase_count)
    : host_(host), messages_(messages), title_(title), phase_count_(phase_count) {}

// Blank labels clear the display when the read or write ends, also when it unwinds.
DatabaseProgress::~DatabaseProgress() {
  host_.show_progress_file("", "");
  host_.show_progress_line("", 0);
}

void DatabaseProgress::start_phase(unsigned phase) {
  // Each phase resets the record label to 0, and its text (for example "Phase 2 of 6") also goes
  // to the message output.
  const std::string text = format_text("Phase %u of %u", phase, phase_count_);
  host_.show_progress_file(title_, text);
  host_.show_progress_line(kRecordLabel, 0);
  messages_.message("%s\n", text.c_str());
}

}  // namespace trg::database
