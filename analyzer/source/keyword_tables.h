// The scanner's five lookup tables: statement keywords with their language and
// type flags, I/O keywords, dotted operators, % functions and intrinsic names.
// Table order decides which entry wins; every comparison ignores ASCII case.
#pragma once

#include <string_view>

namespace trg::source {

// Flags of a statement keyword.
inline constexpr unsigned kKeywordFixedForm = 1;  // valid for FORTRAN 77
inline constexpr unsigned kKeywordFreeForm = 2;   // valid for FORTRAN 90
inline constexpr unsigned kKeywordType = 16;      // a type keyword

struct KeywordEntry {
  std::string_view text;
  unsigned flags;
};

// The first keyword of the text's letter group (A to Z, everything else) that is
// a prefix of `text` and holds `language_flag` (kKeywordFixedForm or
// kKeywordFreeForm), or nullptr. Longer keywords come before their prefixes.
const KeywordEntry* lookup_keyword(std::string_view text, unsigned language_flag);

// The I/O keyword (CLOSE ... WRITE) that is a prefix of `text` (`exact`: equal to
// it), or an empty view.
std::string_view lookup_io_keyword(std::string_view text, bool exact);

// The intrinsic name that is a prefix of `text` (`exact`: equal to it), or an
// empty view.
std::string_view lookup_intrinsic(std::string_view text, bool exact);

// The dotted operator (.FALSE. ... .NOT.) that is a prefix of `text`, or empty.
std::string_view lookup_dot_operator(std::string_view text);

// The % function (%DESCR, %LOC, %REF, %VAL) that is a prefix of `text`, or empty.
std::string_view lookup_percent_function(std::string_view text);

// ASCII case-insensitive: does `text` start with `prefix`?
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);

}  // namespace trg::source
