// The constructs the recognizer passes over as a whole: the rest of a unit that
// is defined a second time, interface blocks, modules (their units are not
// recorded) and parenthesized lists. Each returns false when the input ended.
#pragma once

#include <string>
#include <string_view>

#include "analyzer/recognize/recognizer_context.h"

namespace trg::recognize {

// Fixed form: up to the unit's END.
bool skip_to_end(RecognizerContext& context);

// Free form: up to the END of the unit named `unit_name`: END with its name, or
// the END that closes it after those of the procedures it contains.
bool skip_to_unit_end(RecognizerContext& context, std::string_view unit_name);

// From INTERFACE up to END INTERFACE.
bool skip_interface_block(RecognizerContext& context);

enum class ModuleSkip {
  skipped,       // the current token ends the module
  not_a_module,  // MODULE PROCEDURE or MODULE SUBROUTINE: examine the current token
  input_end,
};
// From MODULE up to END MODULE (with or without the module's name), or a bare END
// outside the module's procedures.
ModuleSkip skip_module(RecognizerContext& context);

// From the current "(" to its matching ")", never beyond the statement. With
// `text`, the tokens read (the parentheses included) are appended to it.
bool skip_parenthesized(RecognizerContext& context, std::string* text = nullptr);

}  // namespace trg::recognize
