// Which physical lines are INCLUDE lines, and the file name each gives. The copy
// that expands includes asks this of every line, so a line that cannot be one is
// turned away at its first non-blank byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trg::source {

// Fixed form. `line` is the raw line without its line end; tabs are expanded with
// `tab_size` (0 counts as 1) and the line is cut at 132 columns, as the line reader
// does. Blanks are removed from column 7 (from column 1 on a '#' line) up to the
// first quote; the line is an include line when it then starts, ignoring case, with
// INCLUDE, #INCLUDE, $INCLUDE or %INCLUDE in column 1 or after six blanks. The
// name follows the keyword (after an optional ':') in double quotes, apostrophes or
// angle brackets, or as bare text up to a '!'. Bare text that is empty, begins with
// '=' or '(' or holds an '=' makes an assignment, not an include (INCLUDE = 5,
// INCLUDED = 1); so does a missing closing character.
// Returns the name (empty for INCLUDE '') or nullopt for any other line.
std::optional<std::string> fixed_form_include_name(std::string_view line, unsigned tab_size);

// Free form: after blanks, an optional '#', '$' or '%', the keyword INCLUDE
// (ignoring case, not followed by a name character) and a character constant in
// apostrophes or double quotes, whose text (doubled quotes made single) is the
// name. Returns nullopt for any other line.
std::optional<std::string> free_form_include_name(std::string_view line);

}  // namespace trg::source
