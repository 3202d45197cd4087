#include "analyzer/source/fixed_form_reader.h"

#include "analyzer/source/keyword_tables.h"
#include "analyzer/source/parenthesized.h"
#include "platform/ignore_case.h"

namespace trg::source {

using Kind = ScanContext::Kind;
using Gate = ScanContext::Gate;

namespace {

constexpr std::size_t kFirstColumn = 6;  // columns 1 to 6: label and continuation mark
constexpr std::size_t kLastColumn = 72;

bool comment_character(char c) { return c == 'C' || c == 'c' || c == '*' || c == '!'; }

// Outside constants: a quote opens one, '!' (and '@' with -USYSCMT) starts a comment.
inline bool ends_plain_run(char c, bool at_comment) {
  return c == '\'' || c == '"' || c == '!' || (c == '@' && at_comment);
}

// outside_kind_ values.
constexpr unsigned char kKept = 0;
constexpr unsigned char kDropped = 1;
constexpr unsigned char kEndsRun = 2;

}  // namespace

FixedFormReader::FixedFormReader(ScanContext& context, SourceReader& reader)
    : context_(context),
      reader_(reader),
      // Every source character yields at most two (a closing quote gains a blank).
      capacity_((static_cast<std::size_t>(context.options.max_continuation_lines) + 1) * 2 *
                    (SourceReader::kLineLimit + 1) +
                8),
      statement_(new char[capacity_]) {
  const bool at_comment = context.options.unisys_comment;
  for (unsigned c = 0; c < 256; ++c) {
    outside_kind_[c] = ends_plain_run(static_cast<char>(c), at_comment) ? kEndsRun
                       : c == ' '                                        ? kDropped
                                                                         : kKept;
  }
}

void FixedFormReader::reset() {
  length_ = 0;
  cursor_ = 0;
  token_begin_ = 0;
  keyword_start_ = 0;
  if_condition_end_ = kUnknown;
  follow_at_ = kNowhere;
  line_starts_.clear();
  state_ = Compression::outside;
  line_pending_ = false;
  statement_lines_ = 0;
  lines_counted_ = false;
}

bool FixedFormReader::empty_line(std::string_view line) const {
  return line.size() <= kFirstColumn || line.find_first_not_of(' ', kFirstColumn) == line.npos;
}

void FixedFormReader::check_column_72(std::string_view line, std::uint32_t line_number) {
  if (line.size() <= kLastColumn || context_.options.no_warn72 || !context_.messages_on ||
      reader_.rewound()) {
    return;
  }
  for (std::size_t i = kLastColumn; i < line.size(); ++i) {
    if (context_.chars.identifier(static_cast<unsigned char>(line[i]))) {
      context_.report(Kind::warning, Gate::messages_on, reader_.line_file(), line_number,
                      kLevelDetail, "characters beyond column 72");
      return;
    }
  }
}

// Blanks go outside constants; '!' (and '@' with -USYSCMT) ends the line's text,
// the rest counting as comment; a closed constant is followed by one blank. The
// constant state carries over to the next continuation line.
void FixedFormReader::compress(std::string_view text) {
  const bool escapes = context_.options.backslash_escapes;
  const bool at_comment = context_.options.unisys_comment;
  // The state is worked on in locals and stored back at the end: a member would be
  // read again after every character stored, since a char store may alias it.
  char* out = statement_.get() + length_;
  Compression state = state_;
  char quote = quote_;
  const char* const end_of_text = text.data() + text.size();
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    if (state == Compression::outside) {
      // The ordinary bytes outside constants, the bulk of every statement, in a
      // loop of their own that stops at a quote or a comment mark. Blanks come
      // often and irregularly: rather than branch on them, every byte is stored
      // and the end moves on only past a kept one.
      const char* p = text.data() + i;
      while (p != end_of_text) {
        const unsigned char kind = outside_kind_[static_cast<unsigned char>(*p)];
        if (kind == kEndsRun) break;
        *out = *p;
        out += kDropped - kind;
        ++p;
      }
      i = static_cast<std::size_t>(p - text.data());
      if (i == text.size()) break;
    }
    char c = text[i];
    switch (state) {
      case Compression::after_backslash:
        state = Compression::inside;
        if (c == '\\' || (c == quote && (quote == '"' || escapes))) {
          *out++ = c;
          continue;
        }
        break;  // an ordinary character inside the constant
      case Compression::after_quote:
        if (c == '\'') {  // a doubled apostrophe stays inside
          *out++ = c;
          state = Compression::inside;
          continue;
        }
        *out++ = ' ';
        state = Compression::outside;
        break;
      default:
        break;
    }
    if (state == Compression::outside) {
      if (!ends_plain_run(c, at_comment)) {
        *out = c;
        out += c != ' ';
        continue;
      }
      if (c == '!' || c == '@') break;
      *out++ = c;
      quote = c;
      state = Compression::inside;
      continue;
    }
    *out++ = c;
    if (c == '\\') {
      state = Compression::after_backslash;
    } else if (c == quote) {
      if (quote == '\'') {
        state = Compression::after_quote;
      } else {
        *out++ = ' ';
        state = Compression::outside;
      }
    }
  }
  length_ = static_cast<std::size_t>(out - statement_.get());
  state_ = state;
  quote_ = quote;
  // The text from a '!' on (or '@' with -USYSCMT) counts as comment.
  if (i < text.size()) reader_.add_comment_bytes(text.size() - i);
}

