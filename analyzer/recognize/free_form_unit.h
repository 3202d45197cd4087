// The body of one free-form (Fortran 90) program unit. As the fixed form's, with
// statements ending at the line end (or ';'), the declarations of Fortran 90
// (attributes, '::', DIMENSION(...)), procedures contained in the unit kept in
// it (their calls are the unit's), and the END that closes the unit found by
// counting the procedure headers met against the END statements.
#pragma once

#include "analyzer/recognize/recognizer_context.h"
#include "analyzer/recognize/unit_entry.h"

namespace trg::recognize {

// Returns Flow::unit_end after the unit's END, Flow::input_end when the input
// ended first (the body then keeps no counters), and for an implicit main program
// Flow::unit_header (see UnitEntry).
Flow analyse_unit_free(RecognizerContext& context, model::Item* item, const UnitEntry& entry = {});

}  // namespace trg::recognize
