#include "analyzer/recognize/top_level.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "analyzer/recognize/fixed_form_unit.h"
#include "analyzer/recognize/free_form_unit.h"
#include "analyzer/recognize/skipping.h"
#include "analyzer/recognize/unit_end.h"
#include "analyzer/recognize/unit_measure.h"
#include "analyzer/run/messages.h"
#include "analyzer/run/options.h"
#include "analyzer/source/keyword_tables.h"
#include "analyzer/source/parenthesized.h"
#include "analyzer/source/scanner.h"
#include "platform/ignore_case.h"

namespace trg::recognize {

namespace {

// The eight bytes at `p` spell FUNCTION in any mix of cases. Every byte of the
// word is a letter, and a byte with bit 0x20 set equals a lower-case letter only
// when it was that letter in either case: one load and one compare.
bool function_word_at(const char* p) {
  std::uint64_t bytes;
  std::uint64_t word;
  std::memcpy(&bytes, p, 8);
  std::memcpy(&word, "function", 8);
  return (bytes | 0x2020202020202020ull) == word;
}

// Marks every byte of `x` that is 'F' or 'f' (and may mark bytes above the first
// such byte as well; the lowest mark is exact).
std::uint64_t letter_f_marks(std::uint64_t x) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  const std::uint64_t y = (x | 0x2020202020202020ull) ^ (kOnes * 'f');
  return (y - kOnes) & ~y & 0x8080808080808080ull;
}

bool contains_function_word(std::string_view text) {
  const char* p = text.data();
  if (text.size() < 8) return false;
  const std::size_t last = text.size() - 8;  // the last place the word can start
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Most text holds no F at all: eight bytes are passed over at a time.
    while (i <= last) {
      std::uint64_t x;
      std::memcpy(&x, p + i, 8);
      const std::uint64_t marks = letter_f_marks(x);
      if (marks == 0) {
        i += 8;
        continue;
      }
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(marks) / 8);
      if (at > last) return false;
      if (function_word_at(p + at)) return true;
      i = at + 1;
    }
    return false;
  }
  for (; i <= last; ++i) {
    if ((p[i] | 0x20) == 'f' && function_word_at(p + i)) return true;
  }
  return false;
}

// The line ends with F, FU, ... or FUNCTIO, in any case.
bool ends_with_part_of_function_word(std::string_view line) {
  constexpr std::string_view kWord = "FUNCTION";
  // Nearly every line ends in a byte that is none of F, U, N, C, T, I and O.
  if (line.empty() || kWord.substr(0, 7).find(static_cast<char>(fold_upper(
                                                  static_cast<unsigned char>(line.back())))) ==
                          std::string_view::npos) {
    return false;
  }
  for (std::size_t n = 1; n < kWord.size() && n <= line.size(); ++n) {
    const std::string_view tail = line.substr(line.size() - n);
    if ((tail[0] | 0x20) == 'f' && equal_ignoring_case(tail, kWord.substr(0, n))) return true;
  }
  return false;
}

}  // namespace

bool may_define_functions(std::string_view contents) {
  bool partial_word = false;  // the last statement line ended with F, FU, ... FUNCTIO
  std::size_t pos = 0;
  while (pos < contents.size()) {
    std::size_t end = contents.find('\n', pos);
    if (end == std::string_view::npos) end = contents.size();
    std::string_view line = contents.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
      line.remove_suffix(1);
    }
    if (line.size() <= 6) continue;  // empty for the statement reader
    char first = line.front();
    if (first == 'C' || first == 'c' || first == '*' || first == '!' || first == '$') continue;
    const bool continuation = first == '&' || (line[5] != ' ' && line.find('\t') > 5);
    if (partial_word && continuation) return true;
    if (contains_function_word(line)) return true;
    partial_word = ends_with_part_of_function_word(line);
  }
  return false;
}

