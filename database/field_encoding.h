// The two field encodings of a table record. C: text, left-aligned, blank padded,
// cut to the width. N: a decimal integer right-aligned in blanks. A number that
// does not fit its width is refused and never stored as a different number.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace trg::dbf {

// Fills `field` with blanks and copies the first min(size, width) bytes of `text`
// to its start.
void encode_text(std::string_view text, std::span<char> field);

// Writes `value` right-aligned in blanks. When its decimal text is wider than the
// field, fills the field with '*' (dBASE's overflow mark, which no reader takes
// for a number) and returns false.
bool encode_number(std::int64_t value, std::span<char> field);

// True when `value` fits an N field of `width` bytes.
bool number_fits(std::int64_t value, std::size_t width);

// The text of a C field: up to the first NUL, trailing blanks removed.
std::string decode_text(std::string_view field);

// The value of an N field: up to the first NUL, trailing blanks removed; nothing
// left reads as 0; otherwise leading white space, an optional sign and at least
// one digit must make up the rest. Returns false for anything else and for a
// value beyond 64 bits.
bool decode_number(std::string_view field, std::int64_t* value);

}  // namespace trg::dbf
