/*
 * Checks the free-form token reader through the shared scanner fixture: a table of sources, each
 * with the "text:type" stream it must give, where "\n:d" is the line-end token every line
 * produces. Further tests turn on the dollar option, read the stop messages collected on the
 * screen, check which settings silence them, and push one character back through the reader
 * between tokens.
 */
#include "analyzer/source/free_form_reader.h"

#include <gtest/gtest.h>

#include "analyzer/source/scanner_test_support.h"

namespace trg::source {
namespace {

using FreeFormTest = testing::ScannerTest;

// One table row: a label for SCOPED_TRACE, the free-form source, and the expected stream.
struct Case {
  const char* name;
  std::string source;
  std::string expected;
};

// Worth noting in the table: "=>" comes out as '=' then '>'; an '&' outside a constant is an
// unusable character, seen as an empty error token; and a constant continued by '&' on one line
// but not on the next stops the scan at "ab".
TEST_F(FreeFormTest, TokenStreams) {
  const Case cases[] = {
      {"dotted operator", "a .eq. b\n", "A:n .EQ.:d B:n \\n:d EOF"},
      {"doubled operators", "x**2 == y :: z\n", "X:n **:d 2:# ==:d Y:n :::d Z:n \\n:d EOF"},
      {"operators with =", "a /= b <= c >= d => e\n",
       "A:n /=:d B:n <=:d C:n >=:d D:n =:d >:d E:n \\n:d EOF"},
      {"constant continued with & on both lines", "s = 'AB&\n   &CD'\n",
       "S:n =:d ABCD:c1 \\n:d EOF"},
      {"blanks after the continuation &", "s = \"AB&  \n  &C D\"\n", "S:n =:d ABC D:c2 \\n:d EOF"},
      {"keywords by prefix keep their text", "index = total + 1\n",
       "INDEX:k =:d TOTAL:k +:d 1:# \\n:d EOF"},
      {"type keyword", "integer :: i\n", "INTEGER:t :::d I:n \\n:d EOF"},
      {"comment after code", "call sub(x) ! note\n", "CALL:k SUB:n (:d X:n ):d \\n:d EOF"},
      {"comment-only line", "! only\n", "\\n:d EOF"},
      {"number-led identifier run", "123abc 4\n", "123ABC:# 4:# \\n:d EOF"},
      {"braces", "{ }\n", "{:b }:b \\n:d EOF"},
      {"continuation & outside a constant", "x = y &\n  + z\n",
       "X:n =:d Y:n :e \\n:d +:d Z:n \\n:d EOF"},
      {"a dot before a number is a delimiter", "x = 1.e5 + .5\n",
       "X:n =:d 1:# .:d E5:n +:d .:d 5:# \\n:d EOF"},
      {"dotted operator in lower case", "if (.not.a) b = .true.\n",
       "IF:k (:d .NOT.:d A:n ):d B:n =:d .TRUE.:d \\n:d EOF"},
      {"component selector %", "a%b = 1\n", "A:n %:d B:n =:d 1:# \\n:d EOF"},
      {"tabs separate tokens", "\tx\t=\t1\n", "X:n =:d 1:# \\n:d EOF"},
      {"CR LF and a lone CR end lines", "a\r\nb\rc", "A:n \\n:d B:n \\n:d C:n EOF"},
      {"dollar is unusable without -$", "a$b\n", "A:n :e B:n \\n:d EOF"},
      {"marker lines give no token", "# 3 '/inc/a.inc'\nx\n", "X:n \\n:d EOF"},
      {"unclosed apostrophe constant", "x = 'abc\ny = 1\n", "X:n =:d abc:e!"},
      {"unclosed double-quote constant", "x = \"abc\ny = 1\n", "X:n =:d abc:e!"},
      {"constant open at the end of the file", "x = 'abc", "X:n =:d abc:e!"},
      {"continued constant without & on the next line", "x = 'ab&\n  cd'\n", "X:n =:d ab:e!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tokens(c.source, SourceForm::free_form), c.expected);
  }
}

TEST_F(FreeFormTest, DollarOptionMakesItAnIdentifierCharacter) {
  options_.dollar_identifier = true;
  EXPECT_EQ(tokens("a$b\n", SourceForm::free_form), "A$B:n \\n:d EOF");
}

TEST_F(FreeFormTest, ScanStoppedMessagesNameTheConstantsLine) {
  tokens("x = 1\ny = 'abc\n", SourceForm::free_form);
  tokens("x = \"abc\n", SourceForm::free_form);
  tokens("x = 'abc", SourceForm::free_form);
  EXPECT_EQ(screen(),
            "/src/T.F(2): error: no closing single quote - file scan stopped\n"
            "/src/T.F(1): error: unexpected newline - file scan stopped\n"
            "/src/T.F(1): error: unexpected end of file - file scan stopped\n");
}

// Turning messages off does not hide the stop error, but a zero warning_mask does.
TEST_F(FreeFormTest, ScanStoppedNeedsOnlyTheLevelNotMessagesOn) {
  open("x = 'abc\n", SourceForm::free_form);
  scanner_->set_messages_on(false);
  rest_of_tokens();
  EXPECT_EQ(screen(), "/src/T.F(1): error: no closing single quote - file scan stopped\n");
  options_.warning_mask = 0;
  tokens("x = 'abc\n", SourceForm::free_form);
  EXPECT_EQ(screen(), "");
}

// After A, the recognizer peeks past blanks through the reader and pushes the '(' back; the rest
// of the stream must be unchanged.
TEST_F(FreeFormTest, OneCharacterLookAheadForTheRecognizer) {
  Scanner& scanner = open("a (1)\n", SourceForm::free_form);
  ASSERT_EQ(scanner.next_token(), 1);
  SourceReader& reader = scanner.reader();
  int c = reader.skip_blanks();
  EXPECT_EQ(c, '(');
  reader.unread_char(c);
  EXPECT_EQ(rest_of_tokens(), "(:d 1:# ):d \\n:d EOF");
}

}  // namespace
}  // namespace trg::source
