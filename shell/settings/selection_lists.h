// The ten selection lists of the main window: the source files and the nine
// kinds of list file (@file, $file, -S@file, ...). Each has a section of the
// settings file and a prefix that marks its entries in the argument vector.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings/settings_io.h"

namespace trg::shell {

// In the order of their sections in the settings file.
enum class Selection : std::size_t {
  source_files,
  list_files,         // @file
  option_list_files,  // $file
  search_lists,       // -S@file
  file_search_lists,  // -Q@file
  define_lists,       // -D@file
  undefine_lists,     // -U@file
  offset_name_lists,  // -O@file
  library_lists,      // -LIB@file
  builtin_lists,      // -E@file
};
inline constexpr std::size_t kSelectionCount = 10;

// The settings-file section of a list ("FILES", "FILELIST FILES", ...).
std::string_view selection_section(Selection list);
// The text put before each entry in the argument vector ("" for source files).
std::string_view selection_prefix(Selection list);

class SelectionLists {
 public:
  std::vector<std::string>& operator[](Selection list) { return lists_[index(list)]; }
  const std::vector<std::string>& operator[](Selection list) const { return lists_[index(list)]; }

  // Adds `entry` unless the list holds it already; true when added.
  bool add(Selection list, std::string entry);
  void clear();

  // Adds the entries of the ten sections, each one the list does not hold yet.
  void read(SettingsReader& in);
  // Replaces the ten sections, in their order.
  void write(SettingsWriter& out) const;
  // The lists' part of the argument vector: option list files, search lists,
  // file search lists, define, undefine, offset-name, library and built-in
  // lists, list files, each entry after its prefix; then the source files.
  void append(std::vector<std::string>& arguments) const;

 private:
  static std::size_t index(Selection list) { return static_cast<std::size_t>(list); }

  std::array<std::vector<std::string>, kSelectionCount> lists_;
};

}  // namespace trg::shell
