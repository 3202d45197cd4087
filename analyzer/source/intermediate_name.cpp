#include "analyzer/source/intermediate_name.h"

#include "analyzer/source/file_locator.h"
#include "platform/file_system.h"

namespace trg::source {
namespace {

std::string absolute_form(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  return normalize_path(platform::current_directory() + "/" + path);
}

}  // namespace

IntermediateName intermediate_name(std::string_view source_path, std::string_view folder) {
  std::size_t slash = source_path.find_last_of("/\\");
  std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t dot = source_path.rfind('.');
  std::string_view stem = source_path;
  if (dot != std::string_view::npos && dot >= name_start) stem = source_path.substr(0, dot);

  IntermediateName result;
  std::string name;
  if (folder.empty()) {
    name = std::string(stem) + ".II";
  } else {
    name = std::string(folder) + "/" + std::string(stem.substr(name_start)) + ".II";
  }
  result.name = normalize_path(name);
  if (absolute_form(result.name) == absolute_form(normalize_path(source_path))) {
    result.conflict = IntermediateName::Conflict::same_as_source;
  } else if (platform::file_status(result.name).is_directory) {
    result.conflict = IntermediateName::Conflict::directory;
  }
  return result;
}

}  // namespace trg::source
