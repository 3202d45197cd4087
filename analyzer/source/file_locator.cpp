/*
 * Looks up files through per-directory listings that are kept for the run. listing reads a
 * directory once, and entry finds a name in it either exactly or by its upper-case fold. When the
 * path as written is no directory, resolve_directory walks it component by component. find_file
 * resolves the directory part and then looks up the last name there.
 */
#include "analyzer/source/file_locator.h"

#include "platform/file_system.h"
#include "platform/ignore_case.h"

namespace trg::source {

const FileLocator::Listing& FileLocator::listing(const std::string& directory) {
  auto it = listings_.find(directory);
  if (it != listings_.end()) return it->second;
  // The listing is inserted before it is filled, so a path that is no directory is kept too, with
  // no names, and is not looked at again.
  Listing& made = listings_[directory];
  const std::string path = directory.empty() ? "/" : directory;
  made.is_directory = platform::file_status(path).is_directory;
  if (!made.is_directory) return made;
  // Sorted by name in byte order, so the first entry of each folded name stays.
  for (platform::DirectoryEntry& found : platform::list_directory(path, "*")) {
    made.names.emplace(found.name, found.is_directory);
    // emplace keeps the first key, so of "A.INC" and "a.inc", which fold alike, the entry kept is
    // A.INC, the one that sorts first.
    made.by_upper_name.emplace(to_upper(found.name), Entry{found.name, found.is_directory});
  }
  return made;
}

std::optional<FileLocator::Entry> FileLocator::entry(const std::string& directory,
                                                     const std::string& name) {
  const Listing& in = listing(directory);
  if (auto exact = in.names.find(name); exact != in.names.end()) {
    return Entry{name, exact->second};
  }
  if (auto folded = in.by_upper_name.find(to_upper(name)); folded != in.by_upper_name.end()) {
    return folded->second;
  }
  if (in.names.empty()) {
    // A directory that cannot be listed may still let its entries be reached.
    platform::FileStatus direct = platform::file_status(directory + "/" + name);
    if (direct.exists) return Entry{name, direct.is_directory};
  }
  return std::nullopt;
}

std::optional<std::string> FileLocator::resolve_directory(const std::string& directory) {
  if (listing(directory).is_directory) return directory;
  std::string resolved;  // "" is the root
  // The walk starts past the leading '/'. For "/INC/x" the first component is "INC", which is
  // found in the root as "Inc", making resolved "/Inc".
  std::size_t pos = 1;
  while (pos < directory.size()) {
    std::size_t slash = directory.find('/', pos);
    if (slash == std::string::npos) slash = directory.size();
    std::optional<Entry> found = entry(resolved, directory.substr(pos, slash - pos));
    if (!found || !found->is_directory) return std::nullopt;
    resolved += '/';
    resolved += found->name;
    pos = slash + 1;
  }
  return resolved;
}

std::optional<std::string> FileLocator::find_file(const std::string& path, bool* is_directory) {
  if (is_directory != nullptr) *is_directory = false;
  // Only absolute paths are accepted. A trailing '/' leaves the name empty, which fails below.
  if (path.empty() || path.front() != '/') return std::nullopt;
  const std::size_t slash = path.rfind('/');
  const std::string name = path.substr(slash + 1);
  if (name.empty()) return std::nullopt;
  std::optional<std::string> directory = resolve_directory(path.substr(0, slash));
  if (!directory) return std::nullopt;
  std::optional<Entry> found = entry(*directory, name);
  if (found && found->is_directory && is_directory != nullptr) *is_directory = true;
  if (!found || found->is_directory) return std::nullopt;
  return *directory + "/" + found->name;
}

}  // namespace trg::source
