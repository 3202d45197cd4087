// Pattern preparation and matching.
#include "navigator/pattern.h"

namespace trg::nav {

// Exact compares the whole name, start tests a prefix (empty text matches every name), and
// substring searches for the text; all of them compare bytes, so the text must already be upper
// case.
bool Pattern::matches(std::string_view name) const {
  switch (kind) {
    case PatternKind::exact:
      return name == text;
    case PatternKind::start:
      return name.starts_with(text);
    case PatternKind::substring:
      return name.find(text) != std::string_view::npos;
  }
  return false;
}

Pattern prepare_pattern(std::string_view text) {
  Pattern pattern;
  std::string& out = pattern.text;
  for (char c : text) {
    if (c == '\t') c = ' ';
    // A blank is dropped at the start or after another blank, so runs collapse to one and leading
    // blanks vanish; a single trailing blank can remain and is removed below.
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    out += c;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();

  // Only a leading star, or a single star at the very end, changes the kind: "a*b*" stays exact
  // because find returns the first star, at index 1.
  if (!out.empty() && out.front() == '*') {
    out.erase(0, 1);
    pattern.kind = out.empty() ? PatternKind::start : PatternKind::substring;
  } else if (!out.empty() && out.find('*') == out.size() - 1) {
    out.pop_back();
    pattern.kind = PatternKind::start;
  }
  return pattern;
}

}  // namespace trg::nav