bool is_typed_function_header(std::string_view rest) {
  std::size_t p = 0;
  if (!rest.empty() && rest[0] == '*') {
    p = 1;
    if (p < rest.size() && rest[p] == '(') {
      source::ParenthesisRules rules;
      rules.quote_escapes = true;
      rules.limit = rest.size();
      const source::Parenthesized length = source::scan_parenthesized(rest.substr(p + 1), rules);
      if (!length.closed) return false;
      p += 1 + length.end;
    } else {
      while (p < rest.size() && rest[p] >= '0' && rest[p] <= '9') ++p;
    }
  } else if (!rest.empty() && rest[0] == '(') {
    source::ParenthesisRules rules;
    rules.quote_escapes = true;
    rules.limit = rest.size();
    const source::Parenthesized kind = source::scan_parenthesized(rest.substr(1), rules);
    if (!kind.closed) return false;
    p = 1 + kind.end;
  }
  return starts_with_ignoring_case(rest.substr(p), "FUNCTION");
}

bool is_glued_header(std::string_view text, std::string* type_text, std::string* name) {
  std::string_view rest = text;
  bool prefixed = false;
  for (bool again = true; again;) {
    again = false;
    for (std::string_view prefix : {"RECURSIVE", "PURE", "ELEMENTAL", "IMPURE", "NON_RECURSIVE"}) {
      if (starts_with_ignoring_case(rest, prefix)) {
        rest.remove_prefix(prefix.size());
        prefixed = again = true;
      }
    }
  }
  if (!prefixed) return false;
  std::string type;
  const source::KeywordEntry* entry = source::lookup_keyword(rest, source::kKeywordFixedForm);
  if (entry != nullptr && (entry->flags & source::kKeywordType)) {
    type.assign(entry->text);
    rest.remove_prefix(entry->text.size());
  }
  if (type.empty() && starts_with_ignoring_case(rest, "SUBROUTINE")) {
    type = "SUBROUTINE";
    rest.remove_prefix(10);
  } else if (starts_with_ignoring_case(rest, "FUNCTION")) {
    type = type.empty() ? "FUNCTION" : type + " FUNCTION";
    rest.remove_prefix(8);
  } else {
    return false;
  }
  if (rest.empty()) return false;
  if (type_text != nullptr) *type_text = std::move(type);
  if (name != nullptr) name->assign(rest);
  return true;
}

// Every token FUNCTION is one the scanner cut from the statement text, so a
// statement whose text holds no FUNCTION is passed over after its first token;
// after a FUNCTION, only statement starts are looked at up to the END.
void collect_function_names(RecognizerContext& context) {
  context.file_function_names.clear();
  TokenFilter& tokens = context.tokens;
  bool in_function = false;
  while (tokens.next()) {
    if (in_function) {
      if (is_fixed_unit_end(tokens)) in_function = false;
      if (tokens.starts_statement()) context.scanner.drop_statement_rest();
      continue;
    }
    if (!tokens.is("FUNCTION")) {
      if (tokens.starts_statement() && !contains_function_word(tokens.statement_rest())) {
        context.scanner.drop_statement_rest();
      }
      continue;
    }
    if (!tokens.next_name()) return;
    if (tokens.type() & kNameLike) context.file_function_names.append(tokens.text());
    in_function = true;
    if (tokens.starts_statement()) context.scanner.drop_statement_rest();
  }
}

Flow declare_external_names(RecognizerContext& context, bool in_unit) {
  TokenFilter& tokens = context.tokens;
  // Every name an INTRINSIC statement declares is an intrinsic, whatever the
  // scanner made of it (it marks intrinsic names only before '(').
  const bool intrinsic_statement = tokens.is("INTRINSIC");
  while (context.in_statement()) {
    if (!tokens.next_name()) return Flow::input_end;
    if (context.free_form() && tokens.ends_statement()) break;
    if (in_unit && !context.free_form() && is_fixed_unit_end(tokens)) return Flow::unit_end;
    const unsigned type = tokens.type();
    if (!(type & kNameOrIntrinsic)) continue;
    if (in_unit) context.unit_externals.append(tokens.text());
    const bool intrinsic = intrinsic_statement || type == TOK_BUILTIN;
    if (intrinsic && context.options.ignore_intrinsic) continue;
    model::Item* item = context.model().note_item(tokens.text(), "", model::kStatusDeclared);
    if (intrinsic) context.model().mark_body(item, model::kStatusIntrinsic);
  }
  return Flow::more;
}

