// The body of one fixed-form (FORTRAN 77) program unit, from the token after its
// name to its END: dummy arguments and declarations fill the unit's name sets,
// CALL statements, function and intrinsic references and COMMON blocks (with
// -COMMON) become calls, ENTRY names are defined, and the unit's size counters
// and control statements are stored in its body at END.
#pragma once

#include "analyzer/recognize/recognizer_context.h"
#include "analyzer/recognize/unit_entry.h"

namespace trg::recognize {

// Returns Flow::unit_end after the unit's END, Flow::input_end when the input
// ended first (the body then keeps no counters), and for an implicit main program
// Flow::unit_header (see UnitEntry).
Flow analyse_unit_fixed(RecognizerContext& context, model::Item* item, const UnitEntry& entry = {});

}  // namespace trg::recognize
