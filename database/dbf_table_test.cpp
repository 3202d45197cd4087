/*
 * Tests the table class against the dBASE layout by comparing written files byte for byte with a
 * hand-built image, then reopening them and reading records back. Each test gets a fresh table
 * from the fixture, which creates it dated 1999-12-31 and opens it again, so later calls work on
 * an open handle. Failures are checked through last_failure() or a DbfFailure out-parameter, which
 * carry the error kind, the errno and a damage text for refused headers. Other tests cover
 * sequential and random reads across read blocks, in-place updates, exact structure checks,
 * truncated or inconsistent headers, and write failures from a full disk or a size limit.
 */
#include "database/dbf_table.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace trg::dbf {
namespace {

using trg::testing::read_file;
using trg::testing::TempDir;

// Record length 1 + 4 + 3 = 8: the leading byte of each record is the deletion flag, written as a
// blank in the expected images below.
const FieldDef kSmallFields[] = {{"NAME", 'C', 4, 0}, {"COUNT", 'N', 3, 0}};

// The bytes of the small table with `records` (already encoded), written out
// from the format by hand: header length 32 * 2 + 34 = 98, record length 1 + 4 + 3 = 8.
std::string small_table_bytes(char year, char month, char day, std::uint8_t count,
                              const std::string& records) {
  // Layout, in order: version byte 3, year, month, day; the record count as four little-endian
  // bytes with only the low byte set, so `count` must stay below 256; header length 98 and record
  // length 8 as two-byte values; 20 reserved zero bytes. Each 32-byte descriptor then holds an
  // 11-byte zero-padded name, the type, 4 zero bytes, width, decimals and 14 zero bytes.
  std::string b;
  b += std::string{3, year, month, day};
  b += std::string{static_cast<char>(count), 0, 0, 0};
  b += std::string{98, 0, 8, 0};
  b += std::string(20, '\0');
  b += std::string("NAME\0\0\0\0\0\0\0", 11) + "C" + std::string(4, '\0') + std::string{4, 0} +
       std::string(14, '\0');
  b += std::string("COUNT\0\0\0\0\0\0", 11) + "N" + std::string(4, '\0') + std::string{3, 0} +
       std::string(14, '\0');
  b += std::string("\x0D\0", 2);
  b += records;
  // The end-of-file marker follows the last record, or the header when there are none.
  b += "\x0A";
  return b;
}

class DbfTableTest : public ::testing::Test {
 protected:
  // Creates the table, then opens it through a second call, so each test works on a table that
  // went through both paths. Expectations rather than assertions let the failure text print;
  // callers still assert the result is not null.
  std::unique_ptr<DbfTable> make(std::span<const FieldDef> fields,
                                 const std::string& name = "T.DBF") {
    // `path_` is kept so that tests can read the file's bytes or reopen it.
    path_ = dir_ / name;
    DbfFailure failure;
    EXPECT_TRUE(DbfTable::create(path_, fields, DbfDate{1999, 12, 31}, &failure))
        << dbf_error_name(failure.error);
    auto table = DbfTable::open(path_, &failure);
    EXPECT_NE(table, nullptr) << dbf_error_name(failure.error);
    return table;
  }

