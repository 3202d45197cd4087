// The database-level open and create, with their three messages.
#include "database/database_table.h"

#include <string>
#include <utility>

#include "database/database_file_name.h"
#include "database/table_damage.h"
#include "platform/environment.h"
#include "platform/file_system.h"

namespace trg::dbf {

namespace {

// Joins the three parts into one string before reporting, so the sink gets each message whole,
// e.g. "error: cannot create database file " + "missing/KMBFS.DBF" + "\n".
void report(DbfMessageSink& sink, const char* before, const std::string& name, const char* after) {
  std::string text = before;
  text += name;
  text += after;
  sink.report(text);
}

}  // namespace

// Only the year, month and day of the UTC breakdown go into the date; the time of day is dropped.
DbfDate table_date_now() {
  const platform::BrokenDownTime now = platform::utc_time(platform::reproducible_now());
  return DbfDate{now.year, now.month, now.day};
}

std::unique_ptr<DbfTable> create_database_table(TableKind kind, NumberWidths widths,
                                                std::string_view base_name, DbfMessageSink& sink,
                                                DbfFailure* failure) {
  // The layout for `kind` and `widths` gives both the file name suffix and the field list, so the
  // name and the fields always belong to the same table.
  const TableLayout layout = table_layout(kind, widths);
  const std::string name = database_file_name(base_name, layout.names);
  std::unique_ptr<DbfTable> table =
      DbfTable::create_replacement(name, layout.fields, table_date_now(), failure);
  // The message names the full file name built from the base, not the base itself.
  if (table == nullptr) report(sink, "error: cannot create database file ", name, "\n");
  return table;
}

std::unique_ptr<DbfTable> open_database_table(TableKind kind, std::string_view base_name,
                                              DbfMessageSink& sink, NumberWidths* widths,
                                              DbfFailure* failure) {
  // Only the names of this layout are used here, to build the file name; the widths come from
  // matching_widths once the file is open.
  const TableLayout layout = table_layout(kind);
  const std::string name = database_file_name(base_name, layout.names);
  // A local failure, so the error can be told apart even when the caller passes no `failure`.
  DbfFailure opening;
  std::unique_ptr<DbfTable> table = DbfTable::open(platform::resolve_case(name), &opening);
  if (table == nullptr) {
    // Order of the checks: a damaged header first, then a file that is not regular (by error
    // number), and any other failure gets the generic message.
    if (opening.error == DbfError::bad_header) {
      sink.report(damaged_table_message(name, opening.damage));
    } else if (opening.error_number == platform::not_regular_file_error()) {
      report(sink, "error: database file ", name, " is not a regular file\n");
    } else {
      report(sink, "error: cannot open database file ", name, "\n");
    }
    if (failure != nullptr) *failure = std::move(opening);
    return nullptr;
  }
  const std::optional<NumberWidths> found = matching_widths(*table, kind);
  if (!found) {
    report(sink, "error: internal structure database file ", name, " incorrect\n");
    // The file itself opened, so this failure has error number 0 and no damage.
    if (failure != nullptr) *failure = DbfFailure{DbfError::wrong_structure, 0, {}};
    return nullptr;
  }
  // `*widths` is written only on success; after a failure the caller's value is left as it was.
  if (widths != nullptr) *widths = *found;
  return table;
}

}  // namespace trg::dbf
