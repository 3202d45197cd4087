/*
 * Derives the .II name for a source and keeps two sources of one run from sharing it.
 * intermediate_name cuts the extension and places the stem beside the source or in the folder. It
 * then normalises the name and checks it against the source and the file system.
 * IntermediateNames::name_for calls it first without and then with the extension, adding a counter
 * from the third attempt. Each name it hands out is recorded in taken_, keyed by absolute form.
 */
#include "analyzer/source/intermediate_name.h"

#include "analyzer/source/file_locator.h"
#include "platform/file_system.h"

namespace trg::source {
namespace {

// An absolute path comes back unchanged; any other is joined to the current directory and
// normalised, so comparisons here are made against the working directory.
std::string absolute_form(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  return normalize_path(platform::current_directory() + "/" + path);
}

}  // namespace

IntermediateName intermediate_name(std::string_view source_path, std::string_view folder,
                                   bool keep_extension) {
  std::size_t slash = source_path.find_last_of("/\\");
  std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t dot = source_path.rfind('.');
  std::string_view stem = source_path;
  // The dot >= name_start check stops a dot in a directory name from cutting: /d/x.y/prog keeps
  // its whole name.
  if (!keep_extension && dot != std::string_view::npos && dot >= name_start) {
    stem = source_path.substr(0, dot);
  }

  IntermediateName result;
  std::string name;
  if (folder.empty()) {
    name = std::string(stem) + ".II";
  } else {
    // Only the last component of the stem goes into the folder; the tests show "..\\out" giving
    // ../out/main.II and "/tmp/out/" giving /tmp/out/main.II after normalisation.
    name = std::string(folder) + "/" + std::string(stem.substr(name_start)) + ".II";
  }
  result.name = normalize_path(name);
  // Both sides are absolute forms, so a plain name and a full path to the same file count as the
  // same file.
  if (absolute_form(result.name) == absolute_form(normalize_path(source_path))) {
    result.conflict = IntermediateName::Conflict::same_as_source;
  } else if (platform::file_status(result.name).is_directory) {
    result.conflict = IntermediateName::Conflict::directory;
  }
  return result;
}

IntermediateName IntermediateNames::name_for(std::string_view source_path,
                                             std::string_view folder) {
  const std::string source = absolute_form(normalize_path(source_path));
  // True when the name is free for this source, and from now on its own.
  auto take = [&](const std::string& name) {
    // try_emplace inserts only when the absolute name is new; an existing owner equal to this
    // source means the same source asked again.
    const auto [owner, added] = taken_.try_emplace(absolute_form(name), source);
    return added || owner->second == source;
  };
  IntermediateName result = intermediate_name(source_path, folder);
  // The loop stops on a name this source may take, or on a conflict, which is returned untaken.
  // Traced: /g/a.f in /out after /d/a.f and /e/a.f finds a.II taken, then a.f.II taken by /e, then
  // takes a.f.2.II on attempt 2.
  for (unsigned attempt = 1;
       result.conflict == IntermediateName::Conflict::none && !take(result.name); ++attempt) {
    result = intermediate_name(source_path, folder, true);
    if (attempt > 1) {
      // "a.f90.II" is taken as well: "a.f90.2.II", "a.f90.3.II", ...
      result.name.insert(result.name.size() - 3, "." + std::to_string(attempt));
      if (platform::file_status(result.name).is_directory) {
        result.conflict = IntermediateName::Conflict::directory;
      }
    }
  }
  return result;
}

}  // namespace trg::source
