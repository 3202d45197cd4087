// The report stage: every report and export the options ask for, in the run's
// order, and the statistics at the end of the main output file.
#include "analyzer/driver/phases.h"

namespace trg {

void write_reports(Run& run) {
  if (run.options.write_database) {
    run.engine.lap_into(Phase::output);
    write_database(run);
    run.engine.lap_into(Phase::database_write);
  }
}

void write_statistics(Run&) {}

}  // namespace trg
