#include "analyzer/recognize/token_filter.h"

#include "analyzer/model/current_position.h"
#include "analyzer/model/view_set.h"
#include "analyzer/source/keyword_tables.h"
#include "analyzer/source/scanner.h"
#include "platform/ignore_case.h"

namespace trg::recognize {
namespace {

// Intrinsic procedures of Fortran 90 to 2008 that are not on the scanner's list,
// in alphabetical order. Free-form sources use them as the older sources use
// SIN and MAX; without them every SIZE(A) would be a call of an external SIZE.
constexpr std::string_view kLaterIntrinsics[] = {
    "ACOSH",
    "ADJUSTL",
    "ADJUSTR",
    "ALL",
    "ALLOCATED",
    "ANY",
    "ASINH",
    "ASSOCIATED",
    "ATANH",
    "BESSEL_J0",
    "BESSEL_J1",
    "BESSEL_JN",
    "BESSEL_Y0",
    "BESSEL_Y1",
    "BESSEL_YN",
    "BIT_SIZE",
    "CEILING",
    "COMMAND_ARGUMENT_COUNT",
    "COUNT",
    "CPU_TIME",
    "CSHIFT",
    "C_ASSOCIATED",
    "C_FUNLOC",
    "C_F_POINTER",
    "C_F_PROCPOINTER",
    "C_LOC",
    "C_SIZEOF",
    "DATE_AND_TIME",
    "DOT_PRODUCT",
    "EOSHIFT",
    "ERF",
    "ERFC",
    "ERFC_SCALED",
    "EXECUTE_COMMAND_LINE",
    "EXPONENT",
    "EXTENDS_TYPE_OF",
    "FINDLOC",
    "FLOOR",
    "FRACTION",
    "GAMMA",
    "GET_COMMAND",
    "GET_COMMAND_ARGUMENT",
    "GET_ENVIRONMENT_VARIABLE",
    "HUGE",
    "HYPOT",
    "IALL",
    "IANY",
    "IPARITY",
    "IS_CONTIGUOUS",
    "IS_IOSTAT_END",
    "IS_IOSTAT_EOR",
    "LBOUND",
    "LEADZ",
    "LEN_TRIM",
    "LOG_GAMMA",
    "MATMUL",
    "MAXEXPONENT",
    "MAXLOC",
    "MAXVAL",
    "MERGE",
    "MINEXPONENT",
    "MINLOC",
    "MINVAL",
    "MODULO",
    "MOVE_ALLOC",
    "NEAREST",
    "NEW_LINE",
    "NORM2",
    "NULL",
    "PACK",
    "PARITY",
    "POPCNT",
    "POPPAR",
    "PRESENT",
    "PRODUCT",
    "RADIX",
    "RANDOM_NUMBER",
    "RANDOM_SEED",
    "REPEAT",
    "RESHAPE",
    "RRSPACING",
    "SAME_TYPE_AS",
    "SCALE",
    "SCAN",
    "SELECTED_CHAR_KIND",
    "SELECTED_INT_KIND",
    "SELECTED_REAL_KIND",
    "SET_EXPONENT",
    "SHAPE",
    "SIZE",
    "SPACING",
    "SPREAD",
    "STORAGE_SIZE",
    "SUM",
    "SYSTEM_CLOCK",
    "TINY",
    "TRAILZ",
    "TRANSFER",
    "TRANSPOSE",
    "TRIM",
    "UBOUND",
    "UNPACK",
    "VERIFY",
};

bool is_skipped(unsigned type) { return (type & (TOK_CHAR1 | TOK_CHAR2 | TOK_ERROR)) != 0; }

// Restores keyword recognition however the fetch ends.
class KeywordsOff {
 public:
  KeywordsOff(source::Scanner& scanner, bool off)
      : scanner_(scanner), was_on_(scanner.keywords_on()) {
    if (off) scanner_.set_keywords_on(false);
  }
  ~KeywordsOff() { scanner_.set_keywords_on(was_on_); }
  KeywordsOff(const KeywordsOff&) = delete;
  KeywordsOff& operator=(const KeywordsOff&) = delete;

