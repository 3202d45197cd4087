// Names of the record layer's failure reasons.
#include "database/dbf_failure.h"

namespace trg::dbf {

// Maps each DbfError to a fixed string literal, so the pointer needs no freeing and stays valid
// for the whole program; every enumerator declared in the header has its own case.
const char* dbf_error_name(DbfError error) {
  switch (error) {
    case DbfError::none:
      return "no error";
    case DbfError::cannot_open:
      return "cannot open";
    case DbfError::bad_header:
      return "bad header";
    case DbfError::bad_layout:
      return "bad field list";
    case DbfError::wrong_structure:
      return "wrong table structure";
    case DbfError::no_such_field:
      return "no such field";
    case DbfError::wrong_field_type:
      return "wrong field type";
    case DbfError::value_does_not_fit:
      return "value does not fit its field";
    case DbfError::bad_number:
      return "field holds no number";
    case DbfError::record_out_of_range:
      return "record out of range";
    case DbfError::read_failed:
      return "read failed";
    case DbfError::write_failed:
      return "write failed";
    case DbfError::replace_failed:
      return "replace failed";
    case DbfError::closed:
      return "table closed";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer; the switch
  // has no default, so an enumerator added without a case also ends here.
  return "unknown error";
}

}  // namespace trg::dbf
