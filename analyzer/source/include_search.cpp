/*
 * Resolves the name written in an INCLUDE to a file of the model. find_include() turns backslashes
 * into slashes and asks locate(), which caches answers by name, flags and the directories of the
 * open files; with the 8.3 option it may retry with a short name. search() tries candidate paths
 * in a fixed order through try_candidate(), which normalizes each one and checks the disk. A found
 * file is refused when it is already open or is a source file; a missing one is reported as a
 * warning or an error.
 */
#include "analyzer/source/include_search.h"

#include "analyzer/model/model.h"
#include "analyzer/run/messages.h"
#include "analyzer/run/options.h"
#include "analyzer/source/canonical_path.h"
#include "platform/file_system.h"

namespace trg::source {
namespace {

// Only a leading slash counts as absolute; drive letters are handled apart by has_drive().
bool is_absolute(std::string_view path) { return !path.empty() && path.front() == '/'; }

bool has_drive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// An empty directory leaves the name as it is; a separator is added only when the directory lacks
// one.
std::string joined(std::string_view directory, std::string_view name) {
  std::string path(directory);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace

// Cuts the last component to an 8-character stem and at most a dot plus three characters of
// extension: "inc/longfilename.text" becomes "inc/longfile.tex". Only the part after the last dot
// counts as the extension.
std::string dos_8_3_name(std::string_view name) {
  std::size_t slash = name.rfind('/');
  std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  std::string_view last = name.substr(start);
  std::size_t dot = last.rfind('.');
  std::string_view stem = dot == std::string_view::npos ? last : last.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : last.substr(dot);
  std::string out(name.substr(0, start));
  out += stem.substr(0, 8);
  out += extension.substr(0, 4);
  return out;
}

IncludeSearch::IncludeSearch(const AnalyzerOptions& options, Messages& messages,
                             model::Model& model)
    : options_(options), messages_(messages), model_(model) {}

std::optional<FoundInclude> IncludeSearch::try_candidate(const std::string& candidate) {
  std::string normal = normalize_path(candidate);
  // A name that normalizes to nothing is no candidate.
  if (normal.empty()) return std::nullopt;
  std::string absolute =
      is_absolute(normal) ? normal : normalize_path(joined(working_directory_, normal));
  bool is_directory = false;
  std::optional<std::string> on_disk = locator_.find_file(absolute, &is_directory);
  // Set when any candidate names a directory, so a failed search can report a directory instead of
  // a missing file.
  directory_seen_ = directory_seen_ || is_directory;
  if (!on_disk) return std::nullopt;
  FoundInclude found;
  found.read_path = *on_disk;
  // A plain name stays relative, as a plain name given by the user does.
  found.path = canonical_path(normal.find('/') == std::string::npos ? normal : *on_disk);
  return found;
}

IncludeSearch::Answer IncludeSearch::locate(const std::string& name, bool from_preprocessor,
                                            const IncludeOrigin& origin) {
  // Key: the name, one byte for each flag, then each open file's directory ended by a NUL. The
  // same name searched from a different nesting gets its own entry.
  key_.assign(name);
  key_ += from_preprocessor ? '\1' : '\2';
  key_ += origin.top_file != nullptr ? '\1' : '\2';
  for (const OpenFile& open : origin.open_files) {
    key_ += open.directory;
    key_ += '\0';
  }
  auto known = answers_.find(key_);
  // Failures are cached too, so a missing name is searched on disk once per key; find_include()
  // still reports it each time.
  if (known != answers_.end()) return known->second;
  directory_seen_ = false;
  Answer answer;
  answer.found = search(name, from_preprocessor, origin);
  // The directory flag is kept only when nothing was found.
  answer.directory = !answer.found && directory_seen_;
  answers_.emplace(key_, answer);
  return answer;
}

// The candidates in order: from the pre-processor the including file's directory
// (a name with a directory: as given) and the directory of every open file; then
// for each search path P: P itself, P below the top-level file's directory, and a
// relative P below the including file's directory.
std::optional<FoundInclude> IncludeSearch::search(const std::string& name, bool from_preprocessor,
                                                  const IncludeOrigin& origin) {
  // "C:/inc/a.h" is tried once, as "/inc/a.h", with no other candidate.
  if (has_drive(name)) {
    // No drives here: the rest of the name is taken as it stands.
    return try_candidate(name.substr(2));
  }
  // An absolute name has one meaning; joined to a directory it would name
  // something else.
  if (is_absolute(name)) return try_candidate(name);

  // The last open file is the including one; the first is the top-level file.
  const std::string_view including = origin.open_files.back().directory;
  if (from_preprocessor) {
    const bool plain = name.find('/') == std::string::npos;
    // A plain name is looked for beside the including file; a name with a directory is first tried
    // as given, from the working directory.
    if (auto found = try_candidate(plain ? joined(including, name) : name)) return found;
    for (const OpenFile& open : origin.open_files) {
      if (auto found = try_candidate(joined(open.directory, name))) return found;
    }
  }
  const std::string_view top_directory = origin.open_files.front().directory;
  for (const std::string& path : options_.include_paths) {
    if (auto found = try_candidate(joined(path, name))) return found;
    const bool relative = !is_absolute(path);
    // A relative search path is also tried below the top-level file's directory, but only when the
    // origin has a top-level record.
    if (origin.top_file != nullptr && relative) {
      if (auto found = try_candidate(joined(joined(top_directory, path), name))) return found;
    }
    if (relative) {
      if (auto found = try_candidate(joined(joined(including, path), name))) return found;
    }
  }
  return std::nullopt;
}

std::optional<FoundInclude> IncludeSearch::find_include(std::string_view written,
                                                        bool from_preprocessor,
                                                        const IncludeOrigin& origin) {
  std::string name(written);
  for (char& c : name) {
    // Only the search uses slashes; messages still show the name as written.
    if (c == '\\') c = '/';
  }
  if (working_directory_.empty()) working_directory_ = platform::current_directory();
  Answer answer = locate(name, from_preprocessor, origin);
  // The 8.3 retry runs only with that option and only when shortening changes the name; a
  // directory seen by either search counts.
  if (!answer.found && options_.include_83) {
    std::string short_name = dos_8_3_name(name);
    if (short_name != name) {
      Answer shorter = locate(short_name, from_preprocessor, origin);
      shorter.directory = shorter.directory || answer.directory;
      answer = std::move(shorter);
    }
  }
  std::optional<FoundInclude>& found = answer.found;
  if (!found) {
    // A directory of that name is no missing file: say what it is.
    const char* format = answer.directory ? "include file %s is a directory (at or near line %u)"
                                          : "can't find include file %s (at or near line %u)";
    std::string shown(written);
    // The option turns the report into a warning; either way it carries the INCLUDE line from the
    // origin.
    if (options_.missing_include_warning) {
      messages_.warning(kLevelMain, format, shown.c_str(), origin.line);
    } else {
      messages_.error(kLevelMain, format, shown.c_str(), origin.line);
    }
    return std::nullopt;
  }

  found->file = model_.find_or_add_file(found->path);
  // Any file on the open stack is refused, which stops a file from including itself directly or
  // through others.
  for (const OpenFile& open : origin.open_files) {
    if (open.record == found->file) {
      std::string shown(written);
      messages_.warning(kLevelMain, "recursive call of include file %s", shown.c_str());
      return std::nullopt;
    }
  }
  // Entered in the top file's include list before the source check; this call does not touch the
  // count.
  if (origin.top_file != nullptr) origin.top_file->note_included(found->file);
  found->file->flags |= model::kFileInclude;
  // A file that is itself a source is marked as included but not returned, and no message is
  // given.
  if (found->file->flags & model::kFileSource) return std::nullopt;
  return found;
}

}  // namespace trg::source