  TempDir dir_;
  std::string path_;
};

TEST_F(DbfTableTest, WritesTheFormatByteForByte) {
  auto table = make(kSmallFields);
  ASSERT_NE(table, nullptr);
  // Empty: header, descriptors, 0x0D 0x00, then the end marker at once.
  EXPECT_EQ(read_file(path_), small_table_bytes(99, 12, 31, 0, ""));

  ASSERT_TRUE(table->set_text("NAME", "AB"));
  ASSERT_TRUE(table->set_number("COUNT", 7));
  ASSERT_TRUE(table->append_record());
  ASSERT_TRUE(table->set_text("NAME", "TOOLONG"));
  ASSERT_TRUE(table->set_number("COUNT", -12));
  ASSERT_TRUE(table->append_record());
  ASSERT_TRUE(table->close());
  // Each record is the deletion blank, NAME padded with blanks to 4 and COUNT right-aligned to 3:
  // " AB " + "  7" gives " AB    7", and "TOOLONG" is cut to "TOOL" beside "-12".
  EXPECT_EQ(read_file(path_), small_table_bytes(99, 12, 31, 2, " AB    7 TOOL-12"));
}

TEST_F(DbfTableTest, HeaderDateKeepsTheYearModulo100) {
  for (int year : {1999, 2000, 2024}) {
    SCOPED_TRACE(year);
    // February 29 is stored as given even for 1999, so create does not check the date.
    ASSERT_TRUE(DbfTable::create(dir_ / "D.DBF", kSmallFields, DbfDate{year, 2, 29}));
    const std::string bytes = read_file(dir_ / "D.DBF");
    // 1999 gives 99, 2000 gives 0 and 2024 gives 24.
    EXPECT_EQ(bytes[1], static_cast<char>(year % 100));
    EXPECT_EQ(bytes[2], 2);
    EXPECT_EQ(bytes[3], 29);
  }
}

TEST_F(DbfTableTest, RecordsRoundTripThroughReopening) {
  auto table = make(kSmallFields);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->set_text("NAME", "ABCDEF"));
  ASSERT_TRUE(table->set_number("COUNT", -99));
  ASSERT_TRUE(table->append_record());
  // Fields not set keep the previous record's values.
  ASSERT_TRUE(table->set_text("NAME", "X"));
  ASSERT_TRUE(table->append_record());
  ASSERT_TRUE(table->close());

  auto reopened = DbfTable::open(path_);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->record_count(), 2u);
  EXPECT_EQ(reopened->derived_record_count(), 2u);
  std::string text;
  std::int64_t number = 0;
  ASSERT_TRUE(reopened->read_record(1));
  EXPECT_EQ(reopened->current_record(), 1u);
  ASSERT_TRUE(reopened->get_text("NAME", &text));
  ASSERT_TRUE(reopened->get_number("COUNT", &number));
  // Six characters were set in a 4-wide field, so only "ABCD" was stored.
  EXPECT_EQ(text, "ABCD");
  EXPECT_EQ(number, -99);
  ASSERT_TRUE(reopened->read_record(2));
  ASSERT_TRUE(reopened->get_text("NAME", &text));
  ASSERT_TRUE(reopened->get_number("COUNT", &number));
  EXPECT_EQ(text, "X");
  // COUNT was never set for record 2, so the -99 left in the record buffer was written again.
  EXPECT_EQ(number, -99);
  // Records are numbered from 1 to record_count(); both 0 and count + 1 are out of range.
  EXPECT_FALSE(reopened->read_record(0));
  EXPECT_EQ(reopened->last_failure().error, DbfError::record_out_of_range);
  EXPECT_FALSE(reopened->read_record(3));
  EXPECT_EQ(reopened->last_failure().error, DbfError::record_out_of_range);
}

TEST_F(DbfTableTest, AnEmptyTableHasNoRecordOne) {
  auto table = make(kSmallFields);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->record_count(), 0u);
  EXPECT_FALSE(table->read_record(1));
}

TEST_F(DbfTableTest, FieldErrorsAreReportedAndOverflowIsNeverStoredAsANumber) {
  auto table = make(kSmallFields);
  ASSERT_NE(table, nullptr);
  std::string text;
  std::int64_t number = 0;
  EXPECT_FALSE(table->set_text("NOPE", "x"));
  EXPECT_EQ(table->last_failure().error, DbfError::no_such_field);
  EXPECT_FALSE(table->get_number("NAME", &number));
  EXPECT_EQ(table->last_failure().error, DbfError::wrong_field_type);
  EXPECT_FALSE(table->set_text("COUNT", "12"));
  EXPECT_EQ(table->last_failure().error, DbfError::wrong_field_type);
  // Names match on their first 10 characters.
  EXPECT_FALSE(table->set_number("COUNTXXXXX", 5));
  EXPECT_EQ(table->field_index("NAME      X"), -1);

  // "1000" needs 4 characters in a 3-wide field, so the call fails, yet the field is left filled
  // with '*', and that is what the next append writes.
  EXPECT_FALSE(table->set_number("COUNT", 1000));
  EXPECT_EQ(table->last_failure().error, DbfError::value_does_not_fit);
  ASSERT_TRUE(table->set_text("NAME", "BIG"));
  ASSERT_TRUE(table->append_record());
  ASSERT_TRUE(table->read_record(1));
  // The asterisks reached the file, and reading them back as a number is refused rather than taken
  // as some value.
  EXPECT_EQ(table->record(), " BIG ***");
  EXPECT_FALSE(table->get_number("COUNT", &number));
  EXPECT_EQ(table->last_failure().error, DbfError::bad_number);
}