void TopLevel::run() {
  if (!tokens_.next()) return;
  for (;;) {
    Next next = dispatch();
    if (next == Next::stop) return;
    if (next == Next::examine) continue;
    // After every statement element: a type keyword may start a FUNCTION header.
    if (tokens_.type() == TOK_TYPE) {
      if (type_prefix() == Next::stop) return;
      continue;
    }
    type_prefix_.clear();
    previous_type_ = tokens_.type();
    previous_end_ = tokens_.is("END");
    // Statements passed over before the next token count for it alone.
    tokens_.take_first_dropped();
    if (!tokens_.next()) return;
  }
}

namespace {

// Words that may stand before SUBROUTINE, FUNCTION or a type in a free-form header.
bool is_header_prefix(const TokenFilter& tokens) {
  return tokens.is("RECURSIVE") || tokens.is("PURE") || tokens.is("ELEMENTAL") ||
         tokens.is("IMPURE") || tokens.is("NON_RECURSIVE");
}

// Warnings about the main program name its first statement, wherever the reader is.
class MessagesAt final : public PositionSource {
 public:
  MessagesAt(Messages& messages, const StatementStart& start)
      : messages_(messages), previous_(messages.position_source()) {
    if (start.file != nullptr) {
      position_ = {start.file->directory, start.file->name, start.line};
    }
    messages_.set_position_source(this);
  }
  ~MessagesAt() override { messages_.set_position_source(previous_); }
  MessagesAt(const MessagesAt&) = delete;
  MessagesAt& operator=(const MessagesAt&) = delete;
  MessagePosition message_position() const override { return position_; }

 private:
  Messages& messages_;
  const PositionSource* previous_;
  MessagePosition position_;
};

// A model located at the main program's first statement while it is used.
class ModelAt {
 public:
  ModelAt(model::Model& model, const StatementStart& start)
      : model_(model),
        position_(start.file, start.line, start.global_line),
        previous_(model.set_position(&position_)) {}
  ~ModelAt() { model_.set_position(previous_); }
  ModelAt(const ModelAt&) = delete;
  ModelAt& operator=(const ModelAt&) = delete;

 private:
  model::Model& model_;
  model::FixedPosition position_;
  const model::CurrentPosition* previous_;
};

// The rules record into the model aside while it is used, however the reading ends.
class AsideModel {
 public:
  explicit AsideModel(RecognizerContext& context) : context_(context) {
    context_.aside_model.reset();
    context_.aside_log.clear();
    context_.target_model = &context_.aside_model;
  }
  ~AsideModel() { context_.target_model = &context_.run_model; }
  AsideModel(const AsideModel&) = delete;
  AsideModel& operator=(const AsideModel&) = delete;

 private:
  RecognizerContext& context_;
};

}  // namespace