 private:
  source::Scanner& scanner_;
  bool was_on_;
};

}  // namespace

bool is_later_intrinsic(std::string_view name) {
  // Names come in upper case from both readers. Nearly every name of a free-form
  // source is asked about: a hash set answers in one probe.
  static const model::ViewSet later = [] {
    model::ViewSet set;
    for (std::string_view entry : kLaterIntrinsics) set.insert(entry);
    return set;
  }();
  return later.contains(name);
}

void TokenFilter::start_file(source::SourceForm form) {
  free_form_ = form == source::SourceForm::free_form;
  type_ = TOK_DELIM;
  at_end_ = false;
  starts_statement_ = true;
  next_starts_statement_ = true;
  continuation_ = false;
  after_end_ = false;
  text_ = {};
  first_dropped_.reset();
  statement_bytes_ = pending_bytes_ = 0;
  statement_comment_bytes_ = pending_comment_bytes_ = 0;
}

bool TokenFilter::starts_with(std::string_view prefix) const {
  return trg::starts_with_ignoring_case(text(), prefix);
}

bool TokenFilter::ends_statement() const {
  if (at_end_) return true;
  std::string_view t = text();
  return free_form_ && type_ == TOK_DELIM && (t == "\n" || t == ";");
}

int TokenFilter::peek_char() {
  if (!free_form_) return scanner_.statement_rest_first();
  if (!scanner_.has_reader()) return -1;
  source::SourceReader& reader = scanner_.reader();
  int c = reader.skip_blanks();
  reader.unread_char(c);
  return c;
}

bool TokenFilter::statement_has_more() {
  if (at_end_) return false;
  if (!free_form_) return !scanner_.statement_rest_empty();
  if (ends_statement()) return false;
  int c = peek_char();
  return c >= 0 && c != '\n' && c != ';' && c != '!';
}

std::string_view TokenFilter::statement_rest() const { return scanner_.statement_rest(); }

std::string_view TokenFilter::text_after() const {
  if (!free_form_) return scanner_.statement_rest();
  return scanner_.has_reader() ? scanner_.reader().upcoming() : std::string_view();
}

void TokenFilter::replace_current(std::string_view text, unsigned type, std::size_t advance) {
  replacement_.assign(text);
  text_ = replacement_;
  type_ = type;
  scanner_.advance_statement(advance);
}

void TokenFilter::skip_line() {
  if (!scanner_.has_reader()) return;
  source::SourceReader& reader = scanner_.reader();
  for (;;) {
    int last = 0;
    int quote = 0;
    bool comment = false;
    int c;
    while ((c = reader.read_char()) >= 0 && c != '\n') {
      if (comment) continue;
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == '!') {
        comment = true;
        continue;
      }
      if (c != ' ' && c != '\t') last = c;
    }
    // A line that ends in '&' goes on on the next one.
    if (c < 0 || last != '&') break;
  }
  next_starts_statement_ = true;
  continuation_ = false;
}

void TokenFilter::drop_statement() {
  if (free_form_) {
    skip_line();
  } else {
    scanner_.drop_statement_rest();
  }
}

void TokenFilter::count_control(std::string_view t, bool after_else) {
  if (free_form_ && after_end_) return;
  bool counts = false;
  switch (t.size()) {  // most tokens are ruled out by their length alone
    case 2:
      counts = equal_ignoring_case(t, "DO") || (!after_else && equal_ignoring_case(t, "IF"));
      break;
    case 4:
      counts = equal_ignoring_case(t, "ELSE") || equal_ignoring_case(t, "CASE") ||
               equal_ignoring_case(t, "GOTO");
      break;
    case 6:
      counts = equal_ignoring_case(t, "RETURN") || (!after_else && equal_ignoring_case(t, "ELSEIF"));
      break;
    case 7:
      counts = equal_ignoring_case(t, "DOWHILE");
      break;
    default:
      break;
  }
  if (counts) ++control_count_;
}

