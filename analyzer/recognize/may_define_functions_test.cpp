#include <gtest/gtest.h>

#include <string>

#include "analyzer/recognize/top_level.h"

namespace trg::recognize {
namespace {

TEST(MayDefineFunctions, FindsTheWordInAnyCaseOnStatementLines) {
  EXPECT_TRUE(may_define_functions("      REAL FUNCTION F(X)\n"));
  EXPECT_TRUE(may_define_functions("      real function f(x)\n"));
  EXPECT_TRUE(may_define_functions("      REAL FuNcTiOn F(X)\n"));
  EXPECT_TRUE(may_define_functions("      INTEGERFUNCTIONF(X)"));  // no final line feed
  EXPECT_TRUE(may_define_functions("\tFUNCTION F(X)\r\n"));
  EXPECT_FALSE(may_define_functions("      SUBROUTINE S(X)\n      END\n"));
  EXPECT_FALSE(may_define_functions("      FUNCTIO N\n"));
  EXPECT_FALSE(may_define_functions("      FUNKTION\n"));
  EXPECT_FALSE(may_define_functions(""));
}

TEST(MayDefineFunctions, TheWordIsFoundWhereverItStartsAfterOtherFs) {
  // Lines are searched eight bytes at a time: the word must be found at every
  // offset, also right after F's that do not begin it.
  for (std::size_t shift = 0; shift < 17; ++shift) {
    const std::string before = "      " + std::string(shift, 'F');
    EXPECT_TRUE(may_define_functions(before + "FUNCTION X\n")) << shift;
    EXPECT_TRUE(may_define_functions(before + "fUnCtIoN")) << shift;
    EXPECT_FALSE(may_define_functions(before + "FUNCTIOX\n")) << shift;
    EXPECT_FALSE(may_define_functions(before + "FUNCTIO")) << shift;
  }
}

TEST(MayDefineFunctions, PassesOverCommentsAndShortLines) {
  EXPECT_FALSE(may_define_functions("C     FUNCTION F\n*     function\n!     FUNCTION\n"));
  EXPECT_FALSE(may_define_functions("cFUNCTION\n$FUNCTION\n"));
  EXPECT_FALSE(may_define_functions("FUNCT \n"));  // six bytes or fewer once trimmed
}

TEST(MayDefineFunctions, AWordSplitOverAContinuationLineCounts) {
  EXPECT_TRUE(may_define_functions("      REAL FUNC\n     $TION F(X)\n"));
  EXPECT_TRUE(may_define_functions("      REAL F\nC comment between\n     &UNCTION F(X)\n"));
  EXPECT_TRUE(may_define_functions("      REAL FUNCTIO   \n&N F(X)\n"));
  EXPECT_TRUE(may_define_functions("      X = DEF\n     1 + 1\n"));  // any start of the word
  // The next statement line is no continuation: its column 6 is blank.
  EXPECT_FALSE(may_define_functions("      REAL FUNC\n      X = 1\n     $ + 2\n"));
  // A tab in the label field starts a statement, whatever column 6 holds.
  EXPECT_FALSE(may_define_functions("      REAL FUNC\n1\t   X = 1\n"));
  EXPECT_FALSE(may_define_functions("      REAL FUN C\n     $TION\n"));
}

}  // namespace
}  // namespace trg::recognize
