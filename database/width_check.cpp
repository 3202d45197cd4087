// Value ranges per field, checked against the widths of a layout.
#include "database/width_check.h"

#include <algorithm>
#include <cassert>

#include "database/field_encoding.h"

namespace trg::database {

using dbf::NumberWidths;
using dbf::TableKind;

namespace {

std::size_t table_index(TableKind table) { return static_cast<std::size_t>(table); }

}  // namespace

// Gives each table one Range per field of its standard layout, so a field's position in that
// layout indexes its Range. Each of the first kTables values of TableKind is taken to be a table.
WidthCheck::WidthCheck() {
  for (std::size_t t = 0; t < kTables; ++t) {
    ranges_[t].resize(dbf::table_layout(static_cast<TableKind>(t)).fields.size());
  }
}

// A text is recorded by its length, so the high end of the range is the longest text seen.
// first_cut_text compares this length with the field width.
void WidthCheck::text(TableKind table, std::string_view field, std::string_view value) {
  note(table, field, static_cast<std::int64_t>(value.size()));
}

void WidthCheck::number(TableKind table, std::string_view field, std::int64_t value) {
  note(table, field, value);
}

void WidthCheck::note(TableKind table, std::string_view field, std::int64_t value) {
  // Both layouts list the same fields in the same order.
  const auto fields = dbf::table_layout(table).fields;
  const auto found = std::find_if(fields.begin(), fields.end(),
                                  [field](const dbf::FieldDef& def) { return def.name == field; });
  assert(found != fields.end());
  // When assertions are off, an unknown field name is ignored rather than used to index past the
  // vector.
  if (found == fields.end()) return;
  Range& range = ranges_[table_index(table)][static_cast<std::size_t>(found - fields.begin())];
  // The first value sets both ends and later values widen the range. For example, 5, then -3, then
  // 12 give a low of -3 and a high of 12.
  if (!range.seen) {
    range = Range{true, value, value};
  } else {
    range.low = std::min(range.low, value);
    range.high = std::max(range.high, value);
  }
}

std::optional<WidthCheck::Misfit> WidthCheck::first_misfit(NumberWidths widths) const {
  for (std::size_t t = 0; t < kTables; ++t) {
    const auto table = static_cast<TableKind>(t);
    const auto fields = dbf::table_layout(table, widths).fields;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const Range& range = ranges_[t][f];
      // Text fields are skipped, because only numeric ('N') field widths differ between the
      // layouts being chosen from.
      if (!range.seen || fields[f].type != 'N') continue;
      // high is tried before low, so when both ends fail for a field, the value reported is the
      // largest one.
      for (std::int64_t value : {range.high, range.low}) {
        if (!dbf::number_fits(value, fields[f].width)) return Misfit{table, fields[f].name, value};
      }
    }
  }
  return std::nullopt;
}

std::optional<WidthCheck::Misfit> WidthCheck::first_cut_text() const {
  for (std::size_t t = 0; t < kTables; ++t) {
    const auto table = static_cast<TableKind>(t);
    const auto fields = dbf::table_layout(table).fields;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const Range& range = ranges_[t][f];
      // Only the standard layout is consulted, since both layouts have the same text widths.
      if (range.seen && fields[f].type == 'C' && range.high > fields[f].width) {
        return Misfit{table, fields[f].name, range.high};
      }
    }
  }
  return std::nullopt;
}

}  // namespace trg::database
