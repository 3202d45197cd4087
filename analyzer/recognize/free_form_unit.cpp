#include "analyzer/recognize/free_form_unit.h"

#include <cctype>
#include <string>
#include <string_view>

#include "analyzer/recognize/common_statement.h"
#include "analyzer/recognize/skipping.h"
#include "analyzer/recognize/top_level.h"
#include "analyzer/recognize/unit_end.h"
#include "analyzer/recognize/unit_measure.h"
#include "analyzer/run/options.h"
#include "analyzer/source/parenthesized.h"
#include "platform/ignore_case.h"

namespace trg::recognize {
namespace {

// Words that may stand before SUBROUTINE, FUNCTION or a type in a header.
bool is_prefix_word(const TokenFilter& tokens) {
  return tokens.is("RECURSIVE") || tokens.is("PURE") || tokens.is("ELEMENTAL") ||
         tokens.is("IMPURE") || tokens.is("NON_RECURSIVE") || tokens.is("MODULE");
}

// The source text after a type keyword begins a FUNCTION header: an optional
// kind or length, DOUBLE's second word, prefix words, then FUNCTION.
bool typed_function_ahead(std::string_view text) {
  std::size_t p = 0;
  auto blanks = [&] {
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
  };
  auto parenthesized = [&] {
    source::ParenthesisRules rules;
    rules.free_form = true;
    const source::Parenthesized list = source::scan_parenthesized(text.substr(p + 1), rules);
    if (!list.closed) return false;
    p += 1 + list.end;
    return true;
  };
  blanks();
  if (p < text.size() && text[p] == '(') {
    if (!parenthesized()) return false;
  } else if (p < text.size() && text[p] == '*') {
    ++p;
    blanks();
    if (p < text.size() && text[p] == '(') {
      if (!parenthesized()) return false;
    } else {
      while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
    }
  }
  for (;;) {
    blanks();
    std::size_t end = p;
    while (end < text.size() &&
           (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) {
      ++end;
    }
    const std::string_view word = text.substr(p, end - p);
    if (equal_ignoring_case(word, "FUNCTION")) return true;
    if (word.empty() ||
        !(equal_ignoring_case(word, "PRECISION") || equal_ignoring_case(word, "COMPLEX") ||
          equal_ignoring_case(word, "RECURSIVE") || equal_ignoring_case(word, "PURE") ||
          equal_ignoring_case(word, "ELEMENTAL") || equal_ignoring_case(word, "IMPURE") ||
          equal_ignoring_case(word, "NON_RECURSIVE"))) {
      return false;
    }
    p = end;
  }
}

class FreeFormUnit {
 public:
  FreeFormUnit(RecognizerContext& context, model::Item* item, const UnitEntry& entry)
      : context_(context), tokens_(context.tokens), item_(item), entry_(entry) {}

  Flow analyse();

 private:
  // After a rule: fetch the next token, look at the current one again, the unit
  // ended, or the input did; or a unit header ends an implicit main program.
  enum class Step { next, again, end, input_end, unit_header };

  Step examine(bool first, bool prefix_ok);
  bool unit_header_here();
  Step end_statement();
  Step dummy_arguments();
  Step rest_of_header();
  Step inner_header();
  bool declaration_start();
  Step declaration(bool character, bool from_current);
  Step skip_initializer();
  Step call_statement();
  Step entry_statement();
  Step function_reference();
  static Step from(Flow flow) { return flow == Flow::input_end ? Step::input_end : Step::next; }

  RecognizerContext& context_;
  TokenFilter& tokens_;
  model::Item* item_;
  const UnitEntry& entry_;
  UnitMeasure measure_;
  std::string name_;
  unsigned open_ = 1;             // the unit and the procedures it contains not yet closed
  bool after_prefix_ = false;     // the previous token was a header prefix word
  bool after_percent_ = false;    // ... was '%': a component, not a function
  bool after_type_word_ = false;  // ... was TYPE or CLASS (TYPE IS, CLASS DEFAULT)
  bool contains_ = false;         // CONTAINS was met: procedures may follow
};

Flow FreeFormUnit::analyse() {
  if (entry_.implicit_main) {
    measure_.begin_at(entry_.start);
  } else {
    measure_.begin(context_);
  }
  const bool after_header = entry_.kind == UnitEntry::Kind::header;
  tokens_.reset_control_count(!after_header);
  context_.start_unit(item_->name);

  if (after_header && !tokens_.next()) return Flow::input_end;
  bool entry_token = !after_header;  // the body begins with the current token
  for (bool first = after_header;; first = false) {
    const bool prefix_ok = tokens_.starts_statement() || after_prefix_;
    const bool prefix = prefix_ok && is_prefix_word(tokens_);
    const bool percent = tokens_.text() == "%";
    const bool type_word = tokens_.is("TYPE") || tokens_.is("CLASS");
    Step step;
    if (entry_token && entry_.kind == UnitEntry::Kind::declaration) {
      step = declaration(entry_.character, true);
    } else if (entry_.implicit_main && !entry_token && unit_header_here()) {
      step = Step::unit_header;
    } else {
      step = examine(first, prefix_ok);
    }
    entry_token = false;
    after_prefix_ = prefix;
    after_percent_ = percent;
    after_type_word_ = type_word;
    if (step == Step::end) break;
    if (step == Step::input_end) return Flow::input_end;
    if (step == Step::unit_header) return Flow::unit_header;
    if (step == Step::again) continue;
    if (!tokens_.next()) return Flow::input_end;
  }
  context_.model().store_unit_size(item_, measure_.size(tokens_.control_count()));
  context_.start_unit("");
  return Flow::unit_end;
}

// A main program holds no unit header before CONTAINS: such a header (or a
// MODULE statement) shows that its statements were no main program.
bool FreeFormUnit::unit_header_here() {
  if (!tokens_.starts_statement()) return false;
  if (tokens_.is("CONTAINS")) contains_ = true;
  if (contains_) return false;
  if (tokens_.type() == TOK_TYPE) return typed_function_ahead(tokens_.text_after());
  return tokens_.is("PROGRAM") || tokens_.is("SUBROUTINE") || tokens_.is("FUNCTION") ||
         (is_prefix_word(tokens_) && !tokens_.is("MODULE")) ||
         (tokens_.is("MODULE") && tokens_.statement_has_more());
}

FreeFormUnit::Step FreeFormUnit::examine(bool first, bool prefix_ok) {
  const AnalyzerOptions& options = context_.options;
  if (opens_free_end(tokens_)) return end_statement();
  if (first && tokens_.text() == "(") return dummy_arguments();
  if (tokens_.is("SUBROUTINE") || tokens_.is("FUNCTION")) return inner_header();
  if (prefix_ok && declaration_start()) return declaration(tokens_.starts_with("CHARACTER"), false);
  if (tokens_.is("CALL")) return call_statement();
  if (tokens_.is("ENTRY")) return entry_statement();
  if (prefix_ok && (tokens_.is("EXTERNAL") || tokens_.is("INTRINSIC")) &&
      tokens_.statement_has_more()) {
    return from(declare_external_names(context_, true));
  }
  const unsigned type = tokens_.type();
  if (type == TOK_BUILTIN) {
    if (context_.is_local_data(tokens_.text())) return Step::next;
    if (!options.ignore_intrinsic && !options.only_calls)
      context_.call(tokens_.text(), item_, true, tokens_.line());
    return Step::next;
  }
  if (tokens_.is("INTERFACE")) return skip_interface_block(context_) ? Step::next : Step::input_end;
  if (tokens_.is("MODULE")) {
    switch (skip_module(context_)) {
      case ModuleSkip::skipped:
        return Step::next;
      case ModuleSkip::not_a_module:
        return Step::again;
      case ModuleSkip::input_end:
        return Step::input_end;
    }
  }
  if (type == TOK_NAME && !after_percent_ && !after_type_word_ &&
      !context_.is_local_data(tokens_.text())) {
    return function_reference();
  }
  return Step::next;
}

// END alone closes the innermost open procedure, as does END SUBROUTINE or END
// FUNCTION with or without a name; the unit's own name closes the unit. Other
// END statements (END IF, END DO) are passed over.
FreeFormUnit::Step FreeFormUnit::end_statement() {
  measure_.mark_end(context_);
  EndStatement end;
  const bool more = read_free_end(tokens_, &end);
  if (end.is_end && is_procedure_end_word(end.word)) {
    if (!end.word.empty() && end.name == item_->name) return Step::end;
    if (--open_ == 0) return Step::end;
  }
  return more ? Step::next : Step::input_end;
}

// From the '(' after a procedure's name to its matching ')'.
FreeFormUnit::Step FreeFormUnit::dummy_arguments() {
  unsigned depth = 1;
  while (depth > 0) {
    if (!tokens_.next_name()) return Step::input_end;
    if (tokens_.ends_statement()) return Step::next;
    const std::string_view text = tokens_.text();
    if (text == "(") {
      ++depth;
    } else if (text == ")") {
      --depth;
    } else if ((tokens_.type() & kNameLike) && !context_.file_function_names.contains(text)) {
      context_.unit_locals.append(text);
    }
  }
  return rest_of_header();
}

// RESULT(R) and BIND(C) after the argument list are no calls.
FreeFormUnit::Step FreeFormUnit::rest_of_header() {
  while (!tokens_.ends_statement()) {
    if (!tokens_.next()) return Step::input_end;
  }
  return Step::next;
}

// A procedure contained in the unit: it stays part of the unit until its END.
FreeFormUnit::Step FreeFormUnit::inner_header() {
  ++open_;
  if (!tokens_.next_name()) return Step::input_end;
  if (tokens_.ends_statement()) return Step::next;
  if (!tokens_.next()) return Step::input_end;
  if (tokens_.text() == "(") return dummy_arguments();
  return rest_of_header();
}

bool FreeFormUnit::declaration_start() {
  if (tokens_.type() == TOK_TYPE) return true;
  if (tokens_.is("TYPE")) return tokens_.peek_char() == '(';  // TYPE(POINT) :: P
  return (tokens_.is("COMMON") || tokens_.is("DIMENSION") || tokens_.is("EQUIVALENCE") ||
          tokens_.is("SAVE")) &&
         tokens_.statement_has_more();
}

// Every name declared is the unit's own; arrays are those followed by '(' or
// declared with a DIMENSION attribute; CHARACTER names are strings, kept with the
// arrays (a substring is no call). A type before FUNCTION is a header of a
// contained procedure (in a main program without PROGRAM statement, before
// CONTAINS, it shows that there is none). `from_current`: the type was read
// already, and the current token is the statement's next one.
FreeFormUnit::Step FreeFormUnit::declaration(bool character, bool from_current) {
  CommonStatement common(context_, item_,
                         !from_current && tokens_.is("COMMON") && context_.options.common_blocks);
  bool dimension = false;
  bool take_current = from_current;
  for (;;) {
    if (!take_current && !tokens_.next_name()) return Step::input_end;
    take_current = false;
    if (tokens_.ends_statement()) break;
    const std::string_view text = tokens_.text();
    if (tokens_.is("FUNCTION") || tokens_.is("SUBROUTINE")) {
      return entry_.implicit_main && !contains_ ? Step::unit_header : Step::again;
    }
    if (common.slash(text)) continue;
    const bool name_like = (tokens_.type() & kNameLike) != 0;
    if (name_like) common.name(text);
    if (name_like && tokens_.is("DIMENSION") && tokens_.peek_char() == '(') {
      dimension = true;
      continue;
    }
    if (name_like && !context_.file_function_names.contains(text)) {
      const bool array = dimension || character || tokens_.peek_char() == '(';
      context_.unit_locals.append(text);
      if (array) context_.unit_arrays.append(text);
      continue;
    }
    if (text == "=" || text == "=>") {
      Step step = skip_initializer();
      if (step == Step::input_end) return step;
      if (tokens_.ends_statement()) break;
      continue;
    }
    if (text == "(") {
      if (!skip_parenthesized(context_)) return Step::input_end;
      if (tokens_.ends_statement()) break;
    }
  }
  common.finish();
  return Step::next;
}

// An initial value declares nothing: up to the next ',' outside parentheses.
FreeFormUnit::Step FreeFormUnit::skip_initializer() {
  unsigned depth = 0;
  for (;;) {
    if (!tokens_.next_name()) return Step::input_end;
    if (tokens_.ends_statement()) return Step::next;
    const std::string_view text = tokens_.text();
    if (text == "(" || text == "[") {
      ++depth;
    } else if ((text == ")" || text == "]") && depth > 0) {
      --depth;
    } else if (text == "," && depth == 0) {
      return Step::next;
    }
  }
}

FreeFormUnit::Step FreeFormUnit::call_statement() {
  if (!tokens_.next()) return Step::input_end;
  const unsigned type = tokens_.type();
  if (tokens_.ends_statement() || !(type & kNameLike)) return Step::next;
  if (type == TOK_BUILTIN && context_.options.ignore_intrinsic) return Step::next;
  context_.call(tokens_.text(), item_, type == TOK_BUILTIN, tokens_.line());
  return Step::next;
}

FreeFormUnit::Step FreeFormUnit::entry_statement() {
  if (!tokens_.next()) return Step::input_end;
  if (!tokens_.ends_statement() && (tokens_.type() & kNameLike)) {
    context_.model().note_item(tokens_.text(), "ENTRY",
                               model::kStatusDefined | model::kStatusEntry);
  }
  return Step::next;
}

// A name directly followed by '(' is a function reference, unless the parentheses
// make it a substring, an array section or an assignment's target; whatever else
// follows is looked at on its own (PURE SUBROUTINE, ABSTRACT INTERFACE, X = ...).
FreeFormUnit::Step FreeFormUnit::function_reference() {
  name_.assign(tokens_.text());
  const bool starts = tokens_.starts_statement();
  const unsigned line = tokens_.line();
  if (!tokens_.next()) return Step::input_end;
  if (tokens_.text() != "(") return Step::again;
  if (!context_.options.only_calls && !context_.not_a_reference(starts)) {
    context_.call(name_, item_, false, line);
  }
  return Step::next;
}

}  // namespace

Flow analyse_unit_free(RecognizerContext& context, model::Item* item, const UnitEntry& entry) {
  return FreeFormUnit(context, item, entry).analyse();
}

}  // namespace trg::recognize
