/*
 * Handles the run's fatal errors and wires up an Engine. Out of memory and disk full report the
 * error and then throw RunUnwind to abandon the run. Failures to open or replace an output only
 * set request_failed, so the run goes on. The Engine constructor connects the pump, the fatal
 * error handler and the printers.
 */
#include "analyzer/run/engine.h"

#include "analyzer/run/unwind.h"
#include "platform/file_system.h"

namespace trg {

void FatalErrors::report_out_of_memory() {
  messages_.screen("\n\nfatal error: out of memory\n");
  dialogs_.show_error("Out of memory!", "Fatal Error");
}

void FatalErrors::out_of_memory() {
  report_out_of_memory();
  throw RunUnwind{UnwindReason::out_of_memory};
}

void FatalErrors::disk_full() {
  // The flag lets a nested disk_full, raised by the screen message below, skip straight to the
  // throw.
  if (!in_disk_full_) {
    in_disk_full_ = true;
    dialogs_.show_error("Disk full or disk writing error!", "Fatal Error");
    // The log itself may be the failing file: the nested report then finds the
    // flag set and unwinds at once.
    messages_.screen("\ndisk full or disk writing error - execution stopped\n");
    // Reset so that a later, separate failure reports again.
    in_disk_full_ = false;
  }
  throw RunUnwind{UnwindReason::disk_full};
}

void FatalErrors::on_write_error(OutputFile&) { disk_full(); }

void FatalErrors::on_open_failed(const std::string&, int) { control_.request_failed = true; }

void FatalErrors::on_replace_failed(const std::string& name, int error_number) {
  control_.request_failed = true;
  messages_.message("error writing %s: %s\n", name.c_str(),
                    platform::error_text(error_number).c_str());
}

// Members are built in declaration order: control before pump, so the pump gets a constructed
// control state.
Engine::Engine(AnalyzerHost& host_in)
    : host(host_in),
      pump(host_in.requests(), control, host_in.events(), host_in.clock()),
      fatal(messages, host_in.dialogs(), control),
      messages(host_in.screen(), fatal),
      timer(host_in.clock()) {
  // The printers are connected to the pump only after both exist.
  messages.set_pump(&pump);
}

}  // namespace trg