TopLevel::Next TopLevel::dispatch() {
  // The word of END SUBROUTINE (free form) starts nothing.
  const bool after_end = previous_end_ && !tokens_.starts_statement();
  if (tokens_.starts_statement()) note_statement_start();
  if (!after_end) {
    for (std::string_view keyword : {"PROGRAM", "SUBROUTINE", "FUNCTION", "BLOCKDATA"}) {
      if (tokens_.is(keyword)) return unit_header(keyword);
    }
    if (!context_.free_form() && tokens_.starts_statement() && tokens_.type() == TOK_NAME) {
      Next next = glued_header();
      if (next != Next::examine) return next;
    }
    if (context_.free_form() && tokens_.is("BLOCK")) {
      // Free form writes BLOCK DATA as two words.
      previous_type_ = tokens_.type();
      previous_end_ = false;
      if (!tokens_.next()) return Next::stop;
      return tokens_.is("DATA") ? unit_header("BLOCKDATA") : Next::examine;
    }
    if (tokens_.starts_statement() && (tokens_.is("TYPE") || tokens_.is("CLASS")) &&
        tokens_.peek_char() == '(') {
      return derived_type_prefix();
    }
    if (!context_.free_form()) {
      // The statements of a module (compressed MODULENAME ... ENDMODULENAME) belong
      // to no main program; its procedures are units as anywhere.
      if (tokens_.starts_statement() && tokens_.type() == TOK_NAME &&
          tokens_.starts_with("MODULE") && !tokens_.starts_with("MODULEPROCEDURE") &&
          !tokens_.statement_has_more()) {
        in_module_ = true;
        return Next::step;
      }
      if (in_module_ && is_fixed_end_of(tokens_, "MODULE")) {
        in_module_ = false;
        return Next::step;
      }
    }
    if (std::optional<UnitEntry::Kind> kind = main_program_entry()) return implicit_main(*kind);
  }
  if ((tokens_.is("EXTERNAL") || tokens_.is("INTRINSIC")) && tokens_.statement_has_more()) {
    return declare_external_names(context_, false) == Flow::input_end ? Next::stop : Next::step;
  }
  if (context_.free_form() && !after_end) {
    if (tokens_.is("INTERFACE")) {
      return skip_interface_block(context_) ? Next::step : Next::stop;
    }
    if (tokens_.is("MODULE")) {
      switch (skip_module(context_)) {
        case ModuleSkip::skipped:
          return Next::step;
        case ModuleSkip::not_a_module:
          previous_end_ = false;
          return Next::examine;
        case ModuleSkip::input_end:
          return Next::stop;
      }
    }
  }
  return Next::step;
}

TopLevel::Next TopLevel::unit_header(std::string_view keyword) {
  std::string type_text(keyword);
  if (keyword == "FUNCTION" && previous_type_ == TOK_TYPE && !type_prefix_.empty()) {
    type_text = type_prefix_ + " FUNCTION";
  }
  previous_end_ = false;
  if (!tokens_.next_name()) return Next::stop;
  // No name (free form: the line ends): no unit.
  if (!(tokens_.type() & kNameLike)) {
    return keyword == "BLOCKDATA" ? skip_unnamed_block_data() : Next::step;
  }
  if (keyword == "BLOCKDATA") {
    // An unnamed BLOCK DATA directly followed by its first statement.
    unsigned language = context_.free_form() ? source::kKeywordFreeForm : source::kKeywordFixedForm;
    if (source::lookup_keyword(tokens_.text(), language) != nullptr) {
      return skip_unnamed_block_data();
    }
  }
  unit_name_.assign(tokens_.text());
  return define_unit(type_text);
}

// An unnamed BLOCK DATA records nothing; its statements are no main program either.
TopLevel::Next TopLevel::skip_unnamed_block_data() {
  if (context_.free_form()) {
    if (tokens_.ends_statement() || !opens_free_end(tokens_)) {
      return skip_to_unit_end(context_, "") ? Next::step : Next::stop;
    }
    EndStatement end;
    return read_free_end(tokens_, &end) ? Next::step : Next::stop;
  }
  if (is_fixed_unit_end(tokens_)) return Next::step;  // its END directly after the header
  return skip_to_end(context_) ? Next::step : Next::stop;
}

// Fixed form: RECURSIVE SUBROUTINE X (a Fortran 90 prefix the FORTRAN 77 keyword
// table lacks) is compressed into the one name RECURSIVESUBROUTINEX; so are PURE,
// ELEMENTAL and a type before FUNCTION. Returns Next::examine when the current
// token is no such header.
TopLevel::Next TopLevel::glued_header() {
  std::string type_text;
  if (!is_glued_header(tokens_.text(), &type_text, &unit_name_)) return Next::examine;
  previous_end_ = false;
  return define_unit(type_text);
}

