// The table file: header, descriptors, records and end marker, read through a
// read-ahead block and appended through a write-behind buffer. Positions are
// tracked so that reading records in order never repositions the stream.
#include "database/dbf_table.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "database/field_encoding.h"
#include "platform/file_system.h"

namespace trg::dbf {

namespace {

// Appends are written out in batches of about this size, and sequential reads
// fetch blocks of it: one system call per batch instead of several per record.
constexpr std::size_t kBatchBytes = 64 * 1024;
// Header and record lengths are stored in two bytes each, so a layout whose lengths exceed this is
// refused as bad_layout before anything is written.
constexpr std::size_t kMaxLength = 0xFFFF;  // header and record lengths are 16-bit
// Ends the descriptor list; the header length counts this byte and the 0x00 that follows it.
constexpr char kHeaderTerminator = 0x0D;

// Stores the low 16 bits little-endian and drops higher bits, so callers check against kMaxLength
// first.
void put16(char* at, std::size_t value) {
  at[0] = static_cast<char>(value & 0xFF);
  at[1] = static_cast<char>((value >> 8) & 0xFF);
}

// Low byte first: 0x00010203 is stored as the bytes 03 02 01 00.
void put32(char* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Both bytes are taken as unsigned, so FF 01 gives 0x01FF = 511 and never a negative value.
std::size_t get16(const char* at) {
  return static_cast<unsigned char>(at[0]) | (std::size_t{static_cast<unsigned char>(at[1])} << 8);
}

// Shifts in from the highest byte at[3] down to at[0], which reverses put32.
std::uint32_t get32(const char* at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(at[i]);
  return value;
}

// Returns false so callers can write `return set_failure(...)`; a null pointer drops the reason,
// and the damage text is always left empty.
bool set_failure(DbfFailure* failure, DbfError error, int error_number = 0) {
  if (failure != nullptr) *failure = DbfFailure{error, error_number, {}};
  return false;
}

// The bytes of an empty table: header, descriptors, terminator, end marker.
bool empty_table_bytes(std::span<const FieldDef> fields, const DbfDate& date, std::string* bytes,
                       DbfFailure* failure) {
  // 32 fixed bytes, 32 per descriptor, then the terminator and its 0x00: two fields give 32 * 2 +
  // 32 + 2 = 98.
  const std::size_t header_length =
      DbfTable::kDescriptorSize * fields.size() + DbfTable::kHeaderSize + 2;
  // The 1 is the deletion flag byte that begins every record.
  std::size_t record_length = 1;
  for (const FieldDef& field : fields) record_length += field.width;
  if (header_length > kMaxLength || record_length > kMaxLength) {
    return set_failure(failure, DbfError::bad_layout);
  }

  // One byte past the header holds the end marker; the zero fill leaves the record count at bytes
  // 4..7 as 0 and pads short names with NULs.
  bytes->assign(header_length + 1, '\0');
  std::string& out = *bytes;
  out[0] = 3;
  // The +100 and second modulo keep a negative year within 0..99: year -1 gives (-1 + 100) % 100 =
  // 99.
  out[1] = static_cast<char>((date.year % 100 + 100) % 100);
  out[2] = static_cast<char>(date.month);
  out[3] = static_cast<char>(date.day);
  put16(&out[8], header_length);
  put16(&out[10], record_length);
  char* descriptor = &out[DbfTable::kHeaderSize];
  for (const FieldDef& field : fields) {
    // A name longer than kFieldNameLength is cut to its first bytes; a shorter one keeps the NUL
    // padding of the fill.
    std::memcpy(descriptor, field.name.data(), std::min(field.name.size(), kFieldNameLength));
    // Bytes 11, 16 and 17 of a descriptor hold type, width and decimals; open_file reads back the
    // same offsets.
    descriptor[11] = field.type;
    descriptor[16] = static_cast<char>(field.width);
    descriptor[17] = static_cast<char>(field.decimals);
    descriptor += DbfTable::kDescriptorSize;
  }
  out[header_length - 2] = kHeaderTerminator;  // and the 0x00 after it
  // The end marker sits where record 1 would begin, so an empty table ends right after its header.
  out[header_length] = DbfTable::kEndMarker;
  return true;
}

// Starts replacing `path` with `bytes`; the writer keeps the finished temporary
// file for its commit.
bool write_replacement(const std::string& path, std::string_view bytes,
                       platform::FileWriter& writer, DbfFailure* failure) {
  int error_number = 0;
  // The writer writes to its own writing_path; `path` changes only when commit() is called.
  if (!writer.open(path, platform::FileWriter::Mode::replace, &error_number)) {
    return set_failure(failure, DbfError::cannot_open, error_number);
  }
  // Both the write and the handle close must succeed; abandon() gives up the unfinished file so a
  // failure leaves `path` as it was.
  if (!writer.write(bytes, &error_number) || !writer.close_handle(&error_number)) {
    writer.abandon();
    return set_failure(failure, DbfError::write_failed, error_number);
  }
  return true;
}

}  // namespace

bool DbfTable::create(const std::string& path, std::span<const FieldDef> fields,
                      const DbfDate& date, DbfFailure* failure) {
  std::string bytes;
  // create() commits at once, so the whole empty table appears at `path` in one step.
  if (!empty_table_bytes(fields, date, &bytes, failure)) return false;
  platform::FileWriter writer;
  if (!write_replacement(path, bytes, writer, failure)) return false;
  int error_number = 0;
  if (!writer.commit(&error_number)) {
    return set_failure(failure, DbfError::replace_failed, error_number);
  }
  // Clears any reason left from an earlier call, for a caller that reuses one DbfFailure.
  if (failure != nullptr) *failure = DbfFailure{};
  return true;
}

std::unique_ptr<DbfTable> DbfTable::create_replacement(const std::string& path,
                                                       std::span<const FieldDef> fields,
                                                       const DbfDate& date, DbfFailure* failure) {
  std::string bytes;
  if (!empty_table_bytes(fields, date, &bytes, failure)) return nullptr;
  platform::FileWriter writer;
  if (!write_replacement(path, bytes, writer, failure)) return nullptr;
  // The table keeps `path` as its name while its stream works on the temporary file.
  std::unique_ptr<DbfTable> table = open_file(path, writer.writing_path(), failure);
  // Only a table that opened takes over the writer; close() then commits it and the destructor
  // abandons it.
  if (table != nullptr) table->replacement_ = std::move(writer);
  return table;
}

// Copies the whole current file into a new temporary one and opens that copy, so record updates
// land in the copy while readers of `path` keep the old bytes until close().
std::unique_ptr<DbfTable> DbfTable::open_replacement(const std::string& path, DbfFailure* failure) {
  std::string bytes;
  int error_number = 0;
  if (!platform::read_whole_file(path, &bytes, &error_number)) {
    set_failure(failure, DbfError::cannot_open, error_number);
    return nullptr;
  }
  platform::FileWriter writer;
  if (!write_replacement(path, bytes, writer, failure)) return nullptr;
  std::unique_ptr<DbfTable> table = open_file(path, writer.writing_path(), failure);
  if (table != nullptr) table->replacement_ = std::move(writer);
  return table;
}

std::unique_ptr<DbfTable> DbfTable::open(const std::string& path, DbfFailure* failure) {
  // No replacement writer: reads and writes go straight to the file at `path`.
  return open_file(path, path, failure);
}

std::unique_ptr<DbfTable> DbfTable::open_file(const std::string& path,
                                              const std::string& writing_path,
                                              DbfFailure* failure) {
  std::unique_ptr<DbfTable> table(new DbfTable);
  table->path_ = path;
  int error_number = 0;
  // Asks for read-write first and retries read-only only on a permission error; any other errno
  // fails the open.
  table->file_ = platform::open_regular_stream(writing_path, true, &error_number);
  if (table->file_ == nullptr &&
      (error_number == EACCES || error_number == EROFS || error_number == EPERM)) {
    table->file_ = platform::open_regular_stream(writing_path, false, &error_number);
  }
  if (table->file_ == nullptr) {
    set_failure(failure, DbfError::cannot_open, error_number);
    return nullptr;
  }
  // Our own blocks do the buffering; the stream has no buffer of its own.

  // Every refusal names what the header claims and what the file holds.
  auto bad_header = [&](std::string damage) {
    if (failure != nullptr) *failure = DbfFailure{DbfError::bad_header, 0, std::move(damage)};
    return nullptr;
  };
  if (std::fseek(table->file_, 0, SEEK_END) != 0) return bad_header("its size cannot be read");
  const long end = std::ftell(table->file_);
  // The seek to the end moved the stream behind the tracked position, so the next read_at must
  // seek.
  table->position_known_ = false;
  if (end < 0) return bad_header("its size cannot be read");
  const std::uint64_t size = static_cast<std::uint64_t>(end);

  std::size_t got = 0;
  if (!table->read_at(0, table->header_.data(), kHeaderSize, &got) || got != kHeaderSize) {
    return bad_header("the file holds " + std::to_string(size) + " bytes, less than a header");
  }
  // Bytes 4..7 hold the record count, 8..9 the header length, 10..11 the record length.
  table->record_count_ = get32(&table->header_[4]);
  // Every counted record is taken to be on disk; only later appends raise record_count_ above
  // written_count_.
  table->written_count_ = table->record_count_;
  table->header_length_ = get16(&table->header_[8]);
  table->record_length_ = get16(&table->header_[10]);
  // The 32 fixed bytes must be followed by at least the terminator.
  if (table->header_length_ < kHeaderSize + 1) {
    return bad_header("the header gives its length as " + std::to_string(table->header_length_) +
                      " bytes, less than a header");
  }
  // Bytes left after the fixed part and the terminator, divided by 32 and rounded down: 98 gives
  // (98 - 33) / 32 = 2; the 0x00 falls in the remainder, which is not inspected.
  const std::size_t count = (table->header_length_ - kHeaderSize - 1) / kDescriptorSize;

  std::vector<char> descriptors(count * kDescriptorSize);
  if (!table->read_at(kHeaderSize, descriptors.data(), descriptors.size(), &got) ||
      got != descriptors.size()) {
    return bad_header("the header counts " + std::to_string(count) +
                      " fields, the file ends within their descriptors");
  }
  std::size_t offset = 1;
  table->fields_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const char* d = &descriptors[i * kDescriptorSize];
    FieldInfo& field = table->fields_[i];
    // All stored name bytes are kept; check_structure compares only the first kFieldNameLength of
    // them.
    std::memcpy(field.raw_name.data(), d, field.raw_name.size());
    const void* nul = std::memchr(d, '\0', kFieldNameLength);
    field.name.assign(d, nul != nullptr ? static_cast<const char*>(nul) - d : kFieldNameLength);
    field.type = d[11];
    // Read through uint8_t so a byte 0xFF gives width 255, not a negative value.
    field.width = static_cast<std::uint8_t>(d[16]);
    field.decimals = static_cast<std::uint8_t>(d[17]);
    // Offsets run on from 1, after the deletion flag: widths 5 and 8 give offsets 1 and 6 and a
    // record length of 14.
    field.offset = offset;
    offset += field.width;
  }
  // The fields fill the record exactly, after its deletion flag; this also
  // refuses a record length of 0.
  if (offset != table->record_length_) {
    return bad_header("the field descriptors give records of " + std::to_string(offset) +
                      " bytes, the header " + std::to_string(table->record_length_));
  }

