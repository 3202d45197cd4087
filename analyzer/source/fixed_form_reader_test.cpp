/*
 * Checks the fixed-form token reader through the shared scanner fixture: each test feeds source
 * text and compares the tokens it yields, written as "text:type" pairs joined by blanks and ending
 * in EOF or in an error mark. One table covers column rules, continuation, comments, constants,
 * blank removal and how keywords are cut from glued text. The other tests change options between
 * calls, pass a list of unit locals, switch keywords off mid-statement, and drive the
 * statement-rest calls the recognizer uses. The last one goes past the continuation limit and
 * checks the warning text.
 */
#include "analyzer/source/fixed_form_reader.h"

#include <gtest/gtest.h>

#include "analyzer/source/scanner_test_support.h"

namespace trg::source {
namespace {

using FixedFormTest = testing::ScannerTest;

// One table row: a label that SCOPED_TRACE shows when the row fails, the source text, and the
// token stream it must give.
struct Case {
  const char* name;
  std::string source;
  std::string expected;
};

// Statement text starting in column 7.
std::string s(const std::string& text) { return "      " + text + "\n"; }

// Rows worth tracing: in "columns beyond 72", "      X = 1" fills 11 columns and 61 blanks bring
// it to 72, so "99" stands in columns 73 and 74 and, with blanks gone, joins the 1 to give 199. In
// "backslash before apostrophe", the second apostrophe closes 'A\' and the one after B opens a
// constant that never closes, so the scan stops there.
TEST_F(FixedFormTest, TokenStreams) {
  const Case cases[] = {
      {"call glued to its callee", s("CALLFOO(X)"), "CALL:k FOO:n (:d X:n ):d EOF"},
      {"names are upper case, constants keep case", s("call foo('Ab')"),
       "CALL:k FOO:n (:d Ab:c1 ):d EOF"},
      {"doubled apostrophe", s("X = 'IT''S'"), "X:n =:d IT'S:c1 EOF"},
      {"doubled apostrophe across a continuation", s("X = 'IT'") + "     &'S'\n",
       "X:n =:d IT'S:c1 EOF"},
      {"blanks stay inside constants", s("X = ' A  B '"), "X:n =:d  A  B :c1 EOF"},
      {"double quote with escaped quote", s(R"(X = "A\"B")"), "X:n =:d A\"B:c2 EOF"},
      {"two backslashes give one", s(R"(X = 'A\\B')"), "X:n =:d A\\B:c1 EOF"},
      {"backslash before apostrophe without -b closes", s(R"(X = 'A\' B')"),
       "X:n =:d A\\:c1 B:n :e!"},
      {"backslash ending the statement continues the constant", s("X = 'AB\\") + s("cd'"),
       "X:n =:d ABcd:c1 EOF"},
      {"unclosed constant stops the scan", s("X = 'AB") + s("Y = 1"), "X:n =:d AB:e!"},
      {"label columns are not part of the statement", "  100 CONTINUE\n", "CONTINUE:k EOF"},
      {"continuation mark 0 in column 6", s("X = 1 +") + "     0  2\n", "X:n =:d 1:# +:d 2:# EOF"},
      {"ampersand in column 1 continues", s("X = 1 +") + "&      2\n", "X:n =:d 1:# +:d 2:# EOF"},
      {"comment lines, inline comments, empty lines",
       "C first\nc second\n* third\n! fourth\n\n     \n" + s("X = 1 ! note"), "X:n =:d 1:# EOF"},
      {"inline comment ends only its own line", s("CALL F(A, ! first") + "     &  B)\n",
       "CALL:k F:n (:d A:n ,:d B:n ):d EOF"},
      {"type keyword then FUNCTION cut", s("INTEGERFUNCTIONF(X)"),
       "INTEGER:t FUNCTION:k F:n (:d X:n ):d EOF"},
      {"longest keyword first", s("DOUBLEPRECISION X"), "DOUBLEPRECISION:t X:n EOF"},
      {"END followed by a name character is a name", s("ENDX = 1") + s("END"),
       "ENDX:n =:d 1:# END:k EOF"},
      {"free-form-only keyword is not one here", s("ALLOCATE(A)"), "ALLOCATE:n (:d A:n ):d EOF"},
      {"logical IF with GOTO and a dotted operator", s("IF(X.eq.1)GOTO10"),
       "IF:k (:d X:n .EQ.:d 1:# ):d GOTO:k 10:# EOF"},
      {"computed GOTO after IF", s("IF(X)GOTO(10,20),I"),
       "IF:k (:d X:n ):d GOTO:k (:d 10:# ,:d 20:# ):d ,:d I:n EOF"},
      {"STOP at the end of a statement, not inside a name", s("IF(X)STOP") + s("Y = STOPPER+1"),
       "IF:k (:d X:n ):d STOP:k Y:n =:d STOPPER:n +:d 1:# EOF"},
      {"a GOTO name ending the statement is cut (assigned GOTO)", s("IF(X)GOTOI"),
       "IF:k (:d X:n ):d GOTO:k I:n EOF"},
      {"THEN and CALL are cut from glued text", s("IF(A)THEN") + s("IF(B)CALLSUB"),
       "IF:k (:d A:n ):d THEN:k IF:k (:d B:n ):d CALL:k SUB:n EOF"},
      {"names beginning with STOP, GOTO, CALL or THEN inside an expression stay whole",
       s("IF(.NOT.STOPX())GOTO200") + s("X = CALLER(1) + THENCE(2) + GOTOX(3)"),
       "IF:k (:d .NOT.:d STOPX:n (:d ):d ):d GOTO:k 200:# "
       "X:n =:d CALLER:n (:d 1:# ):d +:d THENCE:n (:d 2:# ):d +:d GOTOX:n (:d 3:# ):d EOF"},
      {"the condition of a logical IF may hold parentheses and constants",
       s("IF(F(')').GT.(1))CALLSUB"),
       "IF:k (:d F:n (:d ):c1 ):d .GT.:d (:d 1:# ):d ):d CALL:k SUB:n EOF"},
      {"Fortran 90 control statements",
       s("SELECT CASE (K)") + s("CASE (1:2)") + s("CASE DEFAULT") + s("END SELECT") +
           s("SELECT TYPE (P)") + s("WHERE (A .GT. 0) B = 1") + s("ELSE WHERE (A .LT. 0)") +
           s("ELSEWHERE"),
       "SELECT:k CASE:k (:d K:n ):d CASE:k (:d 1:# ::d 2:# ):d CASE:k DEFAULT:n ENDSELECT:n "
       "SELECT:k TYPE:k (:d P:n ):d WHERE:k (:d A:n .GT.:d 0:# ):d B:n =:d 1:# "
       "ELSEWHERE:k (:d A:n .LT.:d 0:# ):d ELSEWHERE:k EOF"},
      {"arrays named like Fortran 90 statements are assigned",
       s("CASE(1) = 2") + s("WHERE(I) = 3") + s("SELECTCASE(1) = 4"),
       "CASE:n (:d 1:# ):d =:d 2:# WHERE:n (:d I:n ):d =:d 3:# "
       "SELECTCASE:n (:d 1:# ):d =:d 4:# EOF"},
      {"names of constructs",
       s("OUTER: DO 10 I = 1, N") + s("DOIT: IF (X) THEN") + s("SEL: SELECT CASE (K)"),
       "OUTER:n ::d DO:k 10:# I:n =:d 1:# ,:d N:n DOIT:n ::d IF:k (:d X:n ):d THEN:k "
       "SEL:n ::d SELECT:k CASE:k (:d K:n ):d EOF"},
      {"IF after ) and before (", s("IF(A)IF(B)X=1"),
       "IF:k (:d A:n ):d IF:k (:d B:n ):d X:n =:d 1:# EOF"},
      {"ELSE IF is one keyword", s("ELSE IF (X) THEN"), "ELSEIF:k (:d X:n ):d THEN:k EOF"},
      {"I/O keyword at the start by prefix, elsewhere exact",
       s("READ(5,*)A") + s("IF(X)WRITE(6,*)Y") + s("X = READY"),
       "READ:i (:d 5:# ,:d *:d ):d A:n IF:k (:d X:n ):d WRITE:i (:d 6:# ,:d *:d ):d Y:n "
       "X:n =:d READY:n EOF"},
      {"intrinsics by prefix before (", s("X = SIN(Y) + SINX(Z) + SIN"),
       "X:n =:d SIN:i (:d Y:n ):d +:d SINX:i (:d Z:n ):d +:d SIN:n EOF"},
      {"% functions", s("CALL F(%VAL(X), %Q)"),
       "CALL:k F:n (:d %VAL:i (:d X:n ):d ,:d :e Q:n ):d EOF"},
      {"numbers are digit runs", s("X = 1.5E3"), "X:n =:d 1:# .:d 5:# E3:n EOF"},
      {"dollar is illegal without -$", s("X$Y = 1"), "X:n :e Y:n =:d 1:# EOF"},
      {"preprocessor line is its own statement", "#define X 1\n" + s("Y = 2"),
       "#:d DEFINEX1:n Y:n =:d 2:# EOF"},
      {"dollar line never reaches the tokens", "$DEBUG ON\n" + s("X = 1"), "X:n =:d 1:# EOF"},
      {"marker lines give no token", "      # 7 '/inc/A.INC'\n" + s("X = 1"), "X:n =:d 1:# EOF"},
      {"last line without line feed", "      X = 1", "X:n =:d 1:# EOF"},
      {"empty file", "", "EOF"},
      {"columns beyond 72 belong to the statement", s("X = 1" + std::string(61, ' ') + "99"),
       "X:n =:d 199:# EOF"},
  };
  // The table is walked in order within one test, so SCOPED_TRACE is what tells the failing row
  // apart.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(tokens(c.source), c.expected);
  }
}

// Options are set on the fixture before each tokens() call and stay set until changed, so each
// flag is turned off again before the next one is tested.
TEST_F(FixedFormTest, OptionsChangeTokens) {
  options_.dollar_identifier = true;
  EXPECT_EQ(tokens(s("X$Y = 1")), "X:n $:d Y:n =:d 1:# EOF");
  options_.dollar_identifier = false;
  // With backslash escapes on, \' stays inside the constant; the table row without this option
  // closes the constant at that apostrophe instead.
  options_.backslash_escapes = true;
  EXPECT_EQ(tokens(s(R"(X = 'A\'B')")), "X:n =:d A'B:c1 EOF");
  options_.backslash_escapes = false;
  options_.unisys_comment = true;
  EXPECT_EQ(tokens(s("X = 1 @ note")), "X:n =:d 1:# EOF");
  // The '&' stands in column 7, not column 6, so it is a character of the statement rather than a
  // continuation mark, and extra_identifier_chars makes it part of the name.
  options_.extended_identifiers = true;
  options_.extra_identifier_chars = "&";
  EXPECT_EQ(tokens(s("A&B = 1")), "A&B:n =:d 1:# EOF");
}

// Names in the unit's local list are not cut at a keyword prefix: CALLX stays one name, while
// CALLY, which is not in the list, is still cut into CALL and Y. SIN is still typed as an
// intrinsic because a '(' follows it.
TEST_F(FixedFormTest, UnitLocalsAreNeverSplit) {
  model::NameList locals;
  locals.append("CALLX");
  locals.append("SIN");
  open(s("CALLX = SIN(1)") + s("CALLY"));
  // The locals are set after open() and before the first token is read, so they are in force for
  // the first statement.
  scanner_->set_unit_locals(&locals);
  EXPECT_EQ(rest_of_tokens(), "CALLX:n =:d SIN:i (:d 1:# ):d CALL:k Y:n EOF");
}

// Keywords are switched off after the first token, so CALLBACK is not cut into CALL and BACK. The
// switch stays off for the next statement too, which keeps FUNCTIONS whole.
TEST_F(FixedFormTest, KeywordsOffKeepsGluedNames) {
  Scanner& scanner = open(s("CALL CALLBACK(X)") + s("FUNCTIONS = 1"));
  ASSERT_EQ(scanner.next_token(), 1);
  EXPECT_EQ(scanner.token_text(), "CALL");
  scanner.set_keywords_on(false);
  ASSERT_EQ(scanner.next_token(), 1);
  EXPECT_EQ(scanner.token_text(), "CALLBACK");
  EXPECT_EQ(scanner.token_type(), TOK_NAME);
  EXPECT_EQ(rest_of_tokens(), "(:d X:n ):d FUNCTIONS:n =:d 1:# EOF");
}

// The rest after INTEGER is "FUNCTIONF(X)" because blanks are gone, so advancing 8 skips FUNCTION
// exactly and leaves 'F' first. After the rest is dropped, the next token starts the second
// statement; there "END = 5" gives END as its own token with "=5" left.
TEST_F(FixedFormTest, StatementRestForTheRecognizer) {
  Scanner& scanner = open(s("INTEGER FUNCTION F(X)") + s("END = 5"));
  EXPECT_TRUE(scanner.at_statement_start());
  ASSERT_EQ(scanner.next_token(), 1);
  EXPECT_EQ(scanner.token_text(), "INTEGER");
  EXPECT_FALSE(scanner.at_statement_start());
  EXPECT_EQ(scanner.statement_rest(), "FUNCTIONF(X)");
  scanner.advance_statement(8);
  EXPECT_EQ(scanner.statement_rest_first(), 'F');
  scanner.drop_statement_rest();
  EXPECT_TRUE(scanner.statement_rest_empty());
  EXPECT_TRUE(scanner.at_statement_start());
  ASSERT_EQ(scanner.next_token(), 1);
  EXPECT_EQ(scanner.token_text(), "END");
  EXPECT_EQ(scanner.statement_rest(), "=5");
}

TEST_F(FixedFormTest, ContinuationLimitDropsSurplusLines) {
  std::string text = s("X = 0");
  for (int i = 1; i <= 20; ++i) text += "     &+" + std::to_string(i) + "\n";
  open(text);
  std::string stream = rest_of_tokens();
  EXPECT_NE(stream.find("+:d 19:#"), std::string::npos);
  EXPECT_EQ(stream.find("20:#"), std::string::npos);
  EXPECT_EQ(screen(), "/src/T.F(21): warning: too many continuation lines (> 19)\n");
}

}  // namespace
}  // namespace trg::source
