// The base services of one analyzer run, created by the driver and handed by
// reference to every step: control state, pump, printers, fatal errors, lap
// timer. They live exactly as long as the run.
#pragma once

#include "analyzer/run/analyzer_host.h"
#include "analyzer/run/lap_timer.h"
#include "analyzer/run/messages.h"
#include "analyzer/run/output_file.h"
#include "analyzer/run/pump.h"
#include "analyzer/run/run_control.h"

namespace trg {

// Out of memory and disk full: print the fixed message, show the box, unwind.
// Also the handler of every output file of the run: an output that could not be
// opened or put in place is noted in the run's control state, so that a run that
// goes on without it still ends with a failure status.
class FatalErrors final : public WriteErrorHandler {
 public:
  FatalErrors(Messages& messages, platform::Dialogs& dialogs, RunControl& control)
      : messages_(messages), dialogs_(dialogs), control_(control) {}

  [[noreturn]] void out_of_memory();
  [[noreturn]] void disk_full();
  [[noreturn]] void on_write_error(OutputFile& file) override;
  void on_open_failed(const std::string& name, int error_number) override;
  // "error writing %s: %s\n" with the name and the system's error text.
  void on_replace_failed(const std::string& name, int error_number) override;

  // The message and box of an allocation failure, for the entry that caught it.
  void report_out_of_memory();

 private:
  Messages& messages_;
  platform::Dialogs& dialogs_;
  RunControl& control_;
  bool in_disk_full_ = false;
};

class Engine {
 public:
  explicit Engine(AnalyzerHost& host);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Adds the milliseconds since the last lap to a phase counter.
  void lap_into(Phase phase) { control.phase_times[phase] += timer.lap(); }

  AnalyzerHost& host;
  RunControl control;
  Pump pump;
  FatalErrors fatal;
  Messages messages;
  LapTimer timer;
};

}  // namespace trg