void FixedFormReader::note_line_start() {
  line_starts_.push_back(
      LineStart{length_, reader_.line_start(), &reader_.line_file() == &reader_.statement_file()});
}

std::uint32_t FixedFormReader::continuation_line() const {
  const LineStart* found = nullptr;
  for (const LineStart& start : line_starts_) {
    if (start.offset > token_begin_) break;
    found = &start;  // of lines that added nothing, the last one holds the token
  }
  if (found == nullptr || !found->statement_file) return reader_.statement_line();
  return found->line;
}

void FixedFormReader::assemble_statement() {
  length_ = 0;
  cursor_ = 0;
  keyword_start_ = 0;
  if_condition_end_ = kUnknown;
  follow_at_ = kNowhere;
  line_starts_.clear();
  state_ = Compression::outside;
  statement_lines_ = 0;
  lines_counted_ = false;
  std::string_view line;
  for (;;) {
    bool fresh = !line_pending_;
    if (line_pending_) {
      line_pending_ = false;
      reader_.set_lookahead_pending(false);
      line = reader_.line();
    } else {
      line = reader_.read_line();
    }
    reader_.begin_statement();
    if (line.empty()) continue;
    if (line[0] == kEndOfFileByte) {
      put(kEndOfFileByte);
      return;
    }
    if (line[0] == '#') {
      // A preprocessor line is a statement of its own, never continued.
      compress(line);
      if (state_ == Compression::after_quote) put(' ');
      statement_lines_ = 1;
      return;
    }
    if (comment_character(line[0])) {
      reader_.add_comment_bytes(line.size());
      continue;
    }
    if (line.size() <= kFirstColumn) continue;
    if (fresh) check_column_72(line, reader_.line_start());
    compress(line.substr(kFirstColumn));
    statement_lines_ = 1;
    break;
  }
  read_ahead();
  if (state_ == Compression::after_quote) put(' ');
  state_ = Compression::outside;
}

