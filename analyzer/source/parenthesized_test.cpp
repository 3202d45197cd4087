/*
 * Tests scan_parenthesized in both forms. Each case gives the text after the '(' and the expected
 * closing, top-level colon and following character. A second test checks the limit, along with end
 * and after_next.
 */
#include "analyzer/source/parenthesized.h"

#include <gtest/gtest.h>

namespace trg::source {
namespace {

TEST(Parenthesized, FindsTheCloseTheColonAndWhatFollows) {
  // Only `fixed` sets quote_escapes, so "\"" inside a double-quoted constant stays inside it.
  // `free` sets only free_form.
  ParenthesisRules fixed;
  fixed.quote_escapes = true;
  ParenthesisRules free;
  free.free_form = true;
  struct Case {
    const char* name;
    const ParenthesisRules& rules;
    const char* text;  // after the '('
    bool closed;
    bool colon;
    int next;
  };
  // In the continued free-form case, the '&', the comment and the next line's leading '&' are
  // passed over, so the ':' still counts as top level and '=' follows the close.
  const Case cases[] = {
      {"argument list", fixed, "A,B(1))+1", true, false, '+'},
      {"substring", fixed, "1:2)=X", true, true, '='},
      {"a colon in an inner list or a constant is not at the top", fixed, "A(:,1),'B:C' )", true,
       false, -1},
      {"doubled apostrophe and escaped quote", fixed, "'A'')',\"B\\\")\")", true, false, -1},
      {"an array constructor's colons are inner", free, "[integer :: 1, 2]) ", true, false, -1},
      {"unclosed within the statement", fixed, "A,B", false, false, -1},
      {"free form: continued, with a comment", free, "n: & ! more\n   & m) = 1\n", true, true, '='},
      {"free form: the line ends the statement", free, "a, b\n)", false, false, -1},
      {"free form: a comment ends it", free, "a ! (b)\n)", false, false, -1},
      {"free form: blanks and a continuation before what follows", free, "i) &\n  %x = 1", true,
       false, '%'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Parenthesized list = scan_parenthesized(c.text, c.rules);
    EXPECT_EQ(list.closed, c.closed);
    EXPECT_EQ(list.top_level_colon, c.colon);
    EXPECT_EQ(list.next, c.next);
  }
}

TEST(Parenthesized, StopsAtTheLimit) {
  ParenthesisRules rules;
  rules.limit = 8;
  // The limit cuts the text to 8 characters. In "ABCDEFGHIJ)" the ')' is at offset 10, outside the
  // limit, so the list is not closed; in "ABCDEFG)" it is at offset 7, the last one kept.
  EXPECT_FALSE(scan_parenthesized("ABCDEFGHIJ)", rules).closed);
  EXPECT_TRUE(scan_parenthesized("ABCDEFG)", rules).closed);
  const Parenthesized equal = scan_parenthesized("I)==J", ParenthesisRules{});
  EXPECT_EQ(equal.next, '=');
  EXPECT_EQ(equal.after_next, '=');
  // end is the offset just after the ')': in "I)==J" that is 2, with '=' both as next and as
  // after_next.
  EXPECT_EQ(equal.end, 2u);
}

}  // namespace
}  // namespace trg::source
