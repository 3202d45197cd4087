// The tokens the recognizer looks at, one at a time: character constants and
// unusable characters dropped, DATA, FORMAT, IMPLICIT and PARAMETER statements
// and preprocessor lines passed over, control statements counted on the way
// (ELSE IF once), and token types settled so that the unit rules can trust them.
// Only names and the statement boundaries of the current form reach the rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "analyzer/source/scanner.h"
#include "analyzer/source/token.h"

namespace trg::model {
class CurrentPosition;
struct SourceFile;
}  // namespace trg::model

namespace trg::recognize {

using source::TOK_BUILTIN;
using source::TOK_CHAR1;
using source::TOK_CHAR2;
using source::TOK_DELIM;
using source::TOK_ERROR;
using source::TOK_KEYWORD;
using source::TOK_NAME;
using source::TOK_NUMBER;
using source::TOK_TYPE;

// A name, a keyword or an intrinsic: what may name a unit or a callee.
inline constexpr unsigned kNameLike = TOK_NAME | TOK_KEYWORD | TOK_BUILTIN;
inline constexpr unsigned kNameOrIntrinsic = TOK_NAME | TOK_BUILTIN;

// True when `name` is an intrinsic procedure of Fortran 90 and later that the
// scanner's (FORTRAN 77 era) intrinsic list lacks, such as SIZE or TRIM.
bool is_later_intrinsic(std::string_view name);

// Where a statement begins: its file, line and run-wide line, its byte in the
// reader's text and the comment bytes counted before it.
struct StatementStart {
  model::SourceFile* file = nullptr;
  unsigned line = 0;
  unsigned global_line = 0;
  std::size_t bytes = 0;
  std::uint32_t comment_bytes = 0;
};

class TokenFilter {
 public:
  // `scanner` must outlive the filter.
  explicit TokenFilter(source::Scanner& scanner) : scanner_(scanner) {}

  // Starts reading a file in `form`: the first token begins a statement.
  void start_file(source::SourceForm form);
  // Where the statements passed over are located (see take_first_dropped()).
  void set_position(const model::CurrentPosition* position) { position_ = position; }
  bool free_form() const { return free_form_; }

  // next_significant_token: false at the end of the input (the scan may also
  // have stopped on an unclosed constant).
  bool next();
  // next_name_token: the same with keyword recognition off, so that the name
  // after a keyword is never split into keywords.
  bool next_name();

  // Valid until the next fetch.
  std::string_view text() const { return text_; }
  // The physical line the current token stands on (a call is located there).
  unsigned line() const { return scanner_.token_line(); }
  unsigned type() const { return type_; }
  // Equal to `word` (upper case) ignoring case.
  bool is(std::string_view word) const {
    if (text_.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      char c = text_[i];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
      if (c != word[i]) return false;
    }
    return true;
  }
  bool starts_with(std::string_view prefix) const;
  // The current token is the first of its statement (free form: a label before
  // it does not count).
  bool starts_statement() const { return starts_statement_; }
  // Free form: the current token ends its statement (a line end that is not a
  // continuation, a ';') or the input ended.
  bool ends_statement() const;
  // Another token follows the current one in its statement.
  bool statement_has_more();
  // Free form: the next character of the source after blanks, left unread; -1 at
  // the end. Fixed form: the first character of the statement rest.
  int peek_char();

  // Fixed form: the statement text after the current token.
  std::string_view statement_rest() const;
  // The text after the current token: fixed form, the rest of the statement text;
  // free form, the source bytes ahead (empty while a character is held back).
  std::string_view text_after() const;
  // The current token becomes `text` of `type`, and the statement rest moves on
  // by `advance` characters (the FUNCTION glued to a type keyword).
  void replace_current(std::string_view text, unsigned type, std::size_t advance);

  // Where the current statement begins in the reader's bytes, and the comment
  // bytes counted before it.
  std::size_t statement_bytes() const { return statement_bytes_; }
  std::uint32_t statement_comment_bytes() const { return statement_comment_bytes_; }

  unsigned control_count() const { return control_count_; }
  // Starts counting again from 0; with `keep_current` the current token, which
  // begins the unit, counts too.
  void reset_control_count(bool keep_current = false) {
    control_count_ = 0;
    if (keep_current) count_control(text_, false);
  }

  // The start of the first DATA, FORMAT, IMPLICIT or PARAMETER statement passed
  // over since the last call, if any; taken away by the call.
  std::optional<StatementStart> take_first_dropped() {
    std::optional<StatementStart> first = first_dropped_;
    first_dropped_.reset();
    return first;
  }

  // Free form: reads and drops the rest of the source line (and the lines it is
  // continued on); the next token begins a statement.
  void skip_line();

 private:
  bool fetch(bool names);
  void drop_statement();
  void count_control(std::string_view text, bool after_else);
  unsigned settle_type(std::string_view text, unsigned raw);

  source::Scanner& scanner_;
  bool free_form_ = false;
  unsigned type_ = TOK_DELIM;
  bool at_end_ = false;
  bool starts_statement_ = true;
  // Free form: whether the next raw token begins a statement.
  bool next_starts_statement_ = true;
  // Free form: an unusable character (the continuation mark '&') came last, so
  // a line end that follows continues the statement.
  bool continuation_ = false;
  // Free form: the previous token was END at the start of a statement; the word
  // after it (END IF, END DO) is not a control statement.
  bool after_end_ = false;
  unsigned control_count_ = 0;
  const model::CurrentPosition* position_ = nullptr;
  std::optional<StatementStart> first_dropped_;
  std::size_t statement_bytes_ = 0;
  std::uint32_t statement_comment_bytes_ = 0;
  std::size_t pending_bytes_ = 0;  // the snapshot of a statement whose first token was dropped
  std::uint32_t pending_comment_bytes_ = 0;
  std::string_view text_;
  std::string replacement_;
};

}  // namespace trg::recognize
