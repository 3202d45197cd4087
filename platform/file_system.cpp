#include "platform/file_system.h"

#include "platform/directory_cache.h"
#include "platform/ignore_case.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

namespace trg::platform {

namespace {

// Below every errno value, so that no system error reads as it.
constexpr int kNotRegularFile = -2;

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Opens `path` for input without the chance to block: O_NONBLOCK makes the open of
// a FIFO without writer return at once, and the file's type is then checked on
// the descriptor itself, so nothing can be swapped in between. Returns the
// descriptor, or -1 with *error_number set; *st receives the file's status.
int open_regular(const std::string& path, int flags, struct stat* st, int* error_number) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (error_number != nullptr) *error_number = errno;
    return -1;
  }
  int error = 0;
  if (::fstat(fd, st) != 0) {
    error = errno;
  } else if (S_ISDIR(st->st_mode)) {
    error = EISDIR;
  } else if (!S_ISREG(st->st_mode)) {
    error = kNotRegularFile;
  }
  if (error != 0) {
    ::close(fd);
    if (error_number != nullptr) *error_number = error;
    return -1;
  }
  // Regular files never block; the flag is dropped so that streams behave as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

FileStatus file_status(const std::string& path) {
  FileStatus status;
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return status;
  status.exists = true;
  status.is_directory = S_ISDIR(st.st_mode);
  status.is_regular = S_ISREG(st.st_mode);
  status.size = static_cast<std::uint64_t>(st.st_size);
  status.modified = static_cast<std::int64_t>(st.st_mtime);
  return status;
}

std::string current_directory() {
  std::string buffer(4096, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

bool change_directory(const std::string& path, std::string* error) {
  if (::chdir(path.c_str()) == 0) {
    // Listings are kept by the names the run used, relative ones included.
    forget_directory_listings();
    return true;
  }
  if (error != nullptr) *error = error_text(errno);
  return false;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") return true;
  // Iterative matcher with one backtrack point: linear in practice, no recursion.
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || fold_upper(static_cast<unsigned char>(pattern[p])) ==
                                         fold_upper(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<DirectoryEntry> list_directory(const std::string& directory,
                                           std::string_view pattern) {
  std::vector<DirectoryEntry> entries;
  const std::string dir = directory.empty() ? std::string(".") : directory;
  DIR* handle = ::opendir(dir.c_str());
  if (handle == nullptr) return entries;
  while (const dirent* entry = ::readdir(handle)) {
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (!wildcard_match(pattern, name)) continue;
    DirectoryEntry item;
    item.name = std::string(name);
    item.is_hidden = name.front() == '.';
    std::string full = dir;
    if (full.back() != '/') full += '/';
    full += item.name;
    item.is_directory = file_status(full).is_directory;
    entries.push_back(std::move(item));
  }
  ::closedir(handle);
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return entries;
}

std::string resolve_case(const std::string& path) {
  if (path.empty() || exists(path)) return path;
  std::string resolved;
  std::size_t pos = 0;
  if (path.front() == '/') {
    resolved = "/";
    pos = 1;
  }
  bool lost = false;  // once a component is missing, keep the rest as written
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    std::string component = path.substr(pos, slash - pos);
    pos = slash + 1;
    if (component.empty()) {
      if (slash == path.size()) break;
      continue;
    }
    std::string candidate = resolved + component;
    if (!lost && !exists(candidate) && component != "." && component != "..") {
      const std::string parent = resolved.empty() ? std::string(".") : resolved;
      if (std::optional<std::string> found = find_entry_ignoring_case(parent, component)) {
        candidate = resolved + *found;
      } else {
        lost = true;
      }
    }
    resolved = candidate;
    if (slash < path.size()) resolved += '/';
  }
  return resolved;
}

bool file_key(const std::string& path, FileKey* key) {
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return false;
  key->device = static_cast<std::uint64_t>(st.st_dev);
  key->inode = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

bool entry_key(const std::string& path, EntryKey* key) {
  std::string directory = ".";
  std::string name = path;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos) {
    directory = slash == 0 ? std::string("/") : name.substr(0, slash);
    name.erase(0, slash + 1);
  }
  if (!file_key(directory, &key->directory)) return false;
  key->name = name;
  return true;
}

bool remove_file(const std::string& path) {
  const bool removed = ::unlink(path.c_str()) == 0;
  if (removed) note_directory_changed(path);
  return removed;
}

bool read_whole_file(const std::string& path, std::string* contents, int* error_number,
                     FileStatus* status) {
  contents->clear();
  struct stat st;
  int fd = open_regular(path, O_RDONLY, &st, error_number);
  if (fd < 0) return false;
  // One byte beyond the known size lets the second read see the end of the file
  // without growing the buffer; a file that grows while it is read still works.
  const std::size_t expected = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  contents->resize(expected + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == contents->size()) contents->resize(filled * 2 + 4096);
    ssize_t got = ::read(fd, contents->data() + filled, contents->size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (error_number != nullptr) *error_number = errno;
      ::close(fd);
      contents->clear();
      return false;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
    // A file that gave exactly the size it reported has ended (had it grown, the
    // byte beyond that size would have come too): no read to see it.
    if (expected > 0 && filled == expected) break;
  }
  contents->resize(filled);
  ::close(fd);
  if (status != nullptr) {
    *status = FileStatus{};
    status->exists = true;
    status->is_regular = true;
    status->size = static_cast<std::uint64_t>(st.st_size);
    status->modified = static_cast<std::int64_t>(st.st_mtime);
  }
  return true;
}

std::FILE* open_regular_stream(const std::string& path, bool writable, int* error_number) {
  struct stat st;
  int fd = open_regular(path, writable ? O_RDWR : O_RDONLY, &st, error_number);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fdopen(fd, writable ? "r+b" : "rb");
  if (stream == nullptr) {
    if (error_number != nullptr) *error_number = errno;
    ::close(fd);
    return nullptr;
  }
  std::setvbuf(stream, nullptr, _IONBF, 0);
  return stream;
}

int not_regular_file_error() { return kNotRegularFile; }

std::string read_error_text(const std::string& path, int error_number) {
  if (error_number == kNotRegularFile) return path + " is not a regular file";
  return error_text(error_number);
}

std::string error_text(int error_number) {
  if (error_number == kNotRegularFile) return "not a regular file";
  char buffer[256];
  // GNU strerror_r may return a static string instead of filling the buffer.
  const char* text = ::strerror_r(error_number, buffer, sizeof buffer);
  return std::string(text);
}

int too_many_open_files_error() { return EMFILE; }

}  // namespace trg::platform