  // A header that counts more records than the file holds, or a header length
  // beyond the file, marks a truncated or damaged table.
  if (size < table->header_length_) {
    return bad_header("the header is " + std::to_string(table->header_length_) +
                      " bytes long, the file holds " + std::to_string(size));
  }
  // Only whole records after the header count: size 141, header 98, record 14 gives 43 / 14 = 3. A
  // file holding more than the header counts is accepted, but records past the count cannot be
  // read.
  const std::uint64_t present = (size - table->header_length_) / table->record_length_;
  if (present < table->record_count_) {
    return bad_header("the header counts " + std::to_string(table->record_count_) +
                      " records, the file holds " + std::to_string(present));
  }
  // Counts one more byte than `present`, which does not change the result when an end marker
  // follows: 141 gives (141 - 97) / 14 = 3; clamped so a huge file cannot wrap the 32-bit count.
  const std::uint64_t derived = (size - (table->header_length_ - 1)) / table->record_length_;
  table->derived_count_ = static_cast<std::uint32_t>(std::min<std::uint64_t>(derived, UINT32_MAX));

  // Starts as blanks, so an append before any read writes blank fields with a blank flag.
  table->record_.assign(table->record_length_, ' ');
  if (failure != nullptr) *failure = DbfFailure{};
  return table;
}

DbfTable::~DbfTable() {
  // Pending appends of an unclosed replacement are not written; only the temporary file is given
  // up.
  if (replacement_.is_open()) {
    // Unfinished: the file being replaced stays as it was.
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    replacement_.abandon();
    return;
  }
  // Any error close() reports here is lost.
  close();
}

bool DbfTable::finish_writing() {
  // Returns true at once after an earlier finish, so close() after finish_writing() only commits.
  if (file_ == nullptr) return true;
  bool ok = flush();
  // An fclose error is recorded only when the flush succeeded, so failure_ keeps the first error.
  if (std::fclose(file_) != 0 && ok) ok = fail(DbfError::write_failed, errno);
  file_ = nullptr;
  // A failed write or close gives up the replacement, so the file at path_ keeps its old content.
  if (!ok) replacement_.abandon();
  return ok;
}

bool DbfTable::close() {
  if (!finish_writing()) return false;
  int error_number = 0;
  // A plain table never opened replacement_, so its close() ends after finish_writing().
  if (replacement_.is_open() && !replacement_.commit(&error_number)) {
    return fail(DbfError::replace_failed, error_number);
  }
  return true;
}

// const so that const getters can record a reason in the mutable failure_; always returns false.
bool DbfTable::fail(DbfError error, int error_number) const {
  failure_ = DbfFailure{error, error_number, {}};
  return false;
}

bool DbfTable::check_structure(std::span<const FieldDef> fields) const {
  if (fields.size() != fields_.size()) return false;
  // Must equal what create() writes (32 * n + 34), which rejects headers that open_file accepts
  // through its rounded-down count.
  if (header_length_ != kDescriptorSize * fields.size() + kHeaderSize + 2) return false;
  std::size_t record_length = 1;
  for (const FieldDef& field : fields) record_length += field.width;
  if (record_length_ != record_length) return false;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldDef& expected = fields[i];
    const FieldInfo& actual = fields_[i];
    // NUL-pads the expected name to kFieldNameLength bytes as empty_table_bytes stores it, so "ID"
    // matches a stored "ID" with NULs, and a longer name matches on its first bytes.
    std::array<char, kFieldNameLength> name{};
    std::memcpy(name.data(), expected.name.data(), std::min(expected.name.size(), name.size()));
    if (std::memcmp(name.data(), actual.raw_name.data(), name.size()) != 0 ||
        expected.type != actual.type || expected.width != actual.width ||
        expected.decimals != actual.decimals) {
      return false;
    }
  }
  return true;
}

