// Path normalisation for display.
#include "navigator/display_path.h"

namespace trg::nav {

std::string normalise_path(std::string_view path) {
  if (path.starts_with("\\\\")) return std::string(path);
  std::string out;
  out.reserve(path.size());
  for (char c : path) {
    if (c == '\\') c = '/';
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  return out;
}

std::string record_directory(std::string_view drive, std::string_view path) {
  if (path == kPseudoDirectory) return std::string(path);
  std::string directory;
  if (!drive.empty() && drive != " ") {
    directory += drive;
    directory += ':';
  }
  directory += path;
  return directory;
}

}  // namespace trg::nav
