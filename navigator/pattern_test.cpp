/*
 * Checks that prepare_pattern cleans the text and chooses the kind correctly over a table of
 * inputs, and that Pattern::matches works for each kind, including an empty start pattern that
 * matches every name and matching that depends on case.
 */
#include "navigator/pattern.h"

#include <gtest/gtest.h>

namespace trg::nav {
namespace {

TEST(PreparePattern, KindsBlanksAndCase) {
  struct Case {
    const char* input;
    const char* text;
    PatternKind kind;
  };
  // A lone star leaves empty text as a start pattern, while input of blanks only gives an empty
  // exact pattern, which matches only an empty name.
  const Case cases[] = {
      {"abc", "ABC", PatternKind::exact},
      {"abc*", "ABC", PatternKind::start},
      {"*abc", "ABC", PatternKind::substring},
      {"*", "", PatternKind::start},
      {"*abc*", "ABC*", PatternKind::substring},  // only the leading star counts
      {"a*b", "A*B", PatternKind::exact},
      {"a*b*", "A*B*", PatternKind::exact},  // the end star is not the only one
      {"  x  \t y  ", "X Y", PatternKind::exact},
      {"\tab\t\tcd*", "AB CD", PatternKind::start},
      {"a b", "A B", PatternKind::exact},
      {"   ", "", PatternKind::exact},
      {"\xC3\xA4x", "\xC3\xA4X", PatternKind::exact},  // bytes above 127 stay as they are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const Pattern p = prepare_pattern(c.input);
    EXPECT_EQ(p.text, c.text);
    EXPECT_EQ(p.kind, c.kind);
  }
}

TEST(PatternMatches, ByKind) {
  const Pattern exact{"ABC", PatternKind::exact};
  const Pattern start{"ABC", PatternKind::start};
  const Pattern all{"", PatternKind::start};
  const Pattern inside{"ABC", PatternKind::substring};
  EXPECT_TRUE(exact.matches("ABC"));
  EXPECT_FALSE(exact.matches("ABCD"));
  // Matching is case-sensitive, so a lower-case name is not found by the upper-cased text.
  EXPECT_FALSE(exact.matches("abc"));
  EXPECT_TRUE(start.matches("ABCD"));
  EXPECT_FALSE(start.matches("XABC"));
  EXPECT_TRUE(all.matches(""));
  EXPECT_TRUE(all.matches("ANY"));
  EXPECT_TRUE(inside.matches("XXABCYY"));
  EXPECT_FALSE(inside.matches("AB"));
}

}  // namespace
}  // namespace trg::nav
