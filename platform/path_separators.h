// Paths written with either separator, as stored files and option texts may hold
// them, shown and compared in one spelling.
#pragma once

#include <string>
#include <string_view>

namespace trg::platform {

// Every backslash becomes '/', and a run of separators becomes one.
inline std::string forward_separators(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c == '\\') c = '/';
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  return out;
}

}  // namespace trg::platform
