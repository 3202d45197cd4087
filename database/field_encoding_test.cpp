/*
 * Tests the two field encodings in both directions. Text fields are checked for padding, cutting
 * and trimming when read back. Number fields are checked for right alignment, for the row of '*'
 * that replaces a number too wide for its width, and for number_fits agreeing with encode_number
 * on every case. Decoding is checked to accept blanks, signs and leading white space, and to
 * reject every other text and any value past the 64-bit range.
 */
#include "database/field_encoding.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace trg::dbf {
namespace {

// The field starts as '?' bytes, so any byte that encode_text leaves unwritten shows up in the
// compared result.
std::string encoded_text(std::string_view text, std::size_t width) {
  std::string field(width, '?');
  encode_text(text, field);
  return field;
}

TEST(TextField, PadsWithBlanksCutsToTheWidthAndReadsBackTrimmed) {
  EXPECT_EQ(encoded_text("AB", 5), "AB   ");
  EXPECT_EQ(encoded_text("ABCDEFG", 5), "ABCDE");
  EXPECT_EQ(encoded_text("", 3), "   ");
  EXPECT_EQ(decode_text("AB   "), "AB");
  EXPECT_EQ(decode_text(" A B "), " A B");  // leading and inner blanks stay
  EXPECT_EQ(decode_text(std::string_view("AB\0CD", 5)), "AB");
  EXPECT_EQ(decode_text("     "), "");
}

TEST(NumberField, RightAlignsAndRefusesWhatDoesNotFit) {
  struct Case {
    std::int64_t value;
    std::size_t width;
    const char* field;  // what the field holds afterwards
    bool fits;
  };
  // The sign takes a column: in width 5, 99999 and -9999 fit, but 100000 and -10000 need six
  // characters and leave "*****".
  const Case kCases[] = {
      {7, 5, "    7", true},
      {-7, 5, "   -7", true},
      {0, 5, "    0", true},
      {99999, 5, "99999", true},
      {100000, 5, "*****", false},
      {-9999, 5, "-9999", true},
      {-10000, 5, "*****", false},
      {9999999, 7, "9999999", true},
      {10000000, 7, "*******", false},
      {std::numeric_limits<std::int32_t>::min(), 11, "-2147483648", true},
      {4294967295, 10, "4294967295", true},
      {12345, 1, "*", false},
  };
  // Each case checks three things: the return value, the bytes left in the field, and number_fits.
  // This keeps the width check and the writer from disagreeing on any case.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    std::string field(c.width, '?');
    EXPECT_EQ(encode_number(c.value, field), c.fits);
    EXPECT_EQ(field, c.field);
    EXPECT_EQ(number_fits(c.value, c.width), c.fits);
  }
}

TEST(NumberField, ReadsSignedDecimalsAndRejectsAnythingElse) {
  struct Case {
    std::string_view field;
    std::optional<std::int64_t> value;  // nullopt: not a number
  };
  // 9223372036854775807 is the int64 maximum, so the next case, one above it, must be refused
  // rather than wrapped.
  const Case kCases[] = {
      {"   42", 42},
      {"  -42", -42},
      {"  +42", 42},
      {"     ", 0},                        // all blank reads as 0
      {"", 0},                             // zero width
      {std::string_view("\0\0\0", 3), 0},  // nothing before the NUL
      {"42   ", 42},                       // trailing blanks are removed first
      {"\t 42", 42},                       // leading white space of any kind
      {"-2147483648", -2147483648LL},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"9223372036854775808", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"*****", std::nullopt},  // the overflow mark
      {"  -  ", std::nullopt},
      {" 4 2 ", std::nullopt},
      {" 12ab", std::nullopt},
      {" 1.50", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.field));
    // The value starts at -1, so a case that expects 0 proves that decode_number actually wrote
    // it.
    std::int64_t value = -1;
    EXPECT_EQ(decode_number(c.field, &value), c.value.has_value());
    if (c.value) {
      EXPECT_EQ(value, *c.value);
    }
  }
}

}  // namespace
}  // namespace trg::dbf
