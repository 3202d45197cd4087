// Opening one of the six tables of a database by its base name: the entry that
// the writer, the reader and the navigators use, and the only one that reports
// (through a DbfMessageSink) why a table could not be had.
#pragma once

#include <memory>
#include <string_view>

#include "database/dbf_failure.h"
#include "database/dbf_table.h"
#include "database/message_sink.h"
#include "database/table_layouts.h"

namespace trg::dbf {

// Creates the table `kind` under `base_name` ("" for none) with the given layout,
// empty and dated today (UTC, or SOURCE_DATE_EPOCH when set), and opens it. The
// table replaces the file of that name only when it is closed (see
// DbfTable::create_replacement): readers see the old table until then. Reports
// "error: cannot create database file %s\n" and returns nullptr on failure;
// *failure tells why (write_failed for a full disk).
std::unique_ptr<DbfTable> create_database_table(TableKind kind, NumberWidths widths,
                                                std::string_view base_name, DbfMessageSink& sink,
                                                DbfFailure* failure = nullptr);

// Opens the existing table `kind` under `base_name` and checks that it has the
// standard or the widened layout (*widths says which). Reports "error: cannot
// open database file %s\n" ("error: database file %s is not a regular file\n"
// for a FIFO or a device; for a header that lies about the file "error: %s is
// damaged: <the damage>\n") or "error: internal structure database file %s
// incorrect\n", and returns nullptr on failure. A name that does not exist as
// written is looked up ignoring case.
std::unique_ptr<DbfTable> open_database_table(TableKind kind, std::string_view base_name,
                                              DbfMessageSink& sink, NumberWidths* widths = nullptr,
                                              DbfFailure* failure = nullptr);

// The current date for a new table: UTC, or SOURCE_DATE_EPOCH when it is set.
DbfDate table_date_now();

}  // namespace trg::dbf