// Fixed form: the scanner calls any name before '(' that starts with an
// intrinsic name an intrinsic (INTERP(X) for INT); only the names themselves
// are, and so are the later standards' intrinsics. Free form: the scanner marks every word that
// starts with a keyword (INFO for IN, DOT for DO) and no intrinsic at all; a keyword is a keyword
// only when it is the whole word, the input/output statements are intrinsic calls as in fixed form,
// and an intrinsic name counts as one before '('.
unsigned TokenFilter::settle_type(std::string_view t, unsigned raw) {
  if (!free_form_) {
    if (raw == TOK_BUILTIN && (t.front() == '%' || !source::lookup_io_keyword(t, true).empty() ||
                               !source::lookup_intrinsic(t, true).empty())) {
      return TOK_BUILTIN;
    }
    if ((raw == TOK_NAME || raw == TOK_BUILTIN) && scanner_.statement_rest_first() == '(' &&
        is_later_intrinsic(t)) {
      return TOK_BUILTIN;
    }
    return raw == TOK_BUILTIN ? TOK_NAME : raw;
  }
  unsigned type = raw;
  if (raw == TOK_KEYWORD || raw == TOK_TYPE) {
    const source::KeywordEntry* keyword = source::lookup_keyword(t, source::kKeywordFreeForm);
    if (keyword == nullptr || keyword->text.size() != t.size()) {
      type = TOK_NAME;
    } else if (raw == TOK_KEYWORD && !source::lookup_io_keyword(t, true).empty()) {
      return TOK_BUILTIN;
    }
  }
  // The look-ahead reads on past blanks and may warn about what it meets there, so
  // it comes only after a name that could be an intrinsic: the warnings then keep
  // their order with the recognizer's own.
  if (type == TOK_NAME && (!source::lookup_intrinsic(t, true).empty() || is_later_intrinsic(t)) &&
      peek_char() == '(') {
    return TOK_BUILTIN;
  }
  return type;
}

bool TokenFilter::fetch(bool names) {
  bool after_else = false;
  for (;;) {
    const bool begins = free_form_ ? next_starts_statement_ : scanner_.at_statement_start();
    if (free_form_ && begins && scanner_.has_reader()) {
      pending_bytes_ = scanner_.byte_position();
      pending_comment_bytes_ = scanner_.comment_bytes();
    }
    int result;
    {
      KeywordsOff keywords(scanner_, names);
      result = scanner_.next_token();
    }
    if (result < 0) {
      text_ = scanner_.token_text();
      at_end_ = true;
      type_ = TOK_DELIM;
      starts_statement_ = begins;
      return false;
    }
    if (!free_form_ && begins) {
      // The fixed-form reader notes where the statement it assembled began.
      pending_bytes_ = scanner_.reader().statement_offset();
      pending_comment_bytes_ = scanner_.reader().statement_comment_bytes();
    }
    const unsigned raw = scanner_.token_type();
    const std::string_view t = scanner_.token_text();
    if (is_skipped(raw)) {
      if (free_form_ && raw == TOK_ERROR) continuation_ = true;
      continue;
    }
    if (free_form_) {
      bool line_end = t == "\n";
      if (line_end && continuation_) {
        continuation_ = false;
        continue;
      }
      continuation_ = false;
    }
    if (begins) {
      if (t.front() == '#') {
        drop_statement();
        continue;
      }
      if ((!free_form_ && equal_ignoring_case(t, "DATA")) || equal_ignoring_case(t, "FORMAT") ||
          equal_ignoring_case(t, "IMPLICIT") || equal_ignoring_case(t, "PARAMETER")) {
        if (!first_dropped_ && position_ != nullptr) {
          first_dropped_ =
              StatementStart{position_->file(), position_->line(), position_->global_line(),
                             pending_bytes_, pending_comment_bytes_};
        }
        drop_statement();
        continue;
      }
    }
    count_control(t, after_else);
    if (free_form_) {
      next_starts_statement_ =
          (raw == TOK_DELIM && (t == "\n" || t == ";")) || (begins && raw == TOK_NUMBER);
    }
    if (equal_ignoring_case(t, "ELSE")) {
      after_else = true;
      after_end_ = false;
      continue;
    }
    after_end_ = free_form_ && begins && equal_ignoring_case(t, "END");
    starts_statement_ = begins;
    text_ = t;
    if (begins) {
      statement_bytes_ = pending_bytes_;
      statement_comment_bytes_ = pending_comment_bytes_;
    }
    type_ = settle_type(t, raw);
    return true;
  }
}

bool TokenFilter::next() { return fetch(false); }

bool TokenFilter::next_name() { return fetch(true); }

}  // namespace trg::recognize
