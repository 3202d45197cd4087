// Splits a file's text into lines: a line ends at '\n', and a '\r' before it is
// part of the line end, so files written with CR LF read like the others.
#pragma once

#include <string_view>

namespace trg {

template <class Visit>
void for_each_line(std::string_view text, Visit visit) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    visit(line);
    pos = end + 1;
  }
}

}  // namespace trg
