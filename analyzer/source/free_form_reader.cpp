/*
 * Cuts free-form tokens straight from the SourceReader: next_token skips blanks and an inline '!'
 * comment, then picks a reader from the first character: line end, brace, character constant, word
 * or delimiter. Each reader fills context_.token and finishes through deliver, which sets the type
 * and marks the line as holding code; end_of_file and stop_scan return kTokenEnd instead. A
 * constant that does not close sets the reader's stopped flag, and from then on every call gives
 * the end-of-file token.
 */
#include "analyzer/source/free_form_reader.h"

#include "analyzer/source/keyword_tables.h"

namespace trg::source {

using Kind = ScanContext::Kind;
using Gate = ScanContext::Gate;

// Only a non-empty token marks the line as code; the error token for an unusable character is
// delivered with empty text, so it does not count.
int FreeFormReader::deliver(unsigned type) {
  context_.token_type = type;
  if (!context_.token.empty()) reader_.set_line_has_code();
  return kTokenMore;
}

int FreeFormReader::end_of_file() {
  context_.token.assign(std::string_view(&kEndOfFileByte, 1));
  context_.token_type = TOK_DELIM;
  reader_.close_code_line();
  return kTokenEnd;
}

// `overflow` lives for one token, so the overflow is reported once and the bytes after it are
// skipped.
void FreeFormReader::add(char c, bool& overflow) {
  if (overflow) return;
  if (!context_.token.append(c)) {
    overflow = true;
    // Returns only with -ignoflow; the rest of the token is then dropped.
    context_.token_overflow(reader_.statement_file(), reader_.statement_line(), reader_.rewound());
  }
}

int FreeFormReader::next_token() {
  TokenBuffer& token = context_.token;
  token.clear();
  // After stop_scan the reader stays stopped, so each later call returns the end-of-file token
  // right away.
  if (reader_.stopped()) return end_of_file();

  int c = reader_.skip_blanks();
  // The comment runs to the line end and the byte read next is that line end, so a comment-only
  // line still yields its "\n" delimiter token.
  if (c == '!') {
    reader_.add_comment_bytes(1);
    reader_.skip_to_line_end();
    c = reader_.read_char();
  }
  if (c < 0) return end_of_file();
  // The line-end token bypasses deliver, so a blank or comment-only line is not marked as holding
  // code.
  if (c == '\n') {
    token.append('\n');
    context_.token_type = TOK_DELIM;
    return kTokenMore;
  }
  if (c == '{' || c == '}') {
    token.append(static_cast<char>(c));
    return deliver(TOK_BRACE);
  }
  if (c == '\'' || c == '"') return read_constant(static_cast<char>(c));
  // Identifier characters are tested before delimiters; digits are among them, so "123abc" is read
  // as one run and typed by its first byte.
  if (context_.chars.identifier(c)) return read_word(c);
  if (!context_.chars.free_delimiter(static_cast<unsigned char>(c))) {
    // Not usable here (the continuation mark '&' among others); no message.
    return deliver(TOK_ERROR);
  }
  return read_delimiter(c);
}

int FreeFormReader::read_word(int first) {
  TokenBuffer& token = context_.token;
  const CharacterClasses& chars = context_.chars;
  bool overflow = false;
  add(to_upper_ascii(static_cast<char>(first)), overflow);
  for (;;) {
    // The peek path takes plain bytes without a push-back; when it gives nothing, the byte is read
    // with read_char, and one that cannot continue the name is pushed back for the next token.
    int c = reader_.peek_plain();
    if (c >= 0) {
      if (!chars.identifier(c)) break;
      reader_.skip_peeked();
      add(to_upper_ascii(static_cast<char>(c)), overflow);
      continue;
    }
    c = reader_.read_char();
    if (!chars.identifier(c)) {
      reader_.unread_char(c);
      break;
    }
    add(to_upper_ascii(static_cast<char>(c)), overflow);
  }
  // A word that starts with a digit is a number whatever follows it, which gives 123ABC:#. Only
  // other words are looked up as keywords, and only while keywords are on.
  if (is_digit(first)) return deliver(TOK_NUMBER);
  if (context_.keywords_on) {
    const KeywordEntry* keyword = lookup_keyword(token.view(), kKeywordFreeForm);
    if (keyword != nullptr)
      return deliver((keyword->flags & kKeywordType) ? TOK_TYPE : TOK_KEYWORD);
  }
  return deliver(TOK_NAME);
}

int FreeFormReader::read_delimiter(int c) {
  TokenBuffer& token = context_.token;
  token.append(static_cast<char>(c));
  if (c == '.') {
    // A dotted operator: letters between two dots, the first one of "AEFGLNOT".
    std::string_view ahead = reader_.upcoming();
    std::size_t n = 0;
    while (n < ahead.size() && n < kTokenLimit - 2 &&
           ((ahead[n] >= 'A' && ahead[n] <= 'Z') || (ahead[n] >= 'a' && ahead[n] <= 'z'))) {
      ++n;
    }
    if (n > 0 && n < ahead.size() && ahead[n] == '.' &&
        std::string_view("AEFGLNOT").find(to_upper_ascii(ahead[0])) != std::string_view::npos) {
      for (std::size_t i = 0; i < n; ++i) token.append(to_upper_ascii(ahead[i]));
      token.append('.');
      reader_.skip_peeked(n + 1);
    }
    return deliver(TOK_DELIM);
  }
  // '*', ':' and '=' pair only with themselves (**, ::, ==), and '/', '<' and '>' only with a
  // following '=' (/=, <=, >=). So "=>" gives '=' and then '>' as separate tokens.
  const bool doubles = c == '*' || c == ':' || c == '=';
  const bool takes_equal = c == '/' || c == '<' || c == '>';
  if (doubles || takes_equal) {
    int next = reader_.read_char();
    if ((doubles && next == c) || (takes_equal && next == '=')) {
      token.append(static_cast<char>(next));
    } else {
      reader_.unread_char(next);
    }
  }
  return deliver(TOK_DELIM);
}

// Runs to the same quote. A line end inside is allowed only after '&' (blanks may
// follow it); the next line must then continue with blanks and '&'.
int FreeFormReader::read_constant(char quote) {
  TokenBuffer& token = context_.token;
  // The line where the constant opened; each stop message names it, even when the constant has
  // already run onto later lines.
  const std::uint32_t line = reader_.line_number();
  bool overflow = false;
  for (;;) {
    int c = reader_.read_char();
    if (c < 0) return stop_scan(line, "unexpected end of file");
    if (c == quote) return deliver(quote == '\'' ? TOK_CHAR1 : TOK_CHAR2);
    // Trailing blanks are trimmed first, so "AB&  " still ends in '&'. The '&' is then dropped,
    // and the next line must show '&' after its blanks: 'AB&' followed by '&CD' gives ABCD.
    // Otherwise the byte found is pushed back and the scan stops.
    if (c == '\n') {
      while (!token.empty() && (token.back() == ' ' || token.back() == '\t')) token.pop_back();
      bool continued = !token.empty() && token.back() == '&';
      if (continued) {
        token.pop_back();
        int mark = reader_.skip_blanks();
        if (mark == '&') continue;
        if (mark < 0) return stop_scan(line, "unexpected end of file");
        reader_.unread_char(mark);
      }
      return stop_scan(line, quote == '\'' ? "no closing single quote" : "unexpected newline");
    }
    add(static_cast<char>(c), overflow);
  }
}

int FreeFormReader::stop_scan(std::uint32_t line, const char* reason) {
  // On a rewound pass no message is issued, but the reader is still stopped and the error type
  // still set.
  if (!reader_.rewound()) {
    context_.report(Kind::error, Gate::always, reader_.statement_file(), line, kLevelMain,
                    "%s - file scan stopped", reason);
  }
  reader_.set_stopped();
  context_.token_type = TOK_ERROR;
  return kTokenEnd;
}

}  // namespace trg::source