TopLevel::Next TopLevel::define_unit(const std::string& type_text) {
  model::Item* existing = context_.model().defined_unit(unit_name_);
  if (existing != nullptr) {
    context_.model().note_redefinition(existing, type_text);
    bool more =
        context_.free_form() ? skip_to_unit_end(context_, unit_name_) : skip_to_end(context_);
    return more ? Next::step : Next::stop;
  }
  model::Item* item = context_.model().note_item(unit_name_, type_text, model::kStatusDefined);
  if (equal_ignoring_case(type_text, "PROGRAM")) note_program(item);
  Flow flow =
      context_.free_form() ? analyse_unit_free(context_, item) : analyse_unit_fixed(context_, item);
  return flow == Flow::input_end ? Next::stop : Next::step;
}

void TopLevel::note_program(model::Item* item) {
  const std::string& program_name = context_.model().program_name();
  if (program_name.empty()) {
    context_.model().set_program(item);
    return;
  }
  const model::Item* first = context_.model().find_item(program_name);
  const model::FunctionBody* body = first != nullptr ? first->body : nullptr;
  const std::string file_name =
      body != nullptr && body->file != nullptr ? body->file->name : std::string();
  context_.messages.warning(
      kLevelAlways,
      "PROGRAM multiple declared with '%s', first declaration with '%s' in <%s, %u>\n",
      item->name.c_str(), program_name.c_str(), file_name.c_str(),
      body != nullptr ? body->line : 0u);
}

// TYPE(T) or CLASS(T) at a statement's start: a FUNCTION header's type (its type
// text stays "FUNCTION"), or a declaration.
TopLevel::Next TopLevel::derived_type_prefix() {
  previous_end_ = false;
  if (!tokens_.next()) return Next::stop;
  if (!skip_parenthesized(context_)) return Next::stop;
  if (!tokens_.next()) return Next::stop;
  type_prefix_.clear();
  previous_type_ = TOK_TYPE;
  return Next::examine;
}

void TopLevel::note_statement_start() {
  std::optional<StatementStart> dropped = tokens_.take_first_dropped();
  const std::size_t statement = tokens_.statement_bytes();
  if (!dropped && statement == noted_statement_) return;  // the same statement again
  noted_statement_ = statement;
  start_dropped_ = dropped.has_value();
  start_ = dropped ? *dropped : UnitMeasure::here(context_);
}

// Standard FORTRAN lets a main program begin without PROGRAM statement: any
// statement that no rule outside units takes begins one, and so does a type
// declaration once its type turns out to begin no FUNCTION header. A lone END
// ends one only after statements passed over (IMPLICIT NONE, END).
std::optional<UnitEntry::Kind> TopLevel::main_program_entry() {
  const bool free = context_.free_form();
  if (!free && in_module_) return std::nullopt;
  if (!tokens_.starts_statement()) {
    if (previous_type_ != TOK_TYPE || tokens_.is("FUNCTION")) return std::nullopt;
    if (free && (is_header_prefix(tokens_) || tokens_.is("MODULE"))) return std::nullopt;
    return UnitEntry::Kind::declaration;
  }
  if (free && tokens_.ends_statement()) return std::nullopt;
  if (tokens_.type() == TOK_TYPE) return std::nullopt;  // it may begin a FUNCTION header
  if (tokens_.starts_with("END")) {
    const bool unit_end = free ? tokens_.is("END") : is_fixed_unit_end(tokens_);
    if (unit_end && start_dropped_) return UnitEntry::Kind::statement;
    return std::nullopt;
  }
  if (free && (is_header_prefix(tokens_) || tokens_.is("MODULE"))) return std::nullopt;
  return UnitEntry::Kind::statement;
}

// MAIN__ and the base name of the file in upper case: the drivers of a test
// folder stay apart.
std::string TopLevel::main_program_name() const {
  const model::SourceFile* file = context_.top_file != nullptr ? context_.top_file : start_.file;
  std::string_view base = file != nullptr ? std::string_view(file->name) : std::string_view();
  if (std::size_t dot = base.rfind('.'); dot != std::string_view::npos) base = base.substr(0, dot);
  std::string name = "MAIN__";
  for (char c : base) name += static_cast<char>(fold_upper(static_cast<unsigned char>(c)));
  return name;
}

