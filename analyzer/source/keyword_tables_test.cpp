/*
 * Tests the five lookup tables through their public functions. Statement keywords come from one
 * table of cases, each looked up under both language flags; I/O keywords, intrinsics, dotted
 * operators and % functions are checked one expectation at a time. Together the expectations pin
 * down table order, prefix versus exact matching, and that case is ignored.
 */
#include "analyzer/source/keyword_tables.h"

#include <gtest/gtest.h>

namespace trg::source {
namespace {

// Turns a lookup into one comparable string: "-" when nothing matches, else the table's upper-case
// text with "/type" added when kKeywordType is set. For example, "integer" under either flag gives
// "INTEGER/type".
std::string keyword(std::string_view text, unsigned language) {
  const KeywordEntry* entry = lookup_keyword(text, language);
  if (entry == nullptr) return "-";
  return std::string(entry->text) + ((entry->flags & kKeywordType) ? "/type" : "");
}

TEST(KeywordTablesTest, StatementKeywordsByPrefixInTableOrder) {
  struct Case {
    std::string_view text;
    std::string fixed;
    std::string free;
  };
  // "ENDFUNCTIONF" shows the language flag filtering entries: fixed form passes over ENDFUNCTION
  // and falls back to the shorter prefix END. "INX" likewise finds IN only in free form, and the
  // last two rows find nothing.
  const Case cases[] = {
      {"ENDDOX", "ENDDO", "ENDDO"},
      {"ENDFUNCTIONF", "END", "ENDFUNCTION"},  // ENDFUNCTION is FORTRAN 90 only
      {"END", "END", "END"},
      {"DOUBLEPRECISIONX", "DOUBLEPRECISION/type", "DOUBLEPRECISION/type"},
      {"DOWHILE(X)", "DOWHILE", "DOWHILE"},
      {"DO10I", "DO", "DO"},
      {"integer", "INTEGER/type", "INTEGER/type"},
      {"INTERFACEOPERATOR(+)", "-", "INTERFACEOPERATOR"},
      {"INX", "-", "IN"},
      {"PRECISIONX", "PRECISION/type", "PRECISION/type"},
      {"SELECTCASE", "-", "SELECTCASE"},
      {"ASSERT", "-", "-"},  // flags hold neither language
      {"VOLATILE", "-", "-"},
      {"MAP", "-", "-"},
      {"$include 'x'", "$INCLUDE", "$INCLUDE"},  // the group of everything but letters
      {"", "-", "-"},
      {"1X", "-", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(keyword(c.text, kKeywordFixedForm), c.fixed);
    EXPECT_EQ(keyword(c.text, kKeywordFreeForm), c.free);
  }
}

TEST(KeywordTablesTest, IoKeywords) {
  EXPECT_EQ(lookup_io_keyword("READ(5,*)", false), "READ");
  // With prefix matching, "readx" yields READ; the same text with exact matching yields nothing.
  EXPECT_EQ(lookup_io_keyword("readx", false), "READ");
  EXPECT_EQ(lookup_io_keyword("READX", true), "");
  EXPECT_EQ(lookup_io_keyword("rewind", true), "REWIND");
  EXPECT_EQ(lookup_io_keyword("FORMAT(A)", false), "FORMAT");
  EXPECT_EQ(lookup_io_keyword("XREAD", false), "");
  // READ is not a prefix of "REAL", so no I/O keyword matches even though both start with "REA".
  EXPECT_EQ(lookup_io_keyword("REAL", false), "");
}

TEST(KeywordTablesTest, IntrinsicsExactOrByPrefix) {
  EXPECT_EQ(lookup_intrinsic("ATAN2D", true), "ATAN2D");
  EXPECT_EQ(lookup_intrinsic("ATAN2DX", false), "ATAN2D");
  // "ATAN2X" yields ATAN2 rather than the shorter ATAN, which is also a prefix of it.
  EXPECT_EQ(lookup_intrinsic("ATAN2X", false), "ATAN2");
  EXPECT_EQ(lookup_intrinsic("ATANX", false), "ATAN");
  EXPECT_EQ(lookup_intrinsic("ATANX", true), "");
  EXPECT_EQ(lookup_intrinsic("sin", true), "SIN");
  EXPECT_EQ(lookup_intrinsic("ZZAXPY", true), "ZZAXPY");
  EXPECT_EQ(lookup_intrinsic("ABORT", true), "ABORT");
  EXPECT_EQ(lookup_intrinsic("SLAMCH", false), "");
  EXPECT_EQ(lookup_intrinsic("_X", false), "");
}

TEST(KeywordTablesTest, DottedOperatorsAndPercentFunctions) {
  EXPECT_EQ(lookup_dot_operator(".eq.B"), ".EQ.");
  EXPECT_EQ(lookup_dot_operator(".EQV.B"), ".EQV.");
  EXPECT_EQ(lookup_dot_operator(".NEQV.B"), ".NEQV.");
  EXPECT_EQ(lookup_dot_operator(".true."), ".TRUE.");
  // ".EQ" lacks its closing dot and ".5" starts a number, so neither is a dotted operator.
  EXPECT_EQ(lookup_dot_operator(".EQ"), "");
  EXPECT_EQ(lookup_dot_operator(".5"), "");
  EXPECT_EQ(lookup_percent_function("%valx"), "%VAL");
  EXPECT_EQ(lookup_percent_function("%DESCR(A)"), "%DESCR");
  EXPECT_EQ(lookup_percent_function("%X"), "");
}

}  // namespace
}  // namespace trg::source
