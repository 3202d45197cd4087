#include "analyzer/source/parenthesized.h"

namespace trg::source {
namespace {

class Cursor {
 public:
  Cursor(std::string_view text, const ParenthesisRules& rules)
      : text_(text.substr(0, text.size() < rules.limit ? text.size() : rules.limit)),
        rules_(rules) {}

  bool at_end() const { return pos_ >= text_.size(); }
  std::size_t position() const { return pos_; }
  char peek() const { return text_[pos_]; }
  char take() { return text_[pos_++]; }

  // Free form, after a '&' that ends its line (blanks and a comment may follow):
  // moves to the next line, past its blanks and an optional '&'. False when the
  // '&' does not end the line.
  bool continue_line() {
    std::size_t p = pos_;
    while (p < text_.size() && (text_[p] == ' ' || text_[p] == '\t')) ++p;
    if (p < text_.size() && text_[p] == '!') {
      while (p < text_.size() && text_[p] != '\n') ++p;
    }
    if (p < text_.size() && text_[p] == '\r') ++p;
    if (p >= text_.size() || text_[p] != '\n') return false;
    ++p;
    while (p < text_.size() && (text_[p] == ' ' || text_[p] == '\t')) ++p;
    if (p < text_.size() && text_[p] == '&') ++p;
    pos_ = p;
    return true;
  }

  // Past a constant whose opening quote was taken. False when the statement (or
  // the limit) ends inside it.
  bool skip_constant(char quote) {
    const bool escapes = quote == '"' ? rules_.quote_escapes : rules_.apostrophe_escapes;
    while (!at_end()) {
      char c = take();
      if (c == quote) return true;
      if (c == '\\' && !rules_.free_form && !at_end() &&
          (peek() == '\\' || (peek() == quote && escapes))) {
        ++pos_;
        continue;
      }
      if (rules_.free_form) {
        if (c == '&' && continue_line()) continue;
        if (c == '\n' || c == '\r') return false;
      }
    }
    return false;
  }

  // The next character that is no blank (nor, in free form, a continuation or a
  // comment), left in place; -1 at the end of the statement.
  int next_significant() {
    while (!at_end()) {
      char c = peek();
      if (c == ' ' || c == '\t') {
        ++pos_;
        continue;
      }
      if (rules_.free_form) {
        if (c == '&') {
          ++pos_;
          if (continue_line()) continue;
          return -1;
        }
        if (c == '!' || c == '\n' || c == '\r' || c == ';') return -1;
      }
      return static_cast<unsigned char>(c);
    }
    return -1;
  }

  int char_after(int skip) const {
    std::size_t p = pos_ + static_cast<std::size_t>(skip);
    return p < text_.size() ? static_cast<unsigned char>(text_[p]) : -1;
  }

 private:
  std::string_view text_;
  const ParenthesisRules& rules_;
  std::size_t pos_ = 0;
};

}  // namespace

Parenthesized scan_parenthesized(std::string_view text, const ParenthesisRules& rules) {
  Parenthesized result;
  Cursor cursor(text, rules);
  unsigned depth = 1;  // parentheses and brackets alike
  while (!cursor.at_end()) {
    char c = cursor.take();
    switch (c) {
      case '\'':
      case '"':
        if (!cursor.skip_constant(c)) return result;
        break;
      case '(':
      case '[':
        ++depth;
        break;
      case ')':
      case ']':
        if (--depth == 0) {
          result.closed = true;
          result.end = cursor.position();
          result.next = cursor.next_significant();
          if (result.next >= 0) result.after_next = cursor.char_after(1);
          return result;
        }
        break;
      case ':':
        if (depth == 1) result.top_level_colon = true;
        break;
      default:
        if (!rules.free_form) break;
        if (c == '&') {
          cursor.continue_line();
        } else if (c == '!' || c == '\n' || c == '\r' || c == ';') {
          return result;  // the statement ends inside the list
        }
        break;
    }
  }
  return result;
}

}  // namespace trg::source
