// The statements outside program units, in both forms: unit headers (with the
// type text built from a type prefix, glued INTEGERFUNCTIONF included),
// EXTERNAL and INTRINSIC declarations, and in free form interface blocks and
// modules passed over. Each unit body goes to its form's unit rules. Also the
// fixed form's name pre-pass, which reads the same file first.
#pragma once

#include <string>
#include <string_view>

#include "analyzer/recognize/recognizer_context.h"

namespace trg::recognize {

// Collects into file_function_names every name that follows FUNCTION in the
// file, reading it to its end.
void collect_function_names(RecognizerContext& context);

// False when no statement of the fixed-form text `contents` can hold the word
// FUNCTION: no line outside comment lines holds it, nor ends with its start (a
// continuation line might complete it). The pre-pass would then collect nothing.
bool may_define_functions(std::string_view contents);

// Declares the names of an EXTERNAL or INTRINSIC statement (the current token) up
// to its end: EXTERNAL names with P (and I for intrinsic tokens), INTRINSIC names
// with P and I; with -NOINTR intrinsics are passed over. `in_unit`: the names
// are the unit's externals, and (fixed form) an END in the list ends the unit.
Flow declare_external_names(RecognizerContext& context, bool in_unit);

class TopLevel {
 public:
  explicit TopLevel(RecognizerContext& context) : context_(context), tokens_(context.tokens) {}

  // Reads the file to its end.
  void run();

 private:
  // What to do after a rule: type-prefix handling and the next token (step), or
  // look at the current token again (examine), or stop at the end of the input.
  enum class Next { step, examine, stop };

  Next dispatch();
  Next unit_header(std::string_view keyword);
  Next glued_header();
  Next define_unit(const std::string& type_text);
  Next type_prefix();
  void note_program(model::Item* item);

  RecognizerContext& context_;
  TokenFilter& tokens_;
  std::string type_prefix_;
  unsigned previous_type_ = TOK_ERROR;
  bool previous_end_ = false;  // the previous token was END
  std::string unit_name_;
};

}  // namespace trg::recognize
