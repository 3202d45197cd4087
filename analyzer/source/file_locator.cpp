#include "analyzer/source/file_locator.h"

#include <vector>

#include "platform/file_system.h"
#include "platform/ignore_case.h"

namespace trg::source {

std::string normalize_path(std::string_view path) {
  std::string text(path);
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  const bool absolute = !text.empty() && text.front() == '/';
  std::vector<std::string_view> segments;
  std::string_view all = text;
  std::size_t pos = 0;
  while (pos <= all.size()) {
    std::size_t slash = all.find('/', pos);
    if (slash == std::string_view::npos) slash = all.size();
    std::string_view segment = all.substr(pos, slash - pos);
    pos = slash + 1;
    if (segment.empty() || segment == ".") continue;
    if (segment == ".." && !segments.empty() && segments.back() != "..") {
      segments.pop_back();
      continue;
    }
    if (segment == ".." && absolute) continue;  // nothing above the root
    segments.push_back(segment);
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) out += '/';
    out += segments[i];
  }
  return out;
}

const FileLocator::Listing& FileLocator::listing(const std::string& directory) {
  auto it = listings_.find(directory);
  if (it != listings_.end()) return it->second;
  Listing& made = listings_[directory];
  // Sorted by name in byte order, so the first entry of each folded name stays.
  for (platform::DirectoryEntry& entry :
       platform::list_directory(directory.empty() ? "/" : directory, "*")) {
    made.names.insert(entry.name);
    made.by_upper_name.emplace(to_upper(entry.name), Entry{entry.name, entry.is_directory});
  }
  return made;
}

std::optional<std::string> FileLocator::find_file(const std::string& path) {
  platform::FileStatus status = platform::file_status(path);
  if (status.exists) {
    if (status.is_directory) return std::nullopt;
    return path;
  }
  if (path.empty() || path.front() != '/') return std::nullopt;

  std::string resolved;  // without a trailing '/'
  std::size_t pos = 1;
  while (pos < path.size()) {
    std::size_t slash = path.find('/', pos);
    const bool last = slash == std::string::npos;
    if (last) slash = path.size();
    std::string component = path.substr(pos, slash - pos);
    pos = slash + 1;
    const Listing& in = listing(resolved);
    std::string candidate = resolved + "/";
    bool is_directory = !last;
    if (in.names.contains(component)) {
      candidate += component;
      if (last) is_directory = platform::file_status(candidate).is_directory;
    } else if (auto found = in.by_upper_name.find(to_upper(component));
               found != in.by_upper_name.end()) {
      candidate += found->second.name;
      is_directory = found->second.is_directory;
    } else {
      // An unreadable directory lists nothing; its entries may still be reached.
      candidate += component;
      platform::FileStatus direct = platform::file_status(candidate);
      if (!direct.exists) return std::nullopt;
      is_directory = direct.is_directory;
    }
    if (last) {
      if (is_directory) return std::nullopt;
      return candidate;
    }
    if (!is_directory) return std::nullopt;
    resolved = std::move(candidate);
  }
  return std::nullopt;
}

}  // namespace trg::source
