// Damages a table the way a broken disk or another dBASE program would: raw bytes
// into one field of one record, or the '*' deletion flag. The table is found
// through the record layer, then written around it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>

#include "database/dbf_table.h"

namespace trg::testing {

// Overwrites field `field` of record `record` of the table at `path` with `text`,
// as raw bytes right-aligned in the field (garbage included).
inline void patch_field(const std::string& path, std::uint32_t record, std::string_view field,
                        std::string text) {
  std::size_t offset = 0;
  std::size_t width = 0;
  {
    auto table = dbf::DbfTable::open(path);
    ASSERT_NE(table, nullptr) << path;
    const int index = table->field_index(field);
    ASSERT_GE(index, 0) << field;
    const dbf::FieldInfo& info = table->fields()[static_cast<std::size_t>(index)];
    offset = table->header_length() + table->record_length() * (record - 1) + info.offset;
    width = info.width;
  }
  ASSERT_LE(text.size(), width);
  text.insert(0, width - text.size(), ' ');
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Marks record `record` of the table at `path` deleted, as other dBASE programs do.
inline void mark_deleted(const std::string& path, std::uint32_t record) {
  std::size_t offset = 0;
  {
    auto table = dbf::DbfTable::open(path);
    ASSERT_NE(table, nullptr) << path;
    offset = table->header_length() + table->record_length() * (record - 1);
  }
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(static_cast<std::streamoff>(offset));
  file.put(dbf::DbfTable::kDeletedFlag);
}

}  // namespace trg::testing
