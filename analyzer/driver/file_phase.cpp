// The file pass and its completion: file arguments and list files in command-line
// order, then the finished file table and the scan totals.
#include "analyzer/driver/parallel_file_pass.h"
#include "analyzer/driver/phases.h"
#include "analyzer/source/file_table.h"

namespace trg {

void file_pass(Run& run) {
  run.sources = std::make_unique<SourcePhase>(run.options, run.engine, run.model);
  const unsigned threads = run.engine.host.scan_threads();
  // With two or more threads and no include scan, database read or alias texts, ParallelFilePass
  // does the whole pass, and the loop below is skipped.
  if (file_pass_may_run_in_parallel(run, threads)) {
    ParallelFilePass(run, threads).run();
    return;
  }
  source::FileSet& files = run.sources->files;
  for (std::size_t i = 0; i < run.arguments.size(); ++i) {
    const std::string& argument = run.arguments[i];
    // The pump runs before each argument, even an empty one, so host events are seen between
    // arguments.
    run.engine.pump.pump();
    // Arguments that option reading consumed (options, command files, "--") were cleared and are
    // skipped here.
    if (argument.empty()) continue;
    if (run.is_list_file(i)) {
      // The sources of an unreadable list are missing from the analysis.
      if (!files.read_list_file(std::string_view(argument).substr(1),
                                run.options.argument_record)) {
        run.engine.control.request_failed = true;
      }
    } else {
      files.expand_file_argument(argument);
    }
    // Stop is checked only once the current argument is fully expanded, so the pass ends between
    // arguments, never inside one.
    if (run.engine.host.requests().stop) break;
  }
}

bool has_source_files(const Run& run) {
  for (const model::SourceFile* file : run.model.files()) {
    if (file->flags & model::kFileSource) return true;
  }
  return false;
}

void finish_file_phase(Run& run) {
  // The file table is finished before include relations are completed and totals are computed,
  // since both read it.
  source::finish_file_table(run.model, false);
  run.model.complete_include_relations();
  source::ScanTotals totals = source::compute_scan_totals(run.model);
  RunControl& control = run.engine.control;
  control.bytes_total = totals.bytes_total;
  control.lines_total = totals.lines_total;
  Messages& messages = run.engine.messages;
  messages.message("%u source file%s with %lu bytes and %lu lines processed", totals.files,
                   totals.files == 1 ? "" : "s", totals.processed_bytes, totals.processed_lines);
  // The scanned figures are added only when they differ from the processed ones.
  if (totals.bytes_total != totals.processed_bytes ||
      totals.lines_total != totals.processed_lines) {
    messages.message(" (%lu bytes and %lu lines scanned)",
                     static_cast<unsigned long>(totals.bytes_total),
                     static_cast<unsigned long>(totals.lines_total));
  }
  messages.message("\n");
}

}  // namespace trg
