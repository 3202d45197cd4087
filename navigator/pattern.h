// Search patterns of the navigators: a name, a start string (`name*`) or a
// substring (`*name`). A prepared pattern is upper case with its blanks collapsed,
// so it compares byte for byte with the upper-case names that the analyzer stores.
#pragma once

#include <string>
#include <string_view>

namespace trg::nav {

enum class PatternKind {
  exact = 0,      // the whole name
  start = 1,      // the name starts with the text; an empty text matches every name
  substring = 2,  // the text occurs in the name
};

struct Pattern {
  std::string text;
  PatternKind kind = PatternKind::exact;

  // Case-sensitive: the text has been upper-cased by prepare_pattern already.
  bool matches(std::string_view name) const;
};

// Tabs become blanks, runs of blanks collapse to one, leading and trailing blanks
// go, letters a-z become upper case. Then a leading '*' makes a substring pattern
// (a start pattern matching everything when nothing else remains), and a single
// '*' at the end a start pattern; any other '*' is an ordinary character.
Pattern prepare_pattern(std::string_view text);

}  // namespace trg::nav
