// What every recognizer rule works with while one file is read: the token
// filter over the scanner, the model it records into, the options, and the name
// sets of the file and of the current unit. Names are kept whole, however long.
#pragma once

#include <string>
#include <string_view>

#include "analyzer/model/current_position.h"
#include "analyzer/model/model.h"
#include "analyzer/model/model_change_log.h"
#include "analyzer/model/name_list.h"
#include "analyzer/recognize/token_filter.h"

namespace trg {
class Messages;
struct AnalyzerOptions;
}  // namespace trg

namespace trg::source {
class Scanner;
}

namespace trg::recognize {

// How a rule left the token stream: go on with the next token, the unit's END
// was met, or the input ended; or, in a main program without PROGRAM statement,
// a unit header stands at the current token (so that was no main program).
enum class Flow { more, unit_end, input_end, unit_header };

struct RecognizerContext {
  RecognizerContext(source::Scanner& scanner_in, model::Model& model_in,
                    const AnalyzerOptions& options_in, Messages& messages_in,
                    const model::CurrentPosition& position_in)
      : scanner(scanner_in),
        run_model(model_in),
        options(options_in),
        messages(messages_in),
        position(position_in),
        tokens(scanner_in),
        aside_model(messages_in, &position_in) {
    tokens.set_position(&position_in);
    aside_model.set_recorder(&aside_log);
  }
  RecognizerContext(const RecognizerContext&) = delete;
  RecognizerContext& operator=(const RecognizerContext&) = delete;

  // The model the rules record into: the run's, or the model aside while a main
  // program without PROGRAM statement is read.
  model::Model& model() { return *target_model; }

  bool free_form() const { return tokens.free_form(); }
  // Whether the statement of the current token may hold further tokens: fixed
  // form, the statement text goes on; free form, the current token does not end
  // the statement (the next fetch may still find its end).
  bool in_statement();
  // A declared name of the unit that is no function: an array, a character
  // string (NAME(1:3) is a substring), a statement function; not when the unit
  // declares it EXTERNAL.
  bool is_local_data(std::string_view name) const {
    return unit_arrays.contains(name) && !unit_externals.contains(name);
  }
  // The current token is the '(' after a name that may be a function reference.
  // True when the parentheses show it is none: a ':' at their top level (a
  // substring or an array section), or, when the name began its statement, '=',
  // '%' or '(' after them (the target of an assignment).
  bool not_a_reference(bool name_starts_statement);
  // Empties the unit's name sets and enters the unit's own name.
  void start_unit(std::string_view unit_name);
  // add_call of `callee` from `caller`, whose name stands on `line`, marking the
  // callee intrinsic when asked.
  void call(std::string_view callee, model::Item* caller, bool intrinsic, unsigned line);

  source::Scanner& scanner;
  model::Model& run_model;
  model::Model* target_model = &run_model;
  const AnalyzerOptions& options;
  Messages& messages;
  const model::CurrentPosition& position;
  TokenFilter tokens;

  // Names that follow FUNCTION anywhere in the file (fixed form's pre-pass).
  model::NameList file_function_names;
  // The unit's own name, dummy arguments and declared names; the fixed-form
  // scanner never splits them into keywords.
  model::NameList unit_locals;
  // Declared names that are arrays (or character strings): NAME( is no call.
  model::NameList unit_arrays;
  // Names the unit declares EXTERNAL or INTRINSIC.
  model::NameList unit_externals;
  // The file named by the user that is being read; it counts the units.
  model::SourceFile* top_file = nullptr;

  // Where a main program without PROGRAM statement is read to its END, and the
  // changes made there, for the run's model.
  model::Model aside_model;
  model::ModelChangeLog aside_log;
};

}  // namespace trg::recognize
