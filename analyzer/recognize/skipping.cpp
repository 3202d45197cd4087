/*
 * Passes over source constructs token by token through the context's token filter, recording
 * nothing: the rest of a unit, interface blocks, modules and parenthesized lists. The free-form
 * skippers read each END statement with read_free_end and count the procedures still open, so that
 * the END of a contained procedure does not close the construct. INTERFACE blocks go to
 * skip_interface_block and MODULE to skip_module.
 */
#include "analyzer/recognize/skipping.h"

#include "analyzer/recognize/unit_end.h"

namespace trg::recognize {

bool skip_to_end(RecognizerContext& context) {
  TokenFilter& tokens = context.tokens;
  for (;;) {
    if (!tokens.next()) return false;
    if (is_fixed_unit_end(tokens)) return true;
  }
}

bool skip_to_unit_end(RecognizerContext& context, std::string_view unit_name) {
  TokenFilter& tokens = context.tokens;
  // Example: SUBROUTINE A holding FUNCTION F brings open to 2; END FUNCTION takes it to 1, and the
  // bare END after it takes it to 0 and returns. An END that names the unit returns at any depth.
  unsigned open = 1;  // the unit and the procedures it contains
  if (!tokens.next()) return false;
  for (;;) {
    if (opens_free_end(tokens)) {
      EndStatement end;
      bool more = read_free_end(tokens, &end);
      if (end.is_end && is_procedure_end_word(end.word)) {
        if (!end.word.empty() && end.name == unit_name) return true;
        if (--open == 0) return true;
      }
      if (!more) return false;
    } else if (tokens.is("INTERFACE")) {
      if (!skip_interface_block(context)) return false;
    } else if (tokens.is("MODULE")) {
      ModuleSkip skip = skip_module(context);
      if (skip == ModuleSkip::input_end) return false;
      // The current token (PROCEDURE, SUBROUTINE or FUNCTION) is examined without fetching
      // another, so MODULE SUBROUTINE still opens a procedure.
      if (skip == ModuleSkip::not_a_module) continue;
    } else if (tokens.is("SUBROUTINE") || tokens.is("FUNCTION")) {
      ++open;
    }
    if (!tokens.next()) return false;
  }
}

bool skip_interface_block(RecognizerContext& context) {
  TokenFilter& tokens = context.tokens;
  for (;;) {
    if (!tokens.next()) return false;
    if (context.free_form()) {
      if (!opens_free_end(tokens)) continue;
      EndStatement end;
      bool more = read_free_end(tokens, &end);
      if (end.is_end && end.word == "INTERFACE") return true;
      if (!more) return false;
    } else if (is_fixed_end_of(tokens, "INTERFACE")) {
      return true;
    }
  }
}

ModuleSkip skip_module(RecognizerContext& context) {
  TokenFilter& tokens = context.tokens;
  // Read with keywords off so that the module's name is not split into keywords.
  if (!tokens.next_name()) return ModuleSkip::input_end;
  if (tokens.is("PROCEDURE") || tokens.is("SUBROUTINE") || tokens.is("FUNCTION")) {
    return ModuleSkip::not_a_module;
  }
  const std::string name(tokens.ends_statement() ? std::string_view() : tokens.text());
  unsigned open = 0;  // procedures of the module not yet closed
  for (;;) {
    if (!tokens.next()) return ModuleSkip::input_end;
    if (!context.free_form()) {
      if (is_fixed_end_of(tokens, "MODULE")) return ModuleSkip::skipped;
      continue;
    }
    if (opens_free_end(tokens)) {
      EndStatement end;
      bool more = read_free_end(tokens, &end);
      if (end.is_end) {
        if (end.word == "MODULE" && (end.name.empty() || end.name == name)) {
          return ModuleSkip::skipped;
        }
        if (is_procedure_end_word(end.word)) {
          // A bare END outside the module's procedures closes the module itself.
          if (open == 0 && end.word.empty()) return ModuleSkip::skipped;
          if (open > 0) --open;
        }
      }
      if (!more) return ModuleSkip::input_end;
    } else if (tokens.is("INTERFACE")) {
      if (!skip_interface_block(context)) return ModuleSkip::input_end;
    } else if (tokens.is("SUBROUTINE") || tokens.is("FUNCTION")) {
      ++open;
    }
  }
}

bool skip_parenthesized(RecognizerContext& context, std::string* text) {
  TokenFilter& tokens = context.tokens;
  if (text != nullptr) text->append(tokens.text());
  // Starts at 1 for the current '('; for example, (A(1),B) goes 1, 2, 1, 0.
  unsigned depth = 1;
  while (depth > 0) {
    // Running out of statement before the matching ')' still returns true; only the end of the
    // input yields false.
    if (!context.free_form() && !tokens.statement_has_more()) return true;
    if (!tokens.next_name()) return false;
    if (context.free_form() && tokens.ends_statement()) return true;
    if (text != nullptr) text->append(tokens.text());
    if (tokens.text() == "(") {
      ++depth;
    } else if (tokens.text() == ")") {
      --depth;
    }
  }
  return true;
}

}  // namespace trg::recognize
