// Why a record-layer operation failed. Every operation reports success through
// its result and leaves the reason here, so that a console navigator can turn it
// into an exit code and the analyzer can send a failed write down its disk-full path.
#pragma once

#include <string>

namespace trg::dbf {

enum class DbfError {
  none,
  cannot_open,          // the file could not be opened or created; see error_number
  bad_header,           // short, truncated or self-contradicting header or descriptors
  bad_layout,           // a field list that cannot be written (record or header too long)
  wrong_structure,      // the table's fields are not those of the expected layout
  no_such_field,        // no field of that name
  wrong_field_type,     // text asked of an N field, a number of a C field, or another type
  value_does_not_fit,   // a number wider than its field; the field holds asterisks instead
  bad_number,           // an N field that does not hold a number (or one beyond 64 bits)
  record_out_of_range,  // record 0, or beyond the record count
  read_failed,          // a short or failing read; error_number is 0 for a short read
  write_failed,         // a short or failing write (disk full); see error_number
  replace_failed,       // a complete table could not be put in place of its file
  closed,               // the table was already closed
};

struct DbfFailure {
  DbfError error = DbfError::none;
  int error_number = 0;  // errno of the failing system call, when there was one
  // For bad_header: what the header claims against what the file holds, as a
  // phrase ("the header counts 6 records, the file holds 3"); empty otherwise.
  std::string damage;

  bool is_write_failure() const { return error == DbfError::write_failed; }
};

// A short English description of `error`, for diagnostics ("write failed").
const char* dbf_error_name(DbfError error);

}  // namespace trg::dbf
