#include "analyzer/recognize/fixed_form_unit.h"

#include <string>

#include "analyzer/recognize/common_statement.h"
#include "analyzer/recognize/skipping.h"
#include "analyzer/recognize/top_level.h"
#include "analyzer/recognize/unit_end.h"
#include "analyzer/recognize/unit_measure.h"
#include "analyzer/run/options.h"

namespace trg::recognize {
namespace {

class FixedFormUnit {
 public:
  FixedFormUnit(RecognizerContext& context, model::Item* item, const UnitEntry& entry)
      : context_(context), tokens_(context.tokens), item_(item), entry_(entry) {}

  Flow analyse();

 private:
  Flow dispatch(bool first);
  bool unit_header_here();
  Flow dummy_arguments();
  Flow declaration(bool character, bool from_current);
  Flow call_statement();
  Flow entry_statement();
  Flow other_token();
  bool statement_function();
  bool declaration_keyword() const;

  RecognizerContext& context_;
  TokenFilter& tokens_;
  model::Item* item_;
  const UnitEntry& entry_;
  UnitMeasure measure_;
  std::string name_;       // a name that may turn out to be a function reference
  bool contains_ = false;  // CONTAINS was met: procedures may follow
  bool continued_declaration_ = false;  // see dispatch()
};

Flow FixedFormUnit::analyse() {
  if (entry_.implicit_main) {
    measure_.begin_at(entry_.start);
  } else {
    measure_.begin(context_);
  }
  const bool after_header = entry_.kind == UnitEntry::Kind::header;
  tokens_.reset_control_count(!after_header);
  context_.start_unit(item_->name);

  if (after_header && !tokens_.next()) return Flow::input_end;
  // The body may begin with the current token: the first statement of a main
  // program without PROGRAM statement, which is no unit header whatever it is.
  bool entry_token = !after_header;
  continued_declaration_ = entry_token && entry_.kind == UnitEntry::Kind::declaration;
  const bool implicit_main = entry_.implicit_main;
  for (bool first = after_header;; first = false) {
    if (is_fixed_unit_end(tokens_)) break;
    if (implicit_main && !entry_token && unit_header_here()) return Flow::unit_header;
    entry_token = false;
    Flow flow = dispatch(first);
    if (flow == Flow::unit_end) break;
    if (flow == Flow::input_end) return Flow::input_end;
    if (!tokens_.next()) return Flow::input_end;
  }
  measure_.mark_end(context_);
  context_.model().store_unit_size(item_, measure_.size(tokens_.control_count()));
  context_.start_unit("");
  return Flow::unit_end;
}

bool FixedFormUnit::declaration_keyword() const {
  return tokens_.type() == TOK_TYPE || tokens_.is("COMMON") || tokens_.is("DIMENSION") ||
         tokens_.is("EQUIVALENCE") || tokens_.is("SAVE");
}

// A main program holds no unit header before CONTAINS: such a header (or a
// MODULE statement) shows that its statements were no main program.
bool FixedFormUnit::unit_header_here() {
  if (!tokens_.starts_statement()) return false;
  const std::string_view rest = tokens_.statement_rest();
  const unsigned type = tokens_.type();
  if (type == TOK_NAME && tokens_.is("CONTAINS") && rest.empty()) contains_ = true;
  if (contains_) return false;
  if (type == TOK_KEYWORD) {
    // FUNCTIONX = 1 assigns: no header holds a '='.
    return (tokens_.is("PROGRAM") || tokens_.is("SUBROUTINE") || tokens_.is("FUNCTION") ||
            tokens_.is("BLOCKDATA")) &&
           rest.find('=') == std::string_view::npos;
  }
  if (type == TOK_TYPE) return is_typed_function_header(rest);
  if (type != TOK_NAME) return false;
  if (is_glued_header(tokens_.text())) return true;
  return rest.empty() && tokens_.starts_with("MODULE") && !tokens_.starts_with("MODULEPROCEDURE");
}

Flow FixedFormUnit::dispatch(bool first) {
  // The body's first token goes on with a declaration whose type was read.
  const bool continued = continued_declaration_;
  continued_declaration_ = false;
  if (!continued) {
    if (tokens_.is("INTERFACE")) {
      return skip_interface_block(context_) ? Flow::more : Flow::input_end;
    }
    if (tokens_.is("MODULE")) {
      return skip_module(context_) == ModuleSkip::input_end ? Flow::input_end : Flow::more;
    }
    // The dummy argument list right after the unit's name.
    if (first && tokens_.text() == "(") return dummy_arguments();
  }
  const bool more = tokens_.statement_has_more();
  if (continued || (more && declaration_keyword())) {
    const bool character = continued ? entry_.character
                                     : tokens_.type() == TOK_TYPE && tokens_.starts_with("CHARACTER");
    return declaration(character, continued);
  }
  if (more && tokens_.is("CALL")) return call_statement();
  if (more && tokens_.is("ENTRY")) return entry_statement();
  if (more && (tokens_.is("EXTERNAL") || tokens_.is("INTRINSIC"))) {
    return declare_external_names(context_, true);
  }
  return other_token();
}

Flow FixedFormUnit::dummy_arguments() {
  while (tokens_.statement_has_more()) {
    if (!tokens_.next_name()) return Flow::input_end;
    if ((tokens_.type() & kNameLike) && !context_.file_function_names.contains(tokens_.text())) {
      context_.unit_locals.append(tokens_.text());
    }
  }
  return Flow::more;
}

// Type statements, COMMON, DIMENSION, EQUIVALENCE and SAVE: every name declared
// is the unit's own; one followed by '(' is an array. CHARACTER names are
// strings, whose substrings look like calls; a length of another type (REAL*8,
// COMPLEX*16) is a kind and makes no arrays, so a function declared COMPLEX*16 F
// is still seen when called. `from_current`: the type was read already, and the
// current token is the statement's next one.
Flow FixedFormUnit::declaration(bool character, bool from_current) {
  CommonStatement common(context_, item_,
                         !from_current && tokens_.is("COMMON") && context_.options.common_blocks);
  if (!from_current) {
    if (!tokens_.statement_has_more()) return Flow::more;
    if (!tokens_.next_name()) return Flow::input_end;
  }
  // One element of the statement per turn; the next one is fetched at the end.
  for (;;) {
    if (is_fixed_unit_end(tokens_)) return Flow::unit_end;
    const std::string_view text = tokens_.text();
    if (!common.slash(text)) {
      const bool name_like = (tokens_.type() & kNameLike) != 0;
      if (name_like) common.name(text);
      if (name_like && !context_.file_function_names.contains(text)) {
        const bool array = character || tokens_.peek_char() == '(';
        context_.unit_locals.append(text);
        if (array) context_.unit_arrays.append(text);
      } else if (text == "(" && !skip_parenthesized(context_)) {
        return Flow::input_end;
      }
    }
    if (!tokens_.statement_has_more()) break;
    if (!tokens_.next_name()) return Flow::input_end;
  }
  common.finish();
  return Flow::more;
}

Flow FixedFormUnit::call_statement() {
  if (!tokens_.next_name()) return Flow::input_end;
  if (is_fixed_unit_end(tokens_)) return Flow::unit_end;
  const unsigned type = tokens_.type();
  if (!(type & kNameLike)) return Flow::more;
  if (type == TOK_BUILTIN && context_.options.ignore_intrinsic) return Flow::more;
  context_.call(tokens_.text(), item_, type == TOK_BUILTIN, tokens_.line());
  return Flow::more;
}

Flow FixedFormUnit::entry_statement() {
  if (!tokens_.next_name()) return Flow::input_end;
  if (is_fixed_unit_end(tokens_)) return Flow::unit_end;
  if (tokens_.type() & kNameLike) {
    context_.model().note_item(tokens_.text(), "ENTRY",
                               model::kStatusDefined | model::kStatusEntry);
  }
  return Flow::more;
}

// Intrinsic references (input/output statements among them) and function
// references: a name that is not an array, directly followed by '(' (and not by a
// substring or section, nor an assignment's target). A name declared as data hides
// the intrinsic of that name.
Flow FixedFormUnit::other_token() {
  const AnalyzerOptions& options = context_.options;
  const unsigned type = tokens_.type();
  if ((type & kNameOrIntrinsic) && tokens_.starts_statement() && statement_function()) {
    return Flow::more;
  }
  if (type == TOK_BUILTIN) {
    if (context_.is_local_data(tokens_.text())) return Flow::more;
    if (!options.ignore_intrinsic && !options.only_calls)
      context_.call(tokens_.text(), item_, true, tokens_.line());
    return Flow::more;
  }
  if (type != TOK_NAME || context_.is_local_data(tokens_.text()) || !tokens_.statement_has_more()) {
    return Flow::more;
  }
  name_.assign(tokens_.text());
  const bool starts = tokens_.starts_statement();
  const unsigned line = tokens_.line();
  if (!tokens_.next()) return Flow::input_end;
  if (is_fixed_unit_end(tokens_)) return Flow::unit_end;
  if (tokens_.text() == "(" && !options.only_calls && !context_.not_a_reference(starts)) {
    context_.call(name_, item_, false, line);
  }
  return Flow::more;
}

// F(X) = ... at the start of a statement, F no declared array: the definition of
// a statement function, a name of the unit's own that is no call. Its
// references are passed over as an array's are.
bool FixedFormUnit::statement_function() {
  const std::string_view name = tokens_.text();
  if (context_.is_local_data(name)) return false;
  const std::string_view rest = tokens_.statement_rest();
  if (rest.empty() || rest.front() != '(') return false;
  unsigned depth = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '(') {
      ++depth;
    } else if (rest[i] == ')' && --depth == 0) {
      if (i + 1 >= rest.size() || rest[i + 1] != '=') return false;
      context_.unit_arrays.append(name);
      return true;
    }
  }
  return false;
}

}  // namespace

Flow analyse_unit_fixed(RecognizerContext& context, model::Item* item, const UnitEntry& entry) {
  return FixedFormUnit(context, item, entry).analyse();
}

}  // namespace trg::recognize
