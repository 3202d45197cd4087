// trg: the console analyzer. Exit status 0 for a completed run, 1 for an unwound
// one (illegal option, help request, fatal error, abort), 2 for a run that ended
// early on a problem the user must fix (nothing to do, output names).
#include "analyzer/driver/analyzer_main.h"
#include "platform/interrupts.h"

int main(int argc, char** argv) {
  trg::ConsoleHost host;
  static std::atomic<bool>* abort_flag = &host.requests().abort;
  trg::platform::install_quit_handlers(abort_flag);
  trg::RunOutcome outcome = trg::run_analyzer(argc, argv, host);
  if (outcome.ending == trg::RunEnding::ended_early) return 2;
  return outcome.result;
}
