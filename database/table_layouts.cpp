// The field lists of the six tables. The widened lists are derived from the
// standard ones, so the two can never disagree on names, order or types.
#include "database/table_layouts.h"

#include <algorithm>
#include <array>
#include <vector>

#include "database/dbf_table.h"

namespace trg::dbf {

namespace {

// Smallest width of an N field in the widened layout; wider fields keep their width, so FTIME
// stays at 11.
constexpr std::uint8_t kWidenedNumber = 10;

constexpr FieldDef kTypeFields[] = {
    {"NAME", 'C', 150, 0},
};

constexpr FieldDef kItemFields[] = {
    {"NAME", 'C', 250, 0},
    {"ID_D", 'N', 5, 0},
    {"STATUS", 'N', 10, 0},
    {"MCNT", 'N', 5, 0},
};

constexpr FieldDef kDefinitionFields[] = {
    {"ID_N", 'N', 5, 0},     {"ID_SRC", 'N', 5, 0},  {"LINE", 'N', 5, 0},    {"F_BYTES", 'N', 7, 0},
    {"F_CBYTES", 'N', 7, 0}, {"F_LINES", 'N', 5, 0}, {"F_CTRLS", 'N', 5, 0}, {"STATUS", 'N', 10, 0},
};

constexpr FieldDef kRelationFields[] = {
    {"TYPE", 'C', 1, 0}, {"ID_D", 'N', 5, 0}, {"ID_N", 'N', 5, 0},
    {"ID_S", 'N', 5, 0}, {"LINE", 'N', 5, 0},
};

constexpr FieldDef kFileFields[] = {
    {"FNAME", 'C', 255, 0}, {"PATH", 'C', 255, 0}, {"DRIVE", 'C', 1, 0}, {"FTIME", 'N', 11, 0},
    {"SIZE", 'N', 7, 0},    {"CBYTES", 'N', 7, 0}, {"LINES", 'N', 5, 0}, {"LOC", 'N', 5, 0},
    {"CNT", 'N', 5, 0},     {"MCNT", 'N', 5, 0},   {"FLAG", 'N', 5, 0},
};

constexpr FieldDef kIncludeFields[] = {
    {"ID_SRC", 'N', 5, 0},
    {"ID_INCSRC", 'N', 5, 0},
    {"PREV", 'N', 5, 0},
};

struct StandardLayout {
  DatabaseFileNames names;
  std::span<const FieldDef> fields;
};

// table_layout indexes this array by the numeric value of TableKind, so the entries must follow
// the enum's order (types through includes), not kTableOpenOrder.
constexpr std::array<StandardLayout, 6> kStandard = {{
    {{"KMBFN.DBF", "FN.DBF"}, kTypeFields},
    {{"KMBFS.DBF", "FS.DBF"}, kItemFields},
    {{"KMBFD.DBF", "FD.DBF"}, kDefinitionFields},
    {{"KMBFE.DBF", "FE.DBF"}, kRelationFields},
    {{"KMBFF.DBF", "FF.DBF"}, kFileFields},
    {{"KMBFI.DBF", "FI.DBF"}, kIncludeFields},
}};

// Copies the list and raises each N field below 10 digits to 10; C fields and every name and
// position stay as they are. Example: items become ID_D 10, STATUS 10, MCNT 10.
std::vector<FieldDef> widened(std::span<const FieldDef> fields) {
  std::vector<FieldDef> result(fields.begin(), fields.end());
  for (FieldDef& field : result) {
    if (field.type == 'N') field.width = std::max(field.width, kWidenedNumber);
  }
  return result;
}

}  // namespace

TableLayout table_layout(TableKind kind, NumberWidths widths) {
  const StandardLayout& standard = kStandard[static_cast<std::size_t>(kind)];
  if (widths == NumberWidths::standard) return {standard.names, standard.fields};
  // Built once, on first use, and kept for the program's lifetime.
  static const std::array<std::vector<FieldDef>, 6> kWidened = [] {
    std::array<std::vector<FieldDef>, 6> lists;
    for (std::size_t i = 0; i < lists.size(); ++i) lists[i] = widened(kStandard[i].fields);
    return lists;
  }();
  return {standard.names, kWidened[static_cast<std::size_t>(kind)]};
}

std::optional<NumberWidths> matching_widths(const DbfTable& table, TableKind kind) {
  // Standard is tried first, so the types table, whose two layouts are identical, always reports
  // standard. Nullopt means check_structure rejected both lists.
  for (NumberWidths widths : {NumberWidths::standard, NumberWidths::widened}) {
    if (table.check_structure(table_layout(kind, widths).fields)) return widths;
  }
  return std::nullopt;
}

}  // namespace trg::dbf
