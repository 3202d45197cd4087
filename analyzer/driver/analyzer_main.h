// The analyzer's single entry: one call is one complete run, from the defaults to
// the clean-up. Returns 0 for a run that reached its end (also one that stopped
// early in order) and 1 for an unwound run.
#pragma once

#include "analyzer/run/analyzer_host.h"
#include "analyzer/run/run_control.h"

namespace trg {

struct RunOutcome {
  int result = 0;
  RunEnding ending = RunEnding::completed;
};

// argv[0] is ignored. The host supplies screen, events, dialogs, clock and hooks.
RunOutcome run_analyzer(int argc, const char* const* argv, AnalyzerHost& host);

int analyzer_main(int argc, const char* const* argv, AnalyzerHost& host);
// With a console host.
int analyzer_main(int argc, const char* const* argv);

}  // namespace trg
