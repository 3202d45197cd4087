// The damage texts, built from their parts.
#include "database/table_damage.h"

namespace trg::dbf {

namespace {

// Common opening of the three reference-damage texts, with both record numbers in decimal.
std::string record_refers(std::uint32_t record, std::string_view field, std::uint32_t target) {
  std::string text = "record " + std::to_string(record) + " refers in ";
  text += field;
  text += " to record " + std::to_string(target);
  return text;
}

}  // namespace

// The damage parts carry no prefix and no line end. This wrapper adds "error: ", the table file
// and one newline, so that sink messages come out complete.
std::string damaged_table_message(std::string_view file, std::string_view damage) {
  std::string text = "error: ";
  text += file;
  text += " is damaged: ";
  text += damage;
  text += '\n';
  return text;
}

std::string unreadable_record(std::uint32_t record) {
  return "record " + std::to_string(record) + " cannot be read";
}

std::string invalid_number(std::uint32_t record, std::string_view field) {
  std::string text = "record " + std::to_string(record) + " holds no valid number in ";
  text += field;
  return text;
}

// Example: record 4, ID_S, 99, KMBFS.DBF, 12 gives "record 4 refers in ID_S to record 99,
// KMBFS.DBF holds 12".
std::string missing_record(std::uint32_t record, std::string_view field, std::uint32_t target,
                           std::string_view target_file, std::uint32_t target_count) {
  std::string text = record_refers(record, field, target) + ", ";
  text += target_file;
  text += " holds " + std::to_string(target_count);
  return text;
}

// Same opening as missing_record; only the tail differs.
std::string deleted_record(std::uint32_t record, std::string_view field, std::uint32_t target,
                           std::string_view target_file) {
  std::string text = record_refers(record, field, target) + " of ";
  text += target_file;
  text += ", which is deleted";
  return text;
}

std::string unnamed_definition(std::uint32_t record, std::string_view field, std::uint32_t target,
                               std::string_view target_file) {
  std::string text = record_refers(record, field, target) + " of ";
  text += target_file;
  text += ", which no item names";
  return text;
}

}  // namespace trg::dbf
