/*
 * Maps each Selection to its settings-file section and its argument prefix through one table
 * indexed by the enum value, and keeps every list free of duplicates. read merges each section
 * into the list at the same index. write replaces each section from that list. append walks
 * kArgumentOrder instead of the table order, so the list files come before the source files in the
 * argument vector.
 */
#include "shell/settings/selection_lists.h"

#include <algorithm>

namespace trg::shell {
namespace {

struct ListSpec {
  std::string_view section;
  std::string_view prefix;
};

// Indexed by the Selection value, so the rows must stay in the enum's order. The empty prefix lets
// source files pass as plain names.
constexpr ListSpec kLists[kSelectionCount] = {
    {"FILES", ""},
    {"FILELIST FILES", "@"},
    {"OPTIONLIST FILES", "$"},
    {"SEARCHLIST FILES", "-S@"},
    {"FILESEARCHLIST FILES", "-Q@"},
    {"DEFINELIST FILES", "-D@"},
    {"UNDEFINELIST FILES", "-U@"},
    {"OFFSETNAMELIST FILES", "-O@"},
    {"LIBRARYLIST FILES", "-LIB@"},
    {"BUILTINLIST FILES", "-E@"},
};

// The order of the lists in the argument vector: the list files come after the
// lists of names, the source files last.
constexpr Selection kArgumentOrder[kSelectionCount] = {
    Selection::option_list_files, Selection::search_lists,   Selection::file_search_lists,
    Selection::define_lists,      Selection::undefine_lists, Selection::offset_name_lists,
    Selection::library_lists,     Selection::builtin_lists,  Selection::list_files,
    Selection::source_files,
};

}  // namespace

std::string_view selection_section(Selection list) {
  return kLists[static_cast<std::size_t>(list)].section;
}

std::string_view selection_prefix(Selection list) {
  return kLists[static_cast<std::size_t>(list)].prefix;
}

// Linear search on each add: adding "a.f" twice keeps one entry, and the second call returns
// false.
bool SelectionLists::add(Selection list, std::string entry) {
  std::vector<std::string>& entries = (*this)[list];
  if (std::find(entries.begin(), entries.end(), entry) != entries.end()) return false;
  entries.push_back(std::move(entry));
  return true;
}

void SelectionLists::clear() {
  for (auto& list : lists_) list.clear();
}

// Merges rather than replaces: entries already held keep their place and only new ones are
// appended. Reading "a.f, b.f" into a list holding "b.f" gives "b.f", "a.f".
void SelectionLists::read(SettingsReader& in) {
  for (std::size_t i = 0; i < kSelectionCount; ++i)
    add_missing(lists_[i], in.list(kLists[i].section));
}

void SelectionLists::write(SettingsWriter& out) const {
  for (std::size_t i = 0; i < kSelectionCount; ++i) out.list(kLists[i].section, lists_[i]);
}

void SelectionLists::append(std::vector<std::string>& arguments) const {
  for (Selection list : kArgumentOrder) {
    for (const std::string& entry : (*this)[list]) {
      arguments.push_back(std::string(selection_prefix(list)) + entry);
    }
  }
}

}  // namespace trg::shell
