// The texts by which every reader of the tables (trg -g, trgn, the library) names
// a damaged database: the table file first, then what is wrong with it, so that
// the same damage reads the same wherever it is met.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trg::dbf {

// "error: KMBFD.DBF is damaged: the header counts 6 records, the file holds 3\n"
std::string damaged_table_message(std::string_view file, std::string_view damage);

// "record 4 cannot be read"
std::string unreadable_record(std::uint32_t record);
// "record 4 holds no valid number in ID_S": garbage, or a value out of range.
std::string invalid_number(std::uint32_t record, std::string_view field);
// "record 4 refers in ID_S to record 99, KMBFS.DBF holds 12"
std::string missing_record(std::uint32_t record, std::string_view field, std::uint32_t target,
                           std::string_view target_file, std::uint32_t target_count);
// "record 4 refers in ID_S to record 7 of KMBFS.DBF, which is deleted"
std::string deleted_record(std::uint32_t record, std::string_view field, std::uint32_t target,
                           std::string_view target_file);
// "record 4 refers in ID_D to record 7 of KMBFD.DBF, which no item names"
std::string unnamed_definition(std::uint32_t record, std::string_view field, std::uint32_t target,
                               std::string_view target_file);

}  // namespace trg::dbf