// Appends the continuation lines of the statement and stops at the first line of
// the next one, which stays waiting in the reader's line buffer.
void FixedFormReader::read_ahead() {
  const unsigned limit = context_.options.max_continuation_lines;
  unsigned appended = 0;
  bool gap_after_continuation = false;
  bool continued_after_gap = false;
  reader_.set_reading_ahead(true);
  for (;;) {
    std::string_view line = reader_.read_line();
    std::uint32_t number = reader_.line_start();
    if (line.empty()) {
      if (appended > 0) gap_after_continuation = true;
      continue;
    }
    if (line[0] == kEndOfFileByte || line[0] == '#') break;
    if (comment_character(line[0])) {
      reader_.add_comment_bytes(line.size());
      if (appended > 0) gap_after_continuation = true;
      continue;
    }
    if (empty_line(line)) {
      if (appended > 0) gap_after_continuation = true;
      continue;
    }
    if (line[kFirstColumn - 1] == ' ' && line[0] != '&') {
      check_column_72(line, number);
      break;
    }
    if (gap_after_continuation) continued_after_gap = true;
    if (appended < limit) {
      check_column_72(line, number);
      note_line_start();
      compress(line.substr(kFirstColumn));
      ++appended;
      ++statement_lines_;
    } else if (!reader_.rewound()) {
      context_.report(Kind::warning, Gate::messages_on, reader_.line_file(), number, kLevelDetail,
                      "too many continuation lines (> %u)", limit);
    }
  }
  line_pending_ = true;
  reader_.set_lookahead_pending(true);
  if (continued_after_gap && !reader_.rewound()) {
    std::uint32_t current = reader_.line_start();
    context_.report(Kind::warning, Gate::messages_on, reader_.line_file(), current, kLevelDetail,
                    "comment or empty line between continuation lines at or near line %u", current);
  }
  reader_.set_reading_ahead(false);
}

int FixedFormReader::deliver(unsigned type) {
  context_.token_type = type;
  if (!context_.token.empty() && !lines_counted_) {
    reader_.add_code_lines(statement_lines_);
    lines_counted_ = true;
  }
  return kTokenMore;
}

int FixedFormReader::end_of_file() {
  context_.token.assign(std::string_view(&kEndOfFileByte, 1));
  context_.token_type = TOK_DELIM;
  reader_.close_code_line();
  return kTokenEnd;
}

bool FixedFormReader::copy_upper(std::size_t begin, std::size_t count) {
  TokenBuffer& token = context_.token;
  token.clear();
  const char* s = statement_.get() + begin;
  for (std::size_t i = 0; i < count; ++i) {
    if (!token.append(to_upper_ascii(s[i]))) return false;
  }
  return true;
}

std::size_t FixedFormReader::identifier_run(std::size_t begin) const {
  std::size_t end = begin;
  while (end < length_) {
    unsigned char c = static_cast<unsigned char>(statement_[end]);
    if (!context_.chars.identifier(c) || context_.chars.fixed_delimiter(c)) break;
    ++end;
  }
  return end - begin;
}

int FixedFormReader::next_token() {
  TokenBuffer& token = context_.token;
  token.clear();
  if (reader_.stopped()) return end_of_file();
  while (cursor_ >= length_) assemble_statement();
  token_begin_ = cursor_;

  const char* s = statement_.get();
  unsigned char c = static_cast<unsigned char>(s[cursor_]);
  if (c == static_cast<unsigned char>(kEndOfFileByte)) return end_of_file();
  if (c == '\'' || c == '"') return read_constant(static_cast<char>(c));
  if (context_.chars.fixed_delimiter(c)) {
    if (c == '.') {
      std::string_view op = lookup_dot_operator(statement_rest());
      if (!op.empty()) {
        token.assign(op);
        cursor_ += op.size();
        return deliver(TOK_DELIM);
      }
    }
    token.append(static_cast<char>(c));
    ++cursor_;
    return deliver(TOK_DELIM);
  }
  if (is_digit(c)) {
    std::size_t end = cursor_;
    while (end < length_ && is_digit(s[end])) ++end;
    if (!copy_upper(cursor_, end - cursor_))
      context_.token_overflow(reader_.reported_file(), reader_.reported_line(), reader_.rewound());
    cursor_ = end;
    return deliver(TOK_NUMBER);
  }
  return read_word();
}

