// The lookups of the navigator library, one answer per call: the location of an
// item, the item names, the items an item calls, the items that call it and the
// analysed files. "Next" queries continue from the record that the previous
// answer came from, kept in a SteppingState between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trg::nav {

inline constexpr int kLibraryNotFound = 100;
inline constexpr int kLibraryFound = 101;

// Record numbers of the last answers; 0 before the first. Name and defined-name
// queries share `item`, called- and calling-item queries share `relation`.
struct SteppingState {
  std::uint32_t item = 0;
  std::uint32_t relation = 0;
  std::uint32_t file = 0;
};

enum class LibraryQuery {
  location,
  first_name,
  next_name,
  first_defined_name,
  next_defined_name,
  first_called_item,
  next_called_item,
  first_calling_item,
  next_calling_item,
  first_file,
  next_file,
};

struct LibraryAnswer {
  std::string name;      // an item name
  std::string location;  // "path line"
  std::string file;      // a file's path
};

// The navigator base name for the library's database argument: drive, directory
// and file name, where a name with an extension loses its last two characters
// when it has more than two, so that a table file such as /db/PROJFS.DBF and the
// base /db/PROJ both give /db/PROJ. nullopt when that leaves nothing (TRGNBASE or
// the default names apply then).
std::optional<std::string> library_base_name(std::string_view database);

// Opens the database, answers `query` for `name` (the item of the location,
// called- and calling-item queries; prepared like a pattern), closes the database.
// Returns kLibraryFound with the answer filled, or kLibraryNotFound (nothing
// found, no further answer, or no database). Writes nothing anywhere else.
int run_library_query(LibraryQuery query, std::string_view database, std::string_view name,
                      SteppingState& state, LibraryAnswer& answer);

}  // namespace trg::nav
