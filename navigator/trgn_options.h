// The command line of trgn: options taken in order up to the first argument that
// does not begin with '-', which is the pattern; anything after it is ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "navigator/graph_answers.h"

namespace trg::nav {

struct TrgnOptions {
  bool usage = false;            // -? or -h: parsing stopped there
  bool list = false;             // -a
  bool list_numbers = false;     // -B
  bool batch = false;            // -b[form]
  bool editor = false;           // -e
  bool files = false;            // -F
  bool cross_reference = false;  // -R[item]
  bool contents = false;         // -D[file]
  std::string batch_form = "%s %d";
  std::optional<std::string> editor_command;  // -Eedit
  std::optional<std::string> base_name;       // -fname
  std::optional<std::string> output_name;     // the first -o[name]; "TRGN.OUT" without a name
  std::int64_t record_filter = 0;             // -r#
  std::string item_name;                      // -R: quotes removed, upper case
  std::string file_name;                      // -D
  std::optional<std::string> pattern;
  // The first of -PATHS=, -UNREACHED[=start], -CYCLES and -IMPACT= given.
  std::optional<GraphRequest> graph;
  // The first of those options whose value cannot be used, as written.
  std::optional<std::string> illegal;
};

// `arguments` excludes the program name. Empty arguments are skipped; an option is
// '-' and one letter, the rest of the argument its value; unknown letters are
// ignored; an option whose value is empty keeps the setting it would replace.
// The graph queries have whole names, before '=' and their value: -PATHS=FROM,TO
// with up to two optional numbers (empty ones keep their defaults), -UNREACHED with
// an optional "=start", -CYCLES without a value, -IMPACT=name.
TrgnOptions parse_trgn_options(std::span<const std::string> arguments);

}  // namespace trg::nav
