// Field encodings: fixed-width text and right-aligned decimal integers.
#include "database/field_encoding.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace trg::dbf {

namespace {

// The bytes of a field as a C string reads them, without trailing blanks.
std::string_view trimmed(std::string_view field) {
  // Text after the first NUL is dropped before trailing blanks, so a NUL-padded field decodes like
  // a blank-padded one.
  field = field.substr(0, field.find('\0'));
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return field;
}

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// Longer text is cut to the field's width; shorter text is padded with blanks.
void encode_text(std::string_view text, std::span<char> field) {
  std::fill(field.begin(), field.end(), ' ');
  const std::size_t count = std::min(text.size(), field.size());
  std::copy_n(text.begin(), count, field.begin());
}

bool encode_number(std::int64_t value, std::span<char> field) {
  char digits[24];
  // 24 characters hold any int64, whose longest form, the minimum, is 20 characters with its sign.
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  const std::size_t length = static_cast<std::size_t>(result.ptr - digits);
  // A value too wide leaves the field filled with '*' rather than untouched, so a record written
  // after a failure shows asterisks, which decode_number rejects.
  if (length > field.size()) {
    std::fill(field.begin(), field.end(), '*');
    return false;
  }
  std::fill(field.begin(), field.end() - static_cast<std::ptrdiff_t>(length), ' ');
  std::copy_n(digits, length, field.end() - static_cast<std::ptrdiff_t>(length));
  return true;
}

bool number_fits(std::int64_t value, std::size_t width) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return static_cast<std::size_t>(result.ptr - digits) <= width;
}

std::string decode_text(std::string_view field) { return std::string(trimmed(field)); }

// A field that is blank, or empty after trimming, decodes as 0 and succeeds.
bool decode_number(std::string_view field, std::int64_t* value) {
  std::string_view text = trimmed(field);
  std::size_t pos = 0;
  while (pos < text.size() && is_white_space(text[pos])) ++pos;
  if (pos == text.size()) {
    *value = 0;
    return true;
  }
  const bool negative = text[pos] == '-';
  if (text[pos] == '-' || text[pos] == '+') ++pos;
  // A sign with no digits after it is rejected.
  if (pos == text.size()) return false;
  // Accumulate towards the sign's side so that the most negative value parses.
  std::int64_t result = 0;
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c < '0' || c > '9') return false;
    const int digit = c - '0';
    if (negative) {
      // The checks run before multiplying, so no step overflows: for the minimum, the last step
      // goes from -922337203685477580 to -9223372036854775808.
      if (result < (kMin + digit) / 10) return false;
      result = result * 10 - digit;
    } else {
      if (result > (kMax - digit) / 10) return false;
      result = result * 10 + digit;
    }
  }
  *value = result;
  return true;
}

}  // namespace trg::dbf