// Everything that starts with a character that is neither a quote, a delimiter
// nor a digit: unit-local names, keywords, % functions, names, illegal characters.
int FixedFormReader::read_word() {
  TokenBuffer& token = context_.token;
  const char* s = statement_.get();
  if (cursor_ == follow_at_) {
    follow_at_ = kNowhere;
    token.assign(follow_word_);
    cursor_ += follow_word_.size();
    return deliver(TOK_KEYWORD);
  }
  const std::size_t run = identifier_run(cursor_);
  const std::string_view rest = statement_rest();
  // The name of a construct (OUTER:DO...) is a name whatever it begins with; the
  // statement's keyword follows the ':'.
  if (cursor_ == 0 && run > 0 && run + 1 < length_ && s[run] == ':' && s[run + 1] != ':') {
    keyword_start_ = run + 1;
  }

  // A name of the current unit is never split into keywords.
  const model::NameList* locals = context_.unit_locals;
  bool name_copied = false;  // the token holds the whole run in upper case
  if (run > 0 && locals != nullptr && !locals->empty() && run <= kTokenLimit) {
    name_copied = copy_upper(cursor_, run);
    if (locals->contains(token.view())) {
      bool before_parenthesis = cursor_ + run < length_ && s[cursor_ + run] == '(';
      unsigned type = TOK_NAME;
      if (!lookup_io_keyword(token.view(), true).empty() ||
          (before_parenthesis && !lookup_intrinsic(token.view(), true).empty())) {
        type = TOK_BUILTIN;
      }
      cursor_ += run;
      return deliver(type);
    }
  }

  if (cursor_ == keyword_start_ && context_.keywords_on) {
    std::string_view io = lookup_io_keyword(rest, false);
    if (!io.empty()) {
      token.assign(io);
      cursor_ += io.size();
      return deliver(TOK_BUILTIN);
    }
    const KeywordEntry* entry = lookup_keyword(rest, kKeywordFixedForm);
    bool end_of_name = entry != nullptr && entry->text == "END" && run > 3;
    // The table knows none of these statements, but ELSE of ELSE WHERE.
    if (entry == nullptr || end_of_name || entry->text == "ELSE") {
      if (std::size_t length = construct_statement(rest); length > 0) {
        return keyword(length, TOK_KEYWORD);
      }
    }
    if (entry != nullptr && !end_of_name) {
      token.assign(entry->text);
      cursor_ += entry->text.size();
      return deliver((entry->flags & kKeywordType) ? TOK_TYPE : TOK_KEYWORD);
    }
  }

  if (s[cursor_] == '%') {
    std::string_view function = lookup_percent_function(rest);
    if (!function.empty()) {
      token.assign(function);
      cursor_ += function.size();
      return deliver(TOK_BUILTIN);
    }
  }

  if (run == 0) return illegal_character();

  if (!name_copied && !copy_upper(cursor_, run)) {
    // Only reached with -ignoflow: the rest of the name is dropped.
    context_.token_overflow(reader_.reported_file(), reader_.reported_line(), reader_.rewound());
  }
  const std::size_t begin = cursor_;
  const std::size_t end = cursor_ + run;
  const bool before_parenthesis = end < length_ && s[end] == '(';
  const std::string_view text = token.view();

  if (context_.keywords_on) {
    std::size_t cut = 0;
    if (text.starts_with("FUNCTION")) {
      cut = 8;
    } else if (begin > 0 && s[begin - 1] == ')') {
      // After the condition of a logical IF a statement begins: IF(X)GOTO10,
      // IF(X)CALLF(Y), IF(X)THEN. Inside an expression these letters begin a name
      // (IF(.NOT.STOPX())...), which no ')' comes directly before.
      if (run == 4 && end == length_ && text == "THEN") {
        cut = 4;  // the block IF's THEN ends its statement
      } else if (((text.starts_with("GOTO") || text.starts_with("STOP")) &&
                  ((run > 4 && is_digit(s[begin + 4])) || before_parenthesis || end == length_)) ||
                 text.starts_with("CALL") || text.starts_with("THEN")) {
        if (begin == if_condition_end()) cut = 4;
      }
    }
    if (cut > 0) {
      token.assign(text.substr(0, cut));
      cursor_ = begin + cut;
      return deliver(TOK_KEYWORD);
    }
  }

  cursor_ = end;
  if (text == "IF" && begin > 0 && s[begin - 1] == ')' && before_parenthesis) {
    return deliver(TOK_KEYWORD);
  }
  if (context_.keywords_on && !lookup_io_keyword(text, true).empty()) return deliver(TOK_BUILTIN);
  if (before_parenthesis && !lookup_intrinsic(text, false).empty()) return deliver(TOK_BUILTIN);
  return deliver(TOK_NAME);
}

