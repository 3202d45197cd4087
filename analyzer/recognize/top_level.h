// The statements outside program units, in both forms: unit headers (with the
// type text built from a type prefix, glued INTEGERFUNCTIONF included),
// EXTERNAL and INTRINSIC declarations, and in free form interface blocks and
// modules passed over. Each unit body goes to its form's unit rules. Also the
// fixed form's name pre-pass, which reads the same file first.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "analyzer/recognize/recognizer_context.h"
#include "analyzer/recognize/unit_entry.h"

namespace trg::recognize {

// Collects into file_function_names every name that follows FUNCTION in the
// file, reading it to its end.
void collect_function_names(RecognizerContext& context);

// False when no statement of the fixed-form text `contents` can hold the word
// FUNCTION: no line outside comment lines holds it, nor ends with its start (a
// continuation line might complete it). The pre-pass would then collect nothing.
bool may_define_functions(std::string_view contents);

// Fixed form: the statement text after a type keyword makes the statement a
// FUNCTION header (FUNCTIONF(X), *8FUNCTIONF(X), *(*)FUNCTIONC(S), (KIND=8)FUNCTIONF).
bool is_typed_function_header(std::string_view rest);

// Fixed form: `text` is a header the statement compression glued into one name
// (RECURSIVESUBROUTINEX, PUREINTEGERFUNCTIONF). Its type text and the unit's name
// go to *type_text and *name when given.
bool is_glued_header(std::string_view text, std::string* type_text = nullptr,
                     std::string* name = nullptr);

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
  Next skip_unnamed_block_data();
  Next glued_header();
  Next define_unit(const std::string& type_text);
  Next type_prefix();
  Next derived_type_prefix();
  void note_program(model::Item* item);

  // A main program without PROGRAM statement.
  void note_statement_start();
  std::optional<UnitEntry::Kind> main_program_entry();
  std::string main_program_name() const;
  Next implicit_main(UnitEntry::Kind kind);
  void commit_main_program(const std::string& name);

  RecognizerContext& context_;
  TokenFilter& tokens_;
  std::string type_prefix_;
  unsigned previous_type_ = TOK_ERROR;
  bool previous_end_ = false;  // the previous token was END
  std::string unit_name_;

  // Where the current statement began, or the first statement passed over before
  // it (start_dropped_); noted_statement_ is the current statement's byte.
  StatementStart start_;
  bool start_dropped_ = false;
  std::size_t noted_statement_ = static_cast<std::size_t>(-1);
  bool in_module_ = false;  // fixed form: between a MODULE and its END MODULE
};

}  // namespace trg::recognize
