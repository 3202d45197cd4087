#include "analyzer/source/file_arguments.h"

#include <set>
#include <utility>
#include <vector>

#include "analyzer/run/messages.h"
#include "analyzer/run/run_control.h"
#include "analyzer/source/canonical_path.h"
#include "platform/file_system.h"

namespace trg::source {
namespace {

bool has_wildcard(std::string_view text) {
  return text.find_first_of("*?") != std::string_view::npos;
}

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The directory in the case the file system holds it ("" for the working directory).
std::string resolved_directory(const std::string& directory) {
  if (directory.empty() || directory == "/") return directory;
  std::string resolved = platform::resolve_case(directory.substr(0, directory.size() - 1));
  return resolved + '/';
}

}  // namespace

bool FileArguments::stop_requested() const { return requests_.stop; }

void FileArguments::expand(std::string_view argument) {
  std::string_view text = argument;
  bool recursive = !text.empty() && text.front() == '+';
  if (recursive) text.remove_prefix(1);

  PathParts parts = split_path(text);
  if (!recursive && !has_wildcard(text)) {
    if (parts.name == "." || parts.name == ".." || parts.name.empty()) return;
    std::string written = parts.directory + parts.name;
    // resolve_case() gives back a path that exists unchanged, so one look-up of the
    // path as written answers for nearly every file of a list.
    platform::FileStatus status = platform::file_status(written);
    const bool exists_as_written = status.exists && written == text;
    if (!status.exists) status = platform::file_status(platform::resolve_case(written));
    if (status.is_directory) return;
    sink_.process_file(exists_as_written ? canonical_path_of_existing(text) : canonical_path(text));
    return;
  }
  if (has_wildcard(parts.drive) || has_wildcard(parts.directory)) return;
  // "C:" and "C:sub/" mean the root of a drive and a directory below it; there are
  // no drives here, so they name the root.
  if (!parts.drive.empty() && (parts.directory.empty() || parts.directory.front() != '/')) {
    parts.directory.insert(0, 1, '/');
  }
  const std::string& pattern = parts.name;

  // Explicit stack: the depth of a directory tree is not ours to bound. Each
  // directory is entered once, however many links lead to it.
  std::vector<std::string> pending{resolved_directory(parts.directory)};
  std::set<std::pair<std::uint64_t, std::uint64_t>> entered;
  while (!pending.empty()) {
    if (stop_requested()) return;
    std::string directory = std::move(pending.back());
    pending.pop_back();
    if (recursive) {
      platform::FileKey key;
      if (platform::file_key(directory.empty() ? "." : directory, &key) &&
          !entered.emplace(key.device, key.inode).second) {
        continue;
      }
    }

    std::vector<platform::DirectoryEntry> matches = platform::list_directory(directory, pattern);
    for (const platform::DirectoryEntry& entry : matches) {
      if (stop_requested()) return;
      if (entry.is_hidden || entry.is_directory) continue;
      sink_.process_file(canonical_path(directory + entry.name));
    }
    if (matches.empty() && !recursive) {
      messages_.message("no matching files found for '%.*s'\n", static_cast<int>(argument.size()),
                        argument.data());
    }
    if (!recursive) return;

    std::vector<platform::DirectoryEntry> all = platform::list_directory(directory, "*");
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      // Hidden directories (".git" and the like) are not searched.
      if (it->is_directory && !it->is_hidden) pending.push_back(directory + it->name + '/');
    }
  }
}

bool FileArguments::read_list_file(std::string_view name,
                                   std::vector<std::string>& argument_record) {
  if (name.empty()) {
    messages_.message("error option '@': no listfile specified\n");
    return false;
  }
  std::string written(name);
  std::string contents;
  int error = 0;
  if (!platform::read_whole_file(platform::resolve_case(written), &contents, &error)) {
    messages_.message("error option '@': can't open listfile %s\n", written.c_str());
    messages_.message("%s\n", platform::read_error_text(written, error).c_str());
    return false;
  }
  std::vector<std::string> names;
  std::size_t pos = 0;
  while (pos < contents.size()) {
    if (is_blank(contents[pos])) {
      ++pos;
      continue;
    }
    std::size_t end = pos;
    while (end < contents.size() && !is_blank(contents[end])) ++end;
    if (contents[pos] == '#') {
      std::size_t line_end = contents.find('\n', pos);
      pos = line_end == std::string::npos ? contents.size() : line_end + 1;
      continue;
    }
    names.emplace_back(contents, pos, end - pos);
    argument_record.push_back(names.back());
    pos = end;
  }
  for (const std::string& listed : names) {
    if (stop_requested()) return true;
    expand(listed);
  }
  return true;
}

}  // namespace trg::source