TEST_F(DbfTableTest, TenCharacterNamesMatchOnTheirFirstTenCharacters) {
  const FieldDef fields[] = {{"ID_INCSRC1", 'N', 5, 0}};
  auto table = make(fields);
  ASSERT_NE(table, nullptr);
  EXPECT_TRUE(table->set_number("ID_INCSRC1", 1));
  // The first 10 characters equal the stored name, so the rest is ignored; the 9-character
  // "ID_INCSRC" is a different name.
  EXPECT_TRUE(table->set_number("ID_INCSRC1_AND_MORE", 2));
  EXPECT_FALSE(table->set_number("ID_INCSRC", 3));
}

TEST_F(DbfTableTest, SequentialAndRandomReadsGiveTheSameRecords) {
  // Records wider than a few hundred bytes: 1000 of them span several read blocks.
  const FieldDef fields[] = {{"TEXT", 'C', 200, 0}, {"N", 'N', 7, 0}};
  // Records are 1 + 200 + 7 = 208 bytes long.
  auto table = make(fields);
  ASSERT_NE(table, nullptr);
  constexpr std::uint32_t kCount = 1000;
  for (std::uint32_t i = 1; i <= kCount; ++i) {
    ASSERT_TRUE(table->set_text("TEXT", "record " + std::to_string(i)));
    ASSERT_TRUE(table->set_number("N", i * 7));
    ASSERT_TRUE(table->append_record());
  }
  auto check = [&](std::uint32_t n) {
    ASSERT_TRUE(table->read_record(n)) << n;
    std::string text;
    std::int64_t number = 0;
    ASSERT_TRUE(table->get_text("TEXT", &text));
    ASSERT_TRUE(table->get_number("N", &number));
    EXPECT_EQ(text, "record " + std::to_string(n));
    EXPECT_EQ(number, std::int64_t{n} * 7);
  };
  for (std::uint32_t n = 1; n <= kCount; ++n) check(n);
  // Steps back by 37 from 1000: 1000, 963 and on down to 1000 - 27 * 37 = 1, so block reads run
  // backwards too.
  for (int n = kCount; n >= 1; n -= 37) check(static_cast<std::uint32_t>(n));
  // Two neighbours after a jump, then a return to the start after the block has moved.
  check(500);
  check(501);
  check(1);
}

TEST_F(DbfTableTest, TheFileIsConsistentWhileAppendsAreUnderWay) {
  const FieldDef fields[] = {{"TEXT", 'C', 100, 0}};
  auto table = make(fields);
  ASSERT_NE(table, nullptr);
  // One descriptor: 32 header bytes, 32 for the field, then 0x0D 0x00; records are 1 + 100 = 101
  // bytes.
  const std::size_t header_length = 32 + 32 + 2;
  for (int i = 0; i < 3000; ++i) {
    ASSERT_TRUE(table->set_text("TEXT", std::to_string(i)));
    ASSERT_TRUE(table->append_record());
    // True for i = 0, 997, 1994 and 2991, so a reader checks the file four times mid-way.
    if (i % 997 == 0) {
      // Another reader, mid-way: the count it finds names only records that are there.
      auto reader = DbfTable::open(path_);
      ASSERT_NE(reader, nullptr);
      const std::string bytes = read_file(path_);
      EXPECT_LE(reader->record_count(), static_cast<std::uint32_t>(i + 1));
      // The file must hold exactly the records the header counts plus the end marker: no partial
      // record and no count ahead of the data.
      ASSERT_EQ(bytes.size(), header_length + reader->record_count() * 101 + 1);
      EXPECT_EQ(bytes.back(), '\x0A');
    }
  }
  // After flush, the header count and file length match all 3000 appends.
  ASSERT_TRUE(table->flush());
  const std::string bytes = read_file(path_);
  ASSERT_EQ(bytes.size(), header_length + 3000 * 101 + 1);
  EXPECT_EQ(bytes.back(), '\x0A');
  EXPECT_EQ(bytes.substr(4, 4), std::string("\xB8\x0B\0\0", 4));  // 3000
}

