// The phases of a run between the options and the clean-up, each owned by its
// own file: the database read, the file pass, the report stage and the database
// write. The driver calls them in the run's order.
#pragma once

#include "analyzer/driver/run.h"

namespace trg {

// Step 14 (-g): rebuilds the model from the database tables.
void read_database(Run& run);

// Step 16: list files and file arguments, in order, until a stop request.
void file_pass(Run& run);

// True when the file table holds a source file (scanned, or read from a database).
bool has_source_files(const Run& run);

// Step 19: completes the file table and the include relations, computes the scan
// totals and prints the suite line.
void finish_file_phase(Run& run);

// Step 22: the reports and exports the options ask for; the database write last.
void write_reports(Run& run);

// The last export of step 22 (-G): stores the model in the database tables.
void write_database(Run& run);

// Step 23: the statistical information that ends the main output file.
void write_statistics(Run& run);

}  // namespace trg
