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
  if (database::read_database(run.model, request, run.engine) != database::ReadOutcome::read) {
    throw RunUnwind{UnwindReason::database_error};
  }
}

void write_database(Run& run) {
  // The item statuses written include their bodies' once the index is built.
  if (run.model.item_index().size() != run.model.item_count()) run.model.build_item_index();
  const database::WriteRequest request{run.options.database_out_name, run.options.option_record,
                                       run.options.argument_record};
  database::write_database(run.model, request, run.engine);
}

}  // namespace trg