int DbfTable::field_index(std::string_view name) const {
  // Cut like the stored names; with duplicate names the first field wins.
  name = name.substr(0, kFieldNameLength);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const FieldInfo* DbfTable::find_field(std::string_view name, char type) const {
  const int index = field_index(name);
  if (index < 0) {
    fail(DbfError::no_such_field);
    return nullptr;
  }
  const FieldInfo& field = fields_[static_cast<std::size_t>(index)];
  if (field.type != type) {
    fail(DbfError::wrong_field_type);
    return nullptr;
  }
  return &field;
}

// *got may fall short of size at the end of the file without a failure; callers compare it
// themselves.
bool DbfTable::read_at(std::uint64_t offset, char* data, std::size_t size, std::size_t* got) {
  *got = 0;
  // The C streams need a seek between a write and a following read.
  if (!position_known_ || position_ != offset || last_was_write_) {
    // fseek takes a long, so a larger offset is refused rather than passed on.
    if (offset > static_cast<std::uint64_t>(LONG_MAX) ||
        std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
      position_known_ = false;
      return fail(DbfError::read_failed, errno);
    }
  }
  *got = std::fread(data, 1, size, file_);
  position_ = offset + *got;
  position_known_ = true;
  last_was_write_ = false;
  if (std::ferror(file_)) {
    const int error_number = errno;
    std::clearerr(file_);
    // After an error the stream position is unknown, and the next call seeks.
    position_known_ = false;
    return fail(DbfError::read_failed, error_number);
  }
  // A short read sets end-of-file; clearing it keeps the later ferror checks about later calls
  // only.
  if (std::feof(file_)) std::clearerr(file_);
  return true;
}

bool DbfTable::write_at(std::uint64_t offset, const char* data, std::size_t size) {
  // A write after a read also needs a seek on C streams, hence the test of !last_was_write_.
  if (!position_known_ || position_ != offset || !last_was_write_) {
    if (offset > static_cast<std::uint64_t>(LONG_MAX) ||
        std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) {
      position_known_ = false;
      return fail(DbfError::write_failed, errno);
    }
  }
  const std::size_t put = std::fwrite(data, 1, size, file_);
  position_ = offset + put;
  position_known_ = true;
  last_was_write_ = true;
  // A short write counts as failure even without ferror.
  if (put != size || std::ferror(file_)) {
    const int error_number = errno;
    std::clearerr(file_);
    position_known_ = false;
    return fail(DbfError::write_failed, error_number);
  }
  return true;
}

bool DbfTable::write_header() {
  // Only the count bytes change; the other fixed bytes, the date among them, are rewritten as they
  // were read.
  put32(&header_[4], record_count_);
  return write_at(0, header_.data(), header_.size());
}

bool DbfTable::read_record(std::uint32_t n) {
  if (file_ == nullptr) return fail(DbfError::closed);
  if (n == 0 || n > record_count_) return fail(DbfError::record_out_of_range);
  // record_count_ includes pending appends; writing them out first lets a just-appended record be
  // read back from the file.
  if (!flush()) return false;
  const std::uint64_t offset = record_offset(n);
  // A record wholly inside the cached block is served without touching the file.
  if (offset < block_offset_ || offset + record_length_ > block_offset_ + block_size_) {
    // Only a read that continues the previous one fetches a whole block; a lookup
    // by number fetches just its record.
    const bool sequential = loaded_ && n == current_ + 1;
    // With 14-byte records a sequential miss reads 65536 bytes, about 4681 records that the next
    // reads take from the block.
    const std::size_t want = sequential ? std::max(kBatchBytes, record_length_) : record_length_;
    if (block_.size() < want) block_.resize(want);
    std::size_t got = 0;
    // Emptied first so a failing read leaves no stale block behind.
    block_size_ = 0;
    if (!read_at(offset, block_.data(), want, &got)) return false;
    block_offset_ = offset;
    block_size_ = got;
    // Fewer bytes than a record: the header counts it but the file no longer holds it, and the
    // record buffer is left as it was.
    if (got < record_length_) return fail(DbfError::read_failed);
  }
  std::memcpy(record_.data(), &block_[offset - block_offset_], record_length_);
  current_ = n;
  loaded_ = true;
  return true;
}

bool DbfTable::set_text(std::string_view field, std::string_view value) {
  const FieldInfo* info = find_field(field, 'C');
  if (info == nullptr) return false;
  encode_text(value, std::span<char>(&record_[info->offset], info->width));
  return true;
}

bool DbfTable::set_number(std::string_view field, std::int64_t value) {
  const FieldInfo* info = find_field(field, 'N');
  if (info == nullptr) return false;
  if (!encode_number(value, std::span<char>(&record_[info->offset], info->width))) {
    return fail(DbfError::value_does_not_fit);
  }
  return true;
}

bool DbfTable::get_text(std::string_view field, std::string* value) const {
  const FieldInfo* info = find_field(field, 'C');
  if (info == nullptr) return false;
  *value = decode_text(std::string_view(&record_[info->offset], info->width));
  return true;
}

bool DbfTable::get_number(std::string_view field, std::int64_t* value) const {
  const FieldInfo* info = find_field(field, 'N');
  if (info == nullptr) return false;
  if (!decode_number(std::string_view(&record_[info->offset], info->width), value)) {
    return fail(DbfError::bad_number);
  }
  return true;
}

bool DbfTable::append_record() {
  if (file_ == nullptr) return fail(DbfError::closed);
  // Record numbers are 32-bit and UINT32_MAX is the last one.
  if (record_count_ == UINT32_MAX) return fail(DbfError::record_out_of_range);
  // Clearing loaded_ makes the next read_record fetch a single record rather than a block.
  loaded_ = false;
  // A blank flag keeps the appended record live even when the buffer came from a deleted one.
  record_[0] = ' ';
  pending_.insert(pending_.end(), record_.begin(), record_.end());
  ++record_count_;
  current_ = record_count_;
  // With 14-byte records the batch is written at the 4682nd append, when 65548 bytes reach
  // kBatchBytes.
  if (pending_.size() >= kBatchBytes) return flush();
  return true;
}

bool DbfTable::flush() {
  if (pending_.empty()) return true;
  if (file_ == nullptr) return fail(DbfError::closed);
  // Records and end marker first, the count after them: the count on disk never
  // names a record that is not there.
  pending_.push_back(kEndMarker);
  // Starts at record_offset(written_count_ + 1), where the old end marker stands, overwriting it;
  // the new marker follows the last pending record.
  bool ok = write_at(record_offset(written_count_ + 1), pending_.data(), pending_.size());
  // The count goes out only after the records; when it fails, records may be on disk that the
  // count on disk does not name.
  if (ok) ok = write_header();
  pending_.clear();
  block_size_ = 0;  // the block may hold the old end marker
  if (ok) {
    written_count_ = record_count_;
  } else {
    // The records that did not reach the file are dropped; the next append
    // continues after the last record the header counts.
    record_count_ = written_count_;
    // header_ drops the lost count too, so a later write_header does not write it.
    put32(&header_[4], record_count_);
    current_ = std::min(current_, record_count_);
  }
  return ok;
}

bool DbfTable::update_record(std::uint32_t n) {
  if (file_ == nullptr) return fail(DbfError::closed);
  if (n == 0) return fail(DbfError::record_out_of_range);
  loaded_ = false;
  // Appends as record count + 1, not as n: update_record(10) on a table of 3 records writes record
  // 4.
  if (n > record_count_) return append_record();
  // Record n may still be a pending append; writing it out first gives it its place in the file.
  if (!flush()) return false;
  record_[0] = ' ';
  const std::uint64_t offset = record_offset(n);
  if (!write_at(offset, record_.data(), record_length_)) return false;
  // Keep the read-ahead block in step with the file.
  const std::uint64_t begin = std::max(offset, block_offset_);
  const std::uint64_t end = std::min(offset + record_length_, block_offset_ + block_size_);
  if (begin < end) {
    std::memcpy(&block_[begin - block_offset_], &record_[begin - offset], end - begin);
  }
  current_ = n;
  return true;
}

bool DbfTable::set_text_in_record(std::uint32_t n, std::string_view field, std::string_view value) {
  // Checking the field first gives no_such_field or wrong_field_type before any read; the chain
  // then stops at its first failing step, whose reason stays in failure_.
  if (find_field(field, 'C') == nullptr) return false;
  return read_record(n) && set_text(field, value) && update_record(n);
}

bool DbfTable::set_number_in_record(std::uint32_t n, std::string_view field, std::int64_t value) {
  // Same order as set_text_in_record, for N fields.
  if (find_field(field, 'N') == nullptr) return false;
  return read_record(n) && set_number(field, value) && update_record(n);
}

}  // namespace trg::dbf
