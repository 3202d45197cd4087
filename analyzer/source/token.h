// What the token readers deliver: the token type bits the recognizers test, the
// source form that selects a reader, and the token text buffer. A token holds
// at most kTokenLimit characters; the buffer never grows past that.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace trg::source {

// Token types. They are bit values so that a recognizer can test a mask.
enum TokenType : unsigned {
  TOK_DELIM = 1,      // delimiter or operator; also the end-of-file token (text "\xff")
  TOK_NAME = 2,       // identifier that is not a keyword
  TOK_NUMBER = 4,     // digits (fixed form); identifier-like run starting with a digit (free form)
  TOK_KEYWORD = 8,    // statement keyword
  TOK_TYPE = 16,      // type keyword
  TOK_CHAR1 = 32,     // character constant in apostrophes (text without the quotes)
  TOK_CHAR2 = 64,     // character constant in double quotes
  TOK_BRACE = 128,    // '{' or '}' (free form)
  TOK_BUILTIN = 256,  // I/O keyword, intrinsic name before '(', % function
  TOK_ERROR = 512,    // illegal character (empty text) or unclosed constant
};

// The language of a file: FORTRAN 77 fixed form or FORTRAN 90 free form.
enum class SourceForm {
  fixed_form,
  free_form,
};

// next_token() results.
inline constexpr int kTokenMore = 1;
inline constexpr int kTokenEnd = -1;

inline constexpr std::size_t kTokenLimit = 3999;
inline constexpr char kEndOfFileByte = '\xff';

// The text of the current token. Appends beyond kTokenLimit are refused; the
// caller decides what an overflow means.
class TokenBuffer {
 public:
  void clear() { size_ = 0; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  bool full() const { return size_ >= kTokenLimit; }
  std::string_view view() const { return {text_, size_}; }
  const char* c_str() {
    text_[size_] = '\0';
    return text_;
  }

  // Returns false (and appends nothing) when the buffer is full.
  bool append(char c) {
    if (size_ >= kTokenLimit) return false;
    text_[size_++] = c;
    return true;
  }
  // Appends as much of `text` as fits; returns false when some of it did not fit.
  bool append(std::string_view text) {
    std::size_t room = kTokenLimit - size_;
    std::size_t n = text.size() < room ? text.size() : room;
    std::memcpy(text_ + size_, text.data(), n);
    size_ += n;
    return n == text.size();
  }
  void assign(std::string_view text) {
    size_ = 0;
    append(text);
  }
  // Drops the last character (used when a free-form continuation '&' turns out
  // to end its line).
  void pop_back() {
    if (size_ > 0) --size_;
  }
  char back() const { return size_ > 0 ? text_[size_ - 1] : '\0'; }

 private:
  char text_[kTokenLimit + 1];
  std::size_t size_ = 0;
};

}  // namespace trg::source
