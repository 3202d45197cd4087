// The progress display of a database write or read, on the host's two progress
// labels: the title label ("Database Write: ") shows the phase text ("Phase 1 of
// 3"), the record label ("Record: ") the record number. Each phase is also
// reported as a line through the message output. Destroying it clears the labels.
#pragma once

#include <string>
#include <string_view>

#include "analyzer/run/analyzer_host.h"
#include "analyzer/run/messages.h"

namespace trg::database {

class DatabaseProgress {
 public:
  // `host` and `messages` must outlive the display.
  DatabaseProgress(AnalyzerHost& host, Messages& messages, std::string_view title,
                   unsigned phase_count);
  ~DatabaseProgress();
  DatabaseProgress(const DatabaseProgress&) = delete;
  DatabaseProgress& operator=(const DatabaseProgress&) = delete;

  // Shows and reports "Phase k of n", record 0.
  void start_phase(unsigned phase);
  void show_record(unsigned record) { host_.show_progress_line(kRecordLabel, record); }

 private:
  static constexpr std::string_view kRecordLabel = "Record: ";

  AnalyzerHost& host_;
  Messages& messages_;
  std::string title_;
  unsigned phase_count_;
};

}  // namespace trg::database
