// A parenthesized list read ahead as text, without cutting tokens: where its
// closing parenthesis stands, whether a ':' stands at its top level (a substring
// or an array section, never an argument list), and what follows it. Character
// constants are passed over; in free form so are comments and continuations.
#pragma once

#include <cstddef>
#include <string_view>

namespace trg::source {

struct ParenthesisRules {
  // Free form: '!' starts a comment, a line ending in '&' goes on on the next
  // line, and any other line end or a ';' ends the statement. Fixed form: the
  // text is the compressed statement.
  bool free_form = false;
  // Inside a constant, a backslash keeps the quote that follows it inside: always
  // for double quotes in fixed form, for apostrophes only with -b.
  bool apostrophe_escapes = false;
  bool quote_escapes = false;
  // At most this many characters are looked at; a list that goes on further is
  // taken as not closed (so that a long line full of '(' stays linear).
  std::size_t limit = 4096;
};

struct Parenthesized {
  bool closed = false;           // the matching ')' was found within the limit
  bool top_level_colon = false;  // a ':' outside any inner parentheses or brackets
  std::size_t end = 0;           // the offset just after the ')' (when closed)
  int next = -1;                 // the first character after the ')' that is no blank,
                                 // -1 at the end of the statement
  int after_next = -1;           // the character right after `next` (tells '=' from "==")
};

// `text` starts just after a '('. Stops at the matching ')' (or at the limit, or
// at the end of the statement).
Parenthesized scan_parenthesized(std::string_view text, const ParenthesisRules& rules);

}  // namespace trg::source
