// Chooses the table layout for a database before any table is created: the
// standard widths when every number fits them, the widened ones when not, and
// none when a number fits neither, so that no number is ever stored as another.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "database/model_records.h"
#include "database/table_layouts.h"

namespace trg::database {

// A RecordSink that keeps, per table and field, the smallest and largest number
// or the longest text it was given.
class WidthCheck final : public RecordSink {
 public:
  WidthCheck();

  void text(dbf::TableKind table, std::string_view field, std::string_view value) override;
  void number(dbf::TableKind table, std::string_view field, std::int64_t value) override;
  void append(dbf::TableKind) override {}

  struct Misfit {
    dbf::TableKind table;
    std::string_view field;  // lives as long as the layouts (the program)
    std::int64_t value;
  };
  // The first value, in table and field order, that `widths` cannot hold.
  std::optional<Misfit> first_misfit(dbf::NumberWidths widths) const;
  // The first text field, in table and field order, given a text longer than its
  // width (both layouts have the same text widths); `value` is that length.
  std::optional<Misfit> first_cut_text() const;

 private:
  struct Range {
    bool seen = false;
    std::int64_t low = 0;
    std::int64_t high = 0;
  };
  static constexpr std::size_t kTables = 6;

  void note(dbf::TableKind table, std::string_view field, std::int64_t value);

  std::array<std::vector<Range>, kTables> ranges_;  // by field position in the layout
};

}  // namespace trg::database
