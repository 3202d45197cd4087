/*
 * Prints the run-time report: a heading, then one line per phase counter with minutes, seconds and
 * milliseconds split out of a millisecond count. The preprocessing and analysis lines also get a
 * line rate and a byte rate appended in brackets. Every text goes through Messages::file with the
 * caller's `file`.
 */
#include "analyzer/run/run_time_report.h"

namespace trg {

void print_time(Messages& messages, OutputFile* file, const char* label, unsigned long ms) {
  // Example: 61001 ms gives 61001/60000 = 1 minute, 1001/1000 = 1 second and 1 ms left, printed as
  // "  1:01.001". More than three digits of minutes widen the field.
  messages.file(file, "\ntime for %-20s\t%3ld:%02ld.%03ld", label, static_cast<long>(ms / 60000),
                static_cast<long>((ms % 60000) / 1000), static_cast<long>(ms % 1000));
}

namespace {

void print_rates(Messages& messages, OutputFile* file, const RunControl& control,
                 unsigned long ms) {
  // A zero counter or zero totals print no rates, which also keeps the divisions below from
  // dividing by zero.
  if (control.lines_total == 0 || control.bytes_total == 0 || ms == 0) return;
  // Rate per second from milliseconds: 1000 lines over 2500 ms give 1000*1000/2500 = 400. The
  // double keeps the product from overflowing before the division, and the cast truncates.
  auto lines = static_cast<unsigned long>(static_cast<double>(control.lines_total) * 1000.0 /
                                          static_cast<double>(ms));
  auto bytes = static_cast<unsigned long>(static_cast<double>(control.bytes_total) * 1000.0 /
                                          static_cast<double>(ms));
  messages.file(file, "  [%lu lines/s, %lu bytes/s]", lines, bytes);
}

}  // namespace

void print_run_time_report(Messages& messages, OutputFile* file, const RunControl& control) {
  const PhaseTimes& t = control.phase_times;
  messages.file(file, "\nRuntime information [min:sec.msec]");
  print_time(messages, file, "preprocessing", t[Phase::preprocessing]);
  print_rates(messages, file, control, t[Phase::preprocessing]);
  print_time(messages, file, "analysis", t[Phase::analysis]);
  print_rates(messages, file, control, t[Phase::analysis]);
  print_time(messages, file, "output", t[Phase::output]);
  print_time(messages, file, "database read", t[Phase::database_read]);
  print_time(messages, file, "database write", t[Phase::database_write]);
  print_time(messages, file, "misc.", t[Phase::misc]);
  print_time(messages, file, "total run", t.total());
  messages.file(file, "\n");
}

}  // namespace trg
