// The six tables of an analysis database with their fields and file names, and
// the two text files written beside them. Each table exists in a standard layout
// and a widened one (every numeric field at least 10 digits) for values that do
// not fit the standard widths; readers accept both.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "database/field_def.h"

namespace trg::dbf {

class DbfTable;

// A file's two names: the default name used without a base name, and the suffix
// put after the (cut) base name.
struct DatabaseFileNames {
  std::string_view default_name;
  std::string_view suffix;
};

inline constexpr DatabaseFileNames kCommandFileNames{"KMBFX.CMD", "FX.CMD"};
inline constexpr DatabaseFileNames kSourceListNames{"KMBFX.SRC", "FX.SRC"};

enum class TableKind {
  types,        // FN: the type-text pool
  items,        // FS: every item
  definitions,  // FD: every function body
  relations,    // FE: calls ("E") and further definitions ("M")
  files,        // FF: every source file
  includes,     // FI: the include trees
};

// The tables in the order in which the writer and the reader open them.
inline constexpr TableKind kTableOpenOrder[] = {TableKind::items,     TableKind::definitions,
                                                TableKind::relations, TableKind::files,
                                                TableKind::includes,  TableKind::types};

enum class NumberWidths {
  standard,  // N fields of 5, 7, 10 and 11 digits
  widened,   // every N field at least 10 digits (FTIME keeps 11)
};

struct TableLayout {
  DatabaseFileNames names;
  std::span<const FieldDef> fields;
};

// The layout of a table; the field lists live for the whole program.
TableLayout table_layout(TableKind kind, NumberWidths widths = NumberWidths::standard);

// Which of the two layouts an open table has, or nullopt when it has neither.
std::optional<NumberWidths> matching_widths(const DbfTable& table, TableKind kind);

}  // namespace trg::dbf