TEST_F(DbfTableTest, UpdateRewritesInPlaceAndAppendsBeyondTheCount) {
  auto table = make(kSmallFields);
  ASSERT_NE(table, nullptr);
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(table->set_text("NAME", "R" + std::to_string(i)));
    ASSERT_TRUE(table->set_number("COUNT", i));
    ASSERT_TRUE(table->append_record());
  }
  ASSERT_TRUE(table->read_record(1));
  ASSERT_TRUE(table->read_record(2));  // continues: the read block holds records 2 and 3
  // Records 2 and 3 sit in the read block, so this write must reach both the file and the block.
  ASSERT_TRUE(table->set_number_in_record(3, "COUNT", 42));
  ASSERT_TRUE(table->set_text_in_record(2, "NAME", "NEW"));
  // An unknown field name and a record past the count are both refused.
  EXPECT_FALSE(table->set_number_in_record(2, "MISSING", 1));
  EXPECT_FALSE(table->set_number_in_record(9, "COUNT", 1));
  ASSERT_TRUE(table->read_record(3));  // from the block, which must have seen the update
  EXPECT_EQ(table->record(), " R3   42");
  ASSERT_TRUE(table->set_text("NAME", "R4"));
  // Record 7 is past the count of 3, so the buffer is appended as record 4; its COUNT of 42 is
  // left from reading record 3.
  ASSERT_TRUE(table->update_record(7));  // beyond the count: appended as record 4
  EXPECT_EQ(table->record_count(), 4u);
  EXPECT_FALSE(table->update_record(0));

  ASSERT_TRUE(table->close());
  // Only record 2's name and record 3's count changed; record 4 is "R4" with the 42 carried over.
  EXPECT_EQ(read_file(path_), small_table_bytes(99, 12, 31, 4, " R1    1 NEW   2 R3   42 R4   42"));
}

