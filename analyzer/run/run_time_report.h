// The run-time report of -time: one line per phase counter as min:sec.msec, with
// line and byte rates for the preprocessing and analysis phases.
#pragma once

#include "analyzer/run/messages.h"
#include "analyzer/run/output_file.h"
#include "analyzer/run/run_control.h"

namespace trg {

// "\ntime for %-20s\t%3ld:%02ld.%03ld" with the label and the counter, through
// print_file (screen, and `file` when given).
void print_time(Messages& messages, OutputFile* file, const char* label, unsigned long ms);

// The whole report; `file` is the output file reopened for appending, or null.
void print_run_time_report(Messages& messages, OutputFile* file, const RunControl& control);

}  // namespace trg
