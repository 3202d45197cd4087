// An open dBASE III table (version 3, no memo file) and its record operations.
// Invariant: whenever appended records reach the file, they are followed by the
// 0x0A end marker and the header's record count is rewritten after them, so a
// reader that opens the file at any moment finds a count of records that are there.
// A table made to replace a file is written under a temporary name and takes the
// file's place only when close() finishes it: until then readers see the old one.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/dbf_failure.h"
#include "database/field_def.h"
#include "platform/file_writer.h"

namespace trg::dbf {

// The date of a table's last update as the header stores it.
struct DbfDate {
  int year = 0;  // full year; the header keeps year % 100
  int month = 0;
  int day = 0;
};

// One field of an open table, as its descriptor says.
struct FieldInfo {
  std::array<char, kFieldNameLength + 1> raw_name{};  // the 11 name bytes as stored
  std::string name;                                   // up to the first NUL, at most 10
  char type = 0;
  std::uint8_t width = 0;
  std::uint8_t decimals = 0;
  std::size_t offset = 0;  // within the record; the first field is at 1
};

class DbfTable {
 public:
  static constexpr std::size_t kHeaderSize = 32;
  static constexpr std::size_t kDescriptorSize = 32;
  static constexpr char kEndMarker = 0x0A;
  static constexpr char kDeletedFlag = '*';

  // Writes an empty table (header, descriptors, 0x0D 0x00, end marker) to `path`,
  // replacing any file there whole, and closes it. On failure returns false and
  // fills *failure: cannot_open, bad_layout, write_failed or replace_failed.
  static bool create(const std::string& path, std::span<const FieldDef> fields, const DbfDate& date,
                     DbfFailure* failure = nullptr);

  // Opens the regular file `path` for reading and writing (read-only when the file
  // may not be written; writes then fail). Returns nullptr and fills *failure when
  // the file cannot be opened (cannot_open; a FIFO or device gives the error
  // number platform::not_regular_file_error()) or its header lies (bad_header,
  // with the damage named in failure->damage): shorter than 33 bytes, missing
  // descriptors, fields that do not fill the record length exactly, or a file
  // shorter than the header length plus the records the header counts.
  static std::unique_ptr<DbfTable> open(const std::string& path, DbfFailure* failure = nullptr);

  // An empty table that will replace `path` (as create() writes it), open for
  // appending. Nothing is visible at `path` before close(); a table destroyed
  // without close() leaves `path` as it was and no temporary file.
  static std::unique_ptr<DbfTable> create_replacement(const std::string& path,
                                                      std::span<const FieldDef> fields,
                                                      const DbfDate& date,
                                                      DbfFailure* failure = nullptr);
  // A copy of the existing table `path` that will replace it, open for updates:
  // for rewriting records of a table that readers may be reading.
  static std::unique_ptr<DbfTable> open_replacement(const std::string& path,
                                                    DbfFailure* failure = nullptr);

  // Writes out pending appends and closes; a replacement then takes its file's
  // place. Returns false when that write or the close failed (write_failed), or
  // the file could not be replaced (replace_failed; the file keeps its old
  // content). A destroyed table closes itself the same way but loses the error,
  // and a destroyed replacement is given up: call close() where it matters.
  ~DbfTable();
  bool close();
  // The first half of close() for a replacement: everything is written and the
  // file closed, but it takes its place only at close(). Several tables that
  // must change together are finished first and then closed one after another.
  bool finish_writing();

  DbfTable(const DbfTable&) = delete;
  DbfTable& operator=(const DbfTable&) = delete;

  // True when the table has exactly the fields of `fields`, in order, with equal
  // first 10 name bytes, types, widths and decimals, and the header and record
  // lengths that such a list gives (32 * n + 34 and 1 + the widths).
  bool check_structure(std::span<const FieldDef> fields) const;

  // Loads record n (1-based) into the record buffer. Reading n + 1 right after n
  // continues from a read-ahead block and repositions nothing.
  bool read_record(std::uint32_t n);

