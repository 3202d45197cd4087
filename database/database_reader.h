// The database reader (-g): rebuilds the program model from the six tables instead
// of scanning sources, checks whether the sources changed since the database was
// written, and with -touch brings the stored file information up to date. After a
// successful read every report works on the model as on an analysed one.
#pragma once

#include <string_view>

#include "analyzer/model/model.h"
#include "analyzer/run/engine.h"

namespace trg::database {

struct ReadRequest {
  std::string_view base_name;  // as -g gave it ("KMB" by default)
  bool touch = false;          // -touch
};

enum class ReadOutcome {
  read,            // the model holds the database
  opening_failed,  // a table is missing or has another structure
  reading_failed,  // a record cannot be read or refers to a record that does not exist
  locked,          // another run held the database's lock for the whole wait
};

// Reads the tables under `request.base_name` into `model`, which may already hold
// names (the pseudo item, -D aliases): a record whose name exists updates that
// item instead of making a second one. The tables are opened under the database's
// shared lock, so that all six are of one write (a writer replaces them whole);
// -touch holds the exclusive lock to its end, when it replaces the file table
// whole. A lock file that cannot be made (a read-only directory) is read without. On
// failure reports "error opening database - execution stopped\n", "error reading
// database - ...\n" or "database %s is locked by another run\n" on the screen and
// returns the outcome; the caller ends the run, and the model keeps what was read.
// The pump may end the run between two records; a failing write of -touch ends it
// through the disk-full path of `engine`.
ReadOutcome read_database(model::Model& model, const ReadRequest& request, Engine& engine);

}  // namespace trg::database
