// Listings keyed by the directory as the caller names it, each checked against
// the directory's status before use. Names are folded to upper case for the
// lookup; the listing is sorted first, so the first name in byte order wins.
#include "platform/directory_cache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/ignore_case.h"

namespace trg::platform {

namespace {

// What tells one state of a directory from another.
struct DirectoryState {
  // Device and inode together identify the directory; the modification time changes when entries
  // are added, removed or renamed.
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};

  bool operator==(const DirectoryState& other) const {
    return device == other.device && inode == other.inode &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

struct Listing {
  DirectoryState state;
  std::unordered_map<std::string, std::string> by_upper_name;
};

class DirectoryCache {
 public:
  std::optional<std::string> find(const std::string& directory, std::string_view name) {
    // An empty directory name means the working directory, keyed as ".".
    const std::string key = directory.empty() ? std::string(".") : directory;
    DirectoryState now;
    // The stat happens before the lock is taken; a path that is missing or not a directory gives
    // no answer and caches nothing.
    if (!state_of(key, &now)) return std::nullopt;
    const std::string upper = to_upper(name);
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = listings_.find(key);
    // A listing is reused only while its recorded state still matches the directory's current
    // state; otherwise it is read again and replaces the old one.
    if (it == listings_.end() || !(it->second.state == now)) {
      Listing listing;
      if (!read_listing(key, now, &listing)) return std::nullopt;
      it = listings_.insert_or_assign(key, std::move(listing)).first;
    }
    const auto found = it->second.by_upper_name.find(upper);
    if (found == it->second.by_upper_name.end()) return std::nullopt;
    return found->second;
  }

  void forget(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string directory =
        slash == std::string::npos ? std::string(1, '.') : path.substr(0, slash == 0 ? 1 : slash);
    DirectoryState changed;
    const bool known = state_of(directory, &changed);
    std::lock_guard<std::mutex> lock(mutex_);
    // The same directory may be listed under several spellings.
    std::erase_if(listings_, [&](const auto& entry) {
      // If the directory cannot be stat'ed, every listing is dropped; otherwise every listing with
      // the same device and inode goes, whatever its key.
      return !known || (entry.second.state.device == changed.device &&
                        entry.second.state.inode == changed.inode);
    });
  }

  void forget_all() {
    std::lock_guard<std::mutex> lock(mutex_);
    listings_.clear();
  }

 private:
  static bool state_of(const std::string& directory, DirectoryState* state) {
    struct stat st;
    if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    state->device = st.st_dev;
    state->inode = st.st_ino;
    // st_mtim carries nanoseconds, so two changes within the same second still compare different.
    state->modified = st.st_mtim;
    return true;
  }

  static bool read_listing(const std::string& directory, const DirectoryState& state,
                           Listing* listing) {
    DIR* handle = ::opendir(directory.c_str());
    if (handle == nullptr) return false;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(handle)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(handle);
    // emplace never overwrites, so after sorting, the name first in byte order wins a fold:
    // "README" and "readme" both fold to "README", and "README" is kept.
    std::sort(names.begin(), names.end());
    listing->state = state;
    listing->by_upper_name.reserve(names.size());
    for (std::string& name : names) {
      listing->by_upper_name.emplace(to_upper(name), std::move(name));
    }
    return true;
  }

  std::mutex mutex_;
  std::unordered_map<std::string, Listing> listings_;
};

DirectoryCache& cache() {
  static DirectoryCache instance;
  return instance;
}

}  // namespace

std::optional<std::string> find_entry_ignoring_case(const std::string& directory,
                                                    std::string_view name) {
  return cache().find(directory, name);
}

void note_directory_changed(const std::string& path) { cache().forget(path); }

void forget_directory_listings() { cache().forget_all(); }

}  // namespace trg::platform
