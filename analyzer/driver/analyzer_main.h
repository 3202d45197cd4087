// The analyzer's single entry: one call is one complete run, from the defaults to
// the clean-up. Returns 0 for a run that reached its end (also one that stopped
// early in order, or went on past a failed output) and 1 for an unwound run; the
// outcome tells the console program its exit status.
#pragma once

#include "analyzer/run/analyzer_host.h"
#include "analyzer/run/run_control.h"

namespace trg {

struct RunOutcome {
  int result = 0;
  RunEnding ending = RunEnding::completed;
  // A requested output was not written or a named source not read (the run
  // went on as far as it could).
  bool request_failed = false;
};

// trg's exit status: 0 for a completed run, 1 for an unwound one, 2 for a run
// that ended early on a problem the user must fix or completed without a
// requested output or source.
int exit_status(const RunOutcome& outcome);

// argv[0] is ignored. The host supplies screen, events, dialogs, clock and hooks.
RunOutcome run_analyzer(int argc, const char* const* argv, AnalyzerHost& host);

int analyzer_main(int argc, const char* const* argv, AnalyzerHost& host);
// With a console host.
int analyzer_main(int argc, const char* const* argv);

}  // namespace trg