TEST_F(DbfTableTest, StructureCheckWantsExactlyTheListedFields) {
  auto table = make(kSmallFields);
  ASSERT_NE(table, nullptr);
  // The table matches its own definition; each case below differs in one point, which is enough to
  // fail.
  EXPECT_TRUE(table->check_structure(kSmallFields));
  struct Case {
    const char* name;
    std::vector<FieldDef> fields;
  };
  const Case kCases[] = {
      {"width one more", {{"NAME", 'C', 5, 0}, {"COUNT", 'N', 3, 0}}},
      {"width one less", {{"NAME", 'C', 4, 0}, {"COUNT", 'N', 2, 0}}},
      {"other name", {{"NAME", 'C', 4, 0}, {"COUNTS", 'N', 3, 0}}},
      {"other type", {{"NAME", 'C', 4, 0}, {"COUNT", 'C', 3, 0}}},
      {"decimals", {{"NAME", 'C', 4, 0}, {"COUNT", 'N', 3, 1}}},
      {"other order", {{"COUNT", 'N', 3, 0}, {"NAME", 'C', 4, 0}}},
      {"field missing", {{"NAME", 'C', 4, 0}}},
      {"field more", {{"NAME", 'C', 4, 0}, {"COUNT", 'N', 3, 0}, {"X", 'C', 1, 0}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(table->check_structure(c.fields));
  }
}

TEST_F(DbfTableTest, AHeaderWithoutTheZeroByteFailsTheStructureCheck) {
  // Other dBASE writers end the header with 0x0D alone: header length 32 * n + 33.
  std::string bytes = small_table_bytes(99, 12, 31, 1, " AB    7");
  // Byte 96 is the 0x0D, so the zero after it is at 97; the header length at byte 8 then becomes
  // 32 * 2 + 33 = 97.
  bytes.erase(97, 1);  // the 0x00 after 0x0D
  bytes[8] = 97;
  const std::string path = dir_.write("OTHER.DBF", bytes);
  auto table = DbfTable::open(path);
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(table->check_structure(kSmallFields));
  // It can still be read.
  ASSERT_TRUE(table->read_record(1));
  std::int64_t number = 0;
  ASSERT_TRUE(table->get_number("COUNT", &number));
  EXPECT_EQ(number, 7);
}

TEST_F(DbfTableTest, LyingHeadersAreRefusedWhenOpening) {
  // A header of 32 * 2 + 34 = 98 bytes, two records of 8 bytes, the end marker.
  const std::string good = small_table_bytes(99, 12, 31, 2, " AB    7 CD   -1");
  struct Case {
    const char* name;
    std::size_t offset;    // where to patch
    std::string patch;     // bytes put there
    std::size_t keep = 0;  // when not 0, the file is cut to this many bytes
    const char* damage = "";
  };
  // Offsets: 4 is the record count, 8 the header length, 10 the record length, and 32 + 32 + 16 =
  // 80 the width byte of the second descriptor, where 255 gives 1 + 4 + 255 = 260-byte records.
  const Case kCases[] = {
      {"short header", 0, "", 20, "the file holds 20 bytes, less than a header"},
      {"descriptors cut off", 0, "", 70,
       "the header counts 2 fields, the file ends within their descriptors"},
      {"records cut off", 0, "", 98 + 8 + 3, "the header counts 2 records, the file holds 1"},
      {"record length 0", 10, std::string("\0\0", 2), 0,
       "the field descriptors give records of 8 bytes, the header 0"},
      {"record length shorter than the fields", 10, std::string("\x07\0", 2), 0,
       "the field descriptors give records of 8 bytes, the header 7"},
      {"record length longer than the fields", 10, std::string("\x09\0", 2), 0,
       "the field descriptors give records of 8 bytes, the header 9"},
      {"header length beyond the file", 8, std::string("\xFF\x7F", 2), 0,
       "the header counts 1022 fields, the file ends within their descriptors"},
      {"header length below 33", 8, std::string("\x20\0", 2), 0,
       "the header gives its length as 32 bytes, less than a header"},
      {"header length of a descriptor more", 8, std::string("\x82\0", 2), 0,
       "the header counts 3 fields, the file ends within their descriptors"},
      {"more records counted than present", 4, std::string("\x03\0\0\0", 4), 0,
       "the header counts 3 records, the file holds 2"},
      {"huge record count", 4, std::string("\xFF\xFF\xFF\xFF", 4), 0,
       "the header counts 4294967295 records, the file holds 2"},
      {"field wider than the record", 32 + 32 + 16, std::string("\xFF", 1), 0,
       "the field descriptors give records of 260 bytes, the header 8"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    bytes.replace(c.offset, c.patch.size(), c.patch);
    if (c.keep != 0) bytes.resize(c.keep);
    const std::string path = dir_.write("BAD.DBF", bytes);
    DbfFailure failure;
    // Every case is refused at open with bad_header, and the damage text states which header value
    // disagrees with the file.
    EXPECT_EQ(DbfTable::open(path, &failure), nullptr);
    EXPECT_EQ(failure.error, DbfError::bad_header);
    EXPECT_EQ(failure.damage, c.damage);
  }
  DbfFailure failure;
  EXPECT_EQ(DbfTable::open(dir_ / "MISSING.DBF", &failure), nullptr);
  EXPECT_EQ(failure.error, DbfError::cannot_open);
  // A file that is absent is cannot_open, not bad_header, and keeps the system's errno.
  EXPECT_EQ(failure.error_number, ENOENT);
}

TEST_F(DbfTableTest, GarbageInAFieldIsAReadErrorNotANumber) {
  const std::string path =
      dir_.write("G.DBF", small_table_bytes(99, 12, 31, 2, " AB   x7 \xFF\xFE\x01\x02  5"));
  auto table = DbfTable::open(path);
  ASSERT_NE(table, nullptr);
  std::int64_t number = 0;
  std::string text;
  ASSERT_TRUE(table->read_record(1));
  EXPECT_FALSE(table->get_number("COUNT", &number));
  EXPECT_EQ(table->last_failure().error, DbfError::bad_number);
  ASSERT_TRUE(table->read_record(2));
  ASSERT_TRUE(table->get_text("NAME", &text));
  // Text fields return their bytes unchanged; only trailing blanks are removed.
  EXPECT_EQ(text, "\xFF\xFE\x01\x02");
}

TEST_F(DbfTableTest, CreateRefusesALayoutTooLongForTheHeader) {
  // 300 * 255 + 1 = 76,501 bytes per record, which does not fit the header's two-byte record
  // length.
  std::vector<FieldDef> fields(300, FieldDef{"F", 'C', 255, 0});  // 76,501-byte records
  DbfFailure failure;
  EXPECT_FALSE(DbfTable::create(dir_ / "L.DBF", fields, DbfDate{2000, 1, 1}, &failure));
  EXPECT_EQ(failure.error, DbfError::bad_layout);
  // A refused layout leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "L.DBF"));
}

TEST_F(DbfTableTest, CreateReportsAFullDisk) {
  DbfFailure failure;
  // Writes to /dev/full fail with ENOSPC, which create must pass on.
  EXPECT_FALSE(DbfTable::create("/dev/full", kSmallFields, DbfDate{2000, 1, 1}, &failure));
  EXPECT_TRUE(failure.is_write_failure());
  EXPECT_EQ(failure.error_number, ENOSPC);
}

using trg::testing::FileSizeLimit;

TEST_F(DbfTableTest, AFailedWriteReachesTheCallerAndLeavesAConsistentFile) {
  const FieldDef fields[] = {{"TEXT", 'C', 250, 0}};
  auto table = make(fields);
  ASSERT_NE(table, nullptr);
  std::uint32_t appended = 0;
  {
    // The limit is in force only inside this block, so that close below can still write.
    FileSizeLimit limit(1024 * 1024);
    for (; appended < 100000; ++appended) {
      ASSERT_TRUE(table->set_text("TEXT", std::to_string(appended)));
      // `appended` is not increased for the failing call, so it counts the appends that returned
      // true.
      if (!table->append_record()) break;
    }
  }
  ASSERT_LT(appended, 100000u) << "the limit never stopped a write";
  EXPECT_TRUE(table->last_failure().is_write_failure());
  EXPECT_EQ(table->last_failure().error_number, EFBIG);

  // The records that reached the file are counted, and they are all there.
  const std::uint32_t kept = table->record_count();
  // Appends that succeeded may still be missing from the file, so the kept count can be lower.
  EXPECT_LT(kept, appended);
  ASSERT_TRUE(table->close());
  auto reopened = DbfTable::open(path_);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->record_count(), kept);
  ASSERT_TRUE(reopened->read_record(kept));
  std::string text;
  ASSERT_TRUE(reopened->get_text("TEXT", &text));
  // Texts start at 0, so record number `kept` holds kept - 1.
  EXPECT_EQ(text, std::to_string(kept - 1));
}

TEST_F(DbfTableTest, OperationsOnAClosedTableFail) {
  auto table = make(kSmallFields);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->close());
  // Closing a closed table again succeeds; other calls fail with `closed`.
  EXPECT_TRUE(table->close());
  EXPECT_FALSE(table->append_record());
  EXPECT_FALSE(table->read_record(1));
  EXPECT_EQ(table->last_failure().error, DbfError::closed);
}

}  // namespace
}  // namespace trg::dbf
