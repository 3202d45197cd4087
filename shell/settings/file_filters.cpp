/*
 * Translates the system's '|'-separated file filters into Qt name filters and turns a chosen table
 * file into a database base name. Both functions work on string_views and return new strings, with
 * the local split helper breaking text into fields.
 */
#include "shell/settings/file_filters.h"

#include <vector>

#include "platform/ignore_case.h"

namespace trg::shell {
namespace {

// Always returns at least one part. An empty text gives one empty part, and a trailing separator
// gives a trailing empty part, so "a|" gives "a" and "".
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

}  // namespace

std::string qt_name_filters(std::string_view filter) {
  // The list ends at its first empty field ("||").
  std::vector<std::string_view> fields = split(filter, '|');
  std::string out;
  // Steps over description/pattern pairs. For "CSS-Files (.css)|*.css||" the fields are "CSS-Files
  // (.css)", "*.css", "" and "": i=0 makes one filter and i=2 stops on the empty description.
  for (std::size_t i = 0; i + 1 < fields.size() && !fields[i].empty(); i += 2) {
    std::string patterns;
    for (std::string_view pattern : split(fields[i + 1], ';')) {
      // Empty patterns, from ";;" or a trailing ';', add nothing.
      if (pattern.empty()) continue;
      if (!patterns.empty()) patterns += ' ';
      patterns += pattern == "*.*" ? std::string("*") : std::string(pattern);
    }
    if (!out.empty()) out += ";;";
    out += std::string(fields[i]) + " (" + patterns + ")";
  }
  return out.empty() ? "All Files (*)" : out;
}

std::string database_base_name(std::string_view table_file) {
  // The first occurrence decides.
  for (std::size_t p = 0; p + 3 <= table_file.size(); ++p) {
    if (equal_ignoring_case(table_file.substr(p, 3), "dbf")) {
      // For "proj/PROJFN.DBF", "DBF" stands at p=12 and the cut at 9 gives "proj/PROJ". A "dbf"
      // inside a directory name matches as well.
      return std::string(p >= 5 ? table_file.substr(0, p - 3) : table_file);
    }
  }
  return std::string(table_file);
}

}  // namespace trg::shell
