// Case-insensitive comparison of names and paths. Folding is to upper case, byte
// by byte, ASCII letters only: upper-case names then sort in plain byte order.
#pragma once

#include <string>
#include <string_view>

namespace trg {

inline unsigned char fold_upper(unsigned char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - ('a' - 'A')) : c;
}

inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold_upper(static_cast<unsigned char>(a[i])) != fold_upper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Negative, zero or positive, as strcmp of the upper-cased texts.
inline int compare_ignoring_case(std::string_view a, std::string_view b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    int ca = fold_upper(static_cast<unsigned char>(a[i]));
    int cb = fold_upper(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

inline bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

inline std::string to_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(fold_upper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace trg
