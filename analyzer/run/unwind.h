// The one way a run ends early: every fatal path throws RunUnwind, and only the
// analyzer's entry (and the navigator library's boundary) catches it.
#pragma once

namespace trg {

enum class UnwindReason {
  illegal_option,
  help_requested,
  out_of_memory,
  disk_full,
  abort_requested,
  database_error,  // the database to read is missing or damaged
};

struct RunUnwind {
  UnwindReason reason;
};

// Thrown inside a run to end it early in order (result 0, but trg exits 2): a
// problem the user must fix, such as "nothing to do!", colliding output names, an
// output file that cannot be opened, a work directory that cannot be entered.
struct EndRunEarly {};

}  // namespace trg
