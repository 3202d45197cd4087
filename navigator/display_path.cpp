// Path normalisation for display.
#include "navigator/display_path.h"

#include "platform/path_separators.h"

namespace trg::nav {

std::string normalise_path(std::string_view path) {
  // For example "\\\\srv\\a" stays as it is.
  if (path.starts_with("\\\\")) return std::string(path);
  return platform::forward_separators(path);
}

std::string record_directory(std::string_view drive, std::string_view path) {
  // The pseudo directory keeps its text even when a drive is given; a drive of " " counts as none,
  // so ("C", "/src/") gives "C:/src/".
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
