// The description of one table field, as a caller lists the fields of a table:
// name (upper case, at most 10 characters stored), type 'C' or 'N', width, decimals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace trg::dbf {

inline constexpr std::size_t kFieldNameLength = 10;

struct FieldDef {
  std::string_view name;
  char type = 'C';
  std::uint8_t width = 0;
  std::uint8_t decimals = 0;
};

}  // namespace trg::dbf
