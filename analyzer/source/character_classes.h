// Byte classes of one run's scanner, fixed by the options: identifier
// characters (-$, -J), the delimiter sets of both forms, and the bytes the
// character reader passes through untouched. Lookups are one table access.
#pragma once

#include <array>

#include "analyzer/run/options.h"

namespace trg::source {

class CharacterClasses {
 public:
  explicit CharacterClasses(const AnalyzerOptions& options);

  // Letters, digits, '_', bytes above 127 (names are kept as bytes), '$' with -$
  // and the characters of -J. Never the end-of-file byte 0xff.
  bool identifier(int c) const { return c >= 0 && c < 256 && identifier_[c]; }
  // "+-*/=()[]:,.'#", and '$' with -$.
  bool fixed_delimiter(unsigned char c) const { return fixed_delimiter_[c]; }
  // The 22 characters + - * / = ( ) [ ] : , . ' # ! " % @ ; < > ?, and '$' with -$.
  bool free_delimiter(unsigned char c) const { return free_delimiter_[c]; }
  // Bytes that need no check by the character reader (not CR, LF, 0x00, 0x1a,
  // 0xff, nor a tab when tabs are warned about).
  bool plain(unsigned char c) const { return plain_[c]; }

 private:
  std::array<bool, 256> identifier_{};
  std::array<bool, 256> fixed_delimiter_{};
  std::array<bool, 256> free_delimiter_{};
  std::array<bool, 256> plain_{};
};

inline char to_upper_ascii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
inline bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace trg::source