// Whether the statements are a main program is known at its END: they are read
// into the model aside, and only then given to the run's model, or (when the
// input ends or a unit header comes first) only their EXTERNAL and INTRINSIC
// declarations, as outside units.
TopLevel::Next TopLevel::implicit_main(UnitEntry::Kind kind) {
  UnitEntry entry;
  entry.kind = kind;
  entry.character =
      kind == UnitEntry::Kind::declaration && starts_with_ignoring_case(type_prefix_, "CHARACTER");
  entry.implicit_main = true;
  entry.start = start_;
  const std::string name = main_program_name();
  Flow flow;
  {
    AsideModel aside(context_);
    model::Item* item;
    {
      ModelAt at(context_.aside_model, start_);
      item = context_.aside_model.note_item(name, "PROGRAM", model::kStatusDefined);
    }
    flow = context_.free_form() ? analyse_unit_free(context_, item, entry)
                                : analyse_unit_fixed(context_, item, entry);
  }
  if (flow == Flow::unit_end) {
    commit_main_program(name);
  } else {
    context_.aside_log.replay_declarations(context_.run_model);
    context_.start_unit("");
  }
  context_.aside_log.clear();
  previous_end_ = false;
  type_prefix_.clear();
  previous_type_ = TOK_ERROR;
  switch (flow) {
    case Flow::input_end:
      return Next::stop;
    case Flow::unit_header:
      return Next::examine;
    default:
      return Next::step;
  }
}

// As a PROGRAM unit's header and body would have changed the run's model, in the
// same order, located at the first statement.
void TopLevel::commit_main_program(const std::string& name) {
  model::Model& model = context_.run_model;
  MessagesAt messages_at(context_.messages, start_);
  model::Item* existing = model.defined_unit(name);
  if (existing != nullptr) {
    ModelAt at(model, start_);
    model.note_redefinition(existing, "PROGRAM");
    return;
  }
  model::Item* item = context_.aside_log.replay_one(model, 0);
  note_program(item);
  if (context_.top_file != nullptr) ++context_.top_file->unit_count;
  context_.aside_log.replay(model, 1);
}

TopLevel::Next TopLevel::type_prefix() {
  type_prefix_.assign(tokens_.text());
  previous_end_ = false;
  if (!context_.free_form() && starts_with_ignoring_case(tokens_.statement_rest(), "FUNCTION")) {
    // INTEGERFUNCTIONF(X): the statement compression glued the header together.
    tokens_.replace_current("FUNCTION", TOK_KEYWORD, 8);
    previous_type_ = TOK_TYPE;
    return Next::examine;
  }
  if (!tokens_.next_name()) return Next::stop;
  if (tokens_.text() == "*") {
    // A length: CHARACTER*8, REAL*8, CHARACTER*(*).
    type_prefix_ += '*';
    if (!tokens_.next_name()) return Next::stop;
    if (tokens_.type() == TOK_NUMBER) {
      type_prefix_ += tokens_.text();
    } else if (tokens_.text() == "(") {
      if (!skip_parenthesized(context_, &type_prefix_)) return Next::stop;
    }
    if (!tokens_.next()) return Next::stop;
  } else if (tokens_.text() == "(") {
    // A kind: INTEGER(KIND=8), REAL(8).
    if (!skip_parenthesized(context_, &type_prefix_)) return Next::stop;
    if (!tokens_.next()) return Next::stop;
  } else if (context_.free_form() && equal_ignoring_case(type_prefix_, "DOUBLE") &&
             (tokens_.is("PRECISION") || tokens_.is("COMPLEX"))) {
    type_prefix_ += ' ';
    type_prefix_ += tokens_.text();
    if (!tokens_.next()) return Next::stop;
  }
  previous_type_ = TOK_TYPE;
  return Next::examine;
}

}  // namespace trg::recognize