int FixedFormReader::keyword(std::size_t length, unsigned type) {
  TokenBuffer& token = context_.token;
  token.clear();
  for (std::size_t i = 0; i < length; ++i) token.append(to_upper_ascii(statement_[cursor_ + i]));
  cursor_ += length;
  return deliver(type);
}

namespace {

// The statement text holds only identifier characters from `at` on (a construct's
// name after its statement), or nothing.
bool only_name_from(std::string_view text, std::size_t at, const CharacterClasses& chars) {
  for (std::size_t i = at; i < text.size(); ++i) {
    if (!chars.identifier(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

}  // namespace

// The Fortran 90 construct statements that the FORTRAN 77 keyword table lacks,
// at the keyword place: SELECT CASE (TYPE, RANK), CASE (...), CASE DEFAULT,
// WHERE (...) and ELSE WHERE. An assignment to an array of such a name
// (CASE(1) = 2) is none of them. Returns the length of the keyword to deliver, or 0.
std::size_t FixedFormReader::construct_statement(std::string_view rest) {
  if (rest.size() < 4) return 0;
  ParenthesisRules rules;
  rules.quote_escapes = true;
  rules.apostrophe_escapes = context_.options.backslash_escapes;
  rules.limit = rest.size();
  auto list_at = [&](std::size_t open) { return scan_parenthesized(rest.substr(open + 1), rules); };
  const CharacterClasses& chars = context_.chars;
  // Each case looks at the one character that tells it apart first: nearly every
  // statement is none of these.
  switch (to_upper_ascii(rest[0])) {
    case 'S':
      if (rest.size() <= 10 || rest[10] != '(' || !starts_with_ignoring_case(rest, "SELECT")) {
        return 0;
      }
      for (std::string_view word : {"CASE", "TYPE", "RANK"}) {
        if (starts_with_ignoring_case(rest.substr(6), word)) {
          const Parenthesized list = list_at(10);
          if (!list.closed || list.next >= 0) return 0;
          follow_at_ = cursor_ + 6;
          follow_word_ = word;
          return 6;
        }
      }
      return 0;
    case 'C':
      if (rest.size() < 5 || (rest[4] != '(' && to_upper_ascii(rest[4]) != 'D')) return 0;
      if (starts_with_ignoring_case(rest, "CASE(")) {
        const Parenthesized list = list_at(4);
        return list.closed && only_name_from(rest, 5 + list.end, chars) ? 4 : 0;
      }
      if (starts_with_ignoring_case(rest, "CASEDEFAULT")) {
        return only_name_from(rest, 11, chars) ? 4 : 0;
      }
      return 0;
    case 'W':
      if (rest.size() > 5 && rest[5] == '(' && starts_with_ignoring_case(rest, "WHERE(")) {
        // WHERE (MASK) A = B, or a WHERE construct.
        const Parenthesized list = list_at(5);
        return list.closed && (list.next < 0 || chars.identifier(list.next)) ? 5 : 0;
      }
      return 0;
    case 'E':
      if (rest.size() >= 9 && to_upper_ascii(rest[4]) == 'W' &&
          starts_with_ignoring_case(rest, "ELSEWHERE")) {
        if (rest.size() > 9 && rest[9] == '(') {
          const Parenthesized list = list_at(9);
          return list.closed && only_name_from(rest, 10 + list.end, chars) ? 9 : 0;
        }
        return only_name_from(rest, 9, chars) ? 9 : 0;
      }
      return 0;
    default:
      return 0;
  }
}

std::size_t FixedFormReader::if_condition_end() {
  if (if_condition_end_ != kUnknown) return if_condition_end_;
  if_condition_end_ = kNowhere;
  const std::string_view text(statement_.get() + keyword_start_, length_ - keyword_start_);
  std::size_t open;
  if (starts_with_ignoring_case(text, "IF(")) {
    open = 2;
  } else if (starts_with_ignoring_case(text, "ELSEIF(")) {
    open = 6;
  } else {
    return if_condition_end_;
  }
  ParenthesisRules rules;
  rules.quote_escapes = true;
  rules.apostrophe_escapes = context_.options.backslash_escapes;
  rules.limit = text.size();
  const Parenthesized condition = scan_parenthesized(text.substr(open + 1), rules);
  if (condition.closed) if_condition_end_ = keyword_start_ + open + 1 + condition.end;
  return if_condition_end_;
}

int FixedFormReader::illegal_character() {
  unsigned char c = static_cast<unsigned char>(statement_[cursor_]);
  ++cursor_;
  if (context_.options.charwarn && !reader_.rewound()) {
    context_.report(Kind::warning, Gate::messages_on, reader_.reported_file(),
                    reader_.reported_line(), kLevelMain, "unknown/illegal character '0x%02x'", c);
  }
  context_.token.clear();
  return deliver(TOK_ERROR);
}

// The characters up to the closing quote; '' gives ', \\ gives \, \" gives " and,
// with -b, \' gives '. A backslash ending the statement continues the constant at
// the start of the next statement.
int FixedFormReader::read_constant(char quote) {
  TokenBuffer& token = context_.token;
  const bool escapes = context_.options.backslash_escapes;
  bool overflow = false;
  auto add = [&](char c) {
    if (!overflow && !token.append(c)) {
      overflow = true;
      context_.token_overflow(reader_.reported_file(), reader_.reported_line(), reader_.rewound());
    }
  };
  std::size_t pos = cursor_ + 1;
  for (;;) {
    const char* s = statement_.get();
    if (pos >= length_) break;
    char c = s[pos];
    if (c == '\\') {
      if (pos + 1 == length_) {
        assemble_statement();
        if (statement_[0] == kEndOfFileByte) break;
        pos = 0;
        continue;
      }
      char next = s[pos + 1];
      if (next == '\\' || (next == quote && (quote == '"' || escapes))) {
        add(next);
        pos += 2;
      } else {
        add(c);
        ++pos;
      }
      continue;
    }
    if (c == quote) {
      if (quote == '\'' && pos + 1 < length_ && s[pos + 1] == '\'') {
        add('\'');
        pos += 2;
        continue;
      }
      ++pos;
      if (pos < length_ && s[pos] == ' ') ++pos;
      cursor_ = pos;
      return deliver(quote == '\'' ? TOK_CHAR1 : TOK_CHAR2);
    }
    add(c);
    ++pos;
  }
  // The statement (or the file) ended inside the constant: the scan of the file stops.
  cursor_ = length_;
  if (!reader_.rewound()) {
    context_.report(Kind::error, Gate::messages_on, reader_.reported_file(),
                    reader_.reported_line(), kLevelMain,
                    "unclosed character constant - file scan stopped");
  }
  reader_.set_stopped();
  context_.token_type = TOK_ERROR;
  return kTokenEnd;
}

}  // namespace trg::source
