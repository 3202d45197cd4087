// The database writer (-G): stores the finished program model in the six tables
// and the two text files, so that a later run can read the model back (-g) and the
// navigators can query it. Every ID_ field holds a record number that exists.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "analyzer/model/model.h"
#include "analyzer/run/engine.h"

namespace trg::database {

struct WriteRequest {
  std::string_view base_name;              // as -G gave it ("KMB" by default)
  std::span<const std::string> options;    // the run's options, each without its '-'
  std::span<const std::string> arguments;  // the run's file arguments
};

// Writes `model`, whose item index must have been built (an item's status then
// includes its body's). Numbers the model's type texts, files, items and bodies on
// the way. When a number does not fit the standard widths, every table is written
// in the widened layout and a note says so on the screen. The tables and text
// files are written under temporary names and put in place together at the end,
// under the database's exclusive lock (waited for as dbf::DatabaseLock says).
// Returns false when the database was not (wholly) written: a number fits no
// layout, another run held the lock ("database %s is locked by another run\n"),
// a table could not be created ("error opening database\n"), or a table could
// not be put in place. A failing write ends the run through the disk-full path
// of `engine`; an abort request (the pump) ends it between two records; either
// way the old database stays.
bool write_database(model::Model& model, const WriteRequest& request, Engine& engine);

}  // namespace trg::database