  // Set and get work on the record buffer only; they fail (no_such_field,
  // wrong_field_type) for an unknown name (matched on its first 10 characters) or
  // a field of the other type. set_number fails with value_does_not_fit when the
  // decimal text is wider than the field, and leaves asterisks there; get_number
  // fails with bad_number when the field holds anything but a number or blanks.
  bool set_text(std::string_view field, std::string_view value);
  bool set_number(std::string_view field, std::int64_t value);
  bool get_text(std::string_view field, std::string* value) const;
  bool get_number(std::string_view field, std::int64_t* value) const;

  // Appends the record buffer (with a blank deletion flag) as record count + 1,
  // which becomes the current record. Appends are collected and written out
  // together with the end marker and the new count; a write error therefore shows
  // in a later append, in flush() or in close().
  bool append_record();

  // Rewrites record n from the record buffer; n beyond the count appends instead.
  bool update_record(std::uint32_t n);

  // Reads record n, sets one field, rewrites record n.
  bool set_text_in_record(std::uint32_t n, std::string_view field, std::string_view value);
  bool set_number_in_record(std::uint32_t n, std::string_view field, std::int64_t value);

  // Writes out pending appends now.
  bool flush();

  const std::string& path() const { return path_; }
  const std::vector<FieldInfo>& fields() const { return fields_; }
  // Index into fields() of the field named `name`, or -1.
  int field_index(std::string_view name) const;
  // The record count of the header, appends included.
  std::uint32_t record_count() const { return record_count_; }
  // The count that the file size gives when the table was opened (for progress
  // displays only): (size - (header length - 1)) / record length.
  std::uint32_t derived_record_count() const { return derived_count_; }
  std::size_t header_length() const { return header_length_; }
  std::size_t record_length() const { return record_length_; }
  // The number of the record last read or written (0: none).
  std::uint32_t current_record() const { return current_; }
  // The record buffer: deletion flag, then the fields.
  std::string_view record() const { return std::string_view(record_.data(), record_.size()); }
  // True when the record buffer holds a record that another dBASE program marked
  // deleted ('*' in its flag byte). The layer still reads it; readers skip it.
  bool record_deleted() const { return !record_.empty() && record_[0] == kDeletedFlag; }
  const DbfFailure& last_failure() const { return failure_; }

 private:
  DbfTable() = default;

  bool fail(DbfError error, int error_number = 0) const;
  const FieldInfo* find_field(std::string_view name, char type) const;
  bool read_at(std::uint64_t offset, char* data, std::size_t size, std::size_t* got);
  bool write_at(std::uint64_t offset, const char* data, std::size_t size);
  bool write_header();
  std::uint64_t record_offset(std::uint32_t n) const {
    return header_length_ + std::uint64_t{record_length_} * (n - 1);
  }

  // The file and its stream; `writing_path` differs from `path` for a replacement.
  static std::unique_ptr<DbfTable> open_file(const std::string& path,
                                             const std::string& writing_path, DbfFailure* failure);

  std::string path_;
  std::FILE* file_ = nullptr;
  platform::FileWriter replacement_;  // open while this table replaces path_
  std::uint64_t position_ = 0;  // where the stream stands; avoids needless seeks
  bool position_known_ = false;
  bool last_was_write_ = false;
  std::array<char, kHeaderSize> header_{};
  std::vector<FieldInfo> fields_;
  std::size_t header_length_ = 0;
  std::size_t record_length_ = 0;
  std::uint32_t record_count_ = 0;   // header count, pending appends included
  std::uint32_t written_count_ = 0;  // records that have reached the file
  std::uint32_t derived_count_ = 0;
  std::uint32_t current_ = 0;
  bool loaded_ = false;
  std::vector<char> record_;
  std::vector<char> pending_;  // appended records not yet written
  std::vector<char> block_;    // read-ahead block: file bytes from block_offset_
  std::uint64_t block_offset_ = 0;
  std::size_t block_size_ = 0;
  mutable DbfFailure failure_;
};

}  // namespace trg::dbf
