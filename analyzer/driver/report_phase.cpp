// The report stage: every report and export the options ask for, in the run's
// order, and the statistics at the end of the main output file.
#include "analyzer/driver/phases.h"
#include "analyzer/reports/call_tree.h"
#include "analyzer/reports/file_information.h"
#include "analyzer/reports/include_reports.h"
#include "analyzer/reports/totals.h"

namespace trg {

namespace {

reports::ReportContext context_of(Run& run) {
  return reports::ReportContext{run.output,          run.options,     run.model,
                                run.engine.messages, run.engine.pump, run.report_state};
}

}  // namespace

void write_reports(Run& run) {
  model::Model& model = run.model;
  model.build_item_index();
  if (model.shown_item_count() == 0) {
    run.engine.messages.message("no items found\n");
    return;
  }
  reports::ReportContext context = context_of(run);
  if (run.output.is_open()) {
    reports::CallTree(context).print_call_tree();
    if (!run.options.short_form) reports::print_totals(context);
    // In the run's order the include listings follow those of -c, -Z, -z, -n and -y
    // and precede those of -C.
    if (run.options.include_dependency) reports::write_include_dependencies(context);
    if (run.options.filetree) reports::write_include_tree(context);
  }
  if (run.options.write_database) {
    run.engine.lap_into(Phase::output);
    write_database(run);
    run.engine.lap_into(Phase::database_write);
  }
  if (run.engine.host.wants_item_index()) {
    run.engine.lap_into(Phase::output);
    run.engine.host.on_item_index_ready(model.item_index().items());
    run.engine.lap_into(Phase::misc);
  }
}

void write_statistics(Run& run) {
  reports::ReportContext context = context_of(run);
  reports::write_file_information(context);
}

}  // namespace trg
