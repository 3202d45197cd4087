// Finds existing files by path, also when the letter case written differs from
// the case on disk: a component that does not exist as written is matched ignoring
// case against its directory's entries, the first in byte order winning. Listings
// are read once and kept for the run, since include searches ask about the same
// few directories for every INCLUDE line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "analyzer/source/canonical_path.h"

namespace trg::source {

class FileLocator {
 public:
  // `path` must be absolute and normalised. Returns the path of the regular file
  // it names, spelled as on disk, or nullopt when there is none (a directory of
  // that name does not count; *is_directory, when given, then tells). Files made
  // or removed after a directory was first listed are not seen.
  std::optional<std::string> find_file(const std::string& path, bool* is_directory = nullptr);

 private:
  struct Entry {
    std::string name;
    bool is_directory = false;
  };
  struct Listing {
    bool is_directory = false;                             // the listed path is a directory
    std::unordered_map<std::string, bool> names;           // as on disk -> is a directory
    std::unordered_map<std::string, Entry> by_upper_name;  // the first in byte order
  };
  // `directory` is absolute without a trailing '/' ("" is the root).
  const Listing& listing(const std::string& directory);
  // The entry `name` of the directory `directory` (spelled as on disk), or nullopt.
  std::optional<Entry> entry(const std::string& directory, const std::string& name);
  // `directory` spelled as on disk, or nullopt when it is no directory.
  std::optional<std::string> resolve_directory(const std::string& directory);

  std::unordered_map<std::string, Listing> listings_;
};

}  // namespace trg::source
