// Reading the model from the database tables (-g) and writing it to them (-G).
// A database that cannot be read stops the run like the other fatal errors
// (result 1): none of the reports the run was asked for could be made without it.
#include "analyzer/driver/phases.h"
#include "analyzer/run/unwind.h"
#include "database/database_reader.h"
#include "database/database_writer.h"

namespace trg {

void read_database(Run& run) {
  const database::ReadRequest request{run.options.database_in_name, run.options.touch};
  switch (database::read_database(run.model, request, run.engine)) {
    case database::ReadOutcome::read:
      return;
    case database::ReadOutcome::locked:
      // Not damage but another run at work: the user runs again later.
      throw EndRunEarly{};
    case database::ReadOutcome::opening_failed:
    case database::ReadOutcome::reading_failed:
      break;
  }
  throw RunUnwind{UnwindReason::database_error};
}

void write_database(Run& run) {
  // The item statuses written include their bodies' once the index is built.
  if (run.model.item_index().size() != run.model.item_count()) run.model.build_item_index();
  const database::WriteRequest request{run.options.database_out_name, run.options.option_record,
                                       run.options.argument_record};
  // A database asked for and not written is a failed output: the run completes
  // and ends with a failure status.
  if (!database::write_database(run.model, request, run.engine)) {
    run.engine.control.request_failed = true;
  }
}

}  // namespace trg
