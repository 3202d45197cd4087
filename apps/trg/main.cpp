// trg: the console analyzer. Exit status 0 for a completed run, 1 for an unwound
// one (illegal option, help request, fatal error, interrupt), 2 for a run that
// ended early on a problem the user must fix (nothing to do, output names) or
// went on without an output or a source it was asked for.
#include "analyzer/driver/analyzer_main.h"
#include "platform/interrupts.h"

int main(int argc, char** argv) {
  trg::ConsoleHost host;
  static std::atomic<bool>* abort_flag = &host.requests().abort;
  trg::platform::install_quit_handlers(abort_flag);
  return trg::exit_status(trg::run_analyzer(argc, argv, host));
}
