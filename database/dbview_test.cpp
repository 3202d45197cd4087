// The six tables as another dBASE reader sees them: dbview (a small Debian tool
// with its own reader) must find the header, the field descriptions and every
// value that was written, in both layouts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "database/database_table.h"
#include "platform/environment.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace trg::dbf {
namespace {

using Value = std::variant<std::string, std::int64_t>;

// Collects the messages from table creation so that a failed assertion prints them.
class RecordingSink : public DbfMessageSink {
 public:
  void report(std::string_view text) override { text_ += text; }
  std::string text_;
};

// One line of dbview's field description.
std::string field(const char* name, char type, int width) {
  char line[64];
  // Decimals are always printed as 0, as no field in these layouts has decimals.
  std::snprintf(line, sizeof line, "%-10s\t  %c\t%5d\t    0\n", name, type, width);
  return line;
}

// `header_length` and `record_length` are the values dbview must print; `records` holds one value
// per layout field, in layout order.
struct TableCase {
  TableKind kind;
  const char* file;
  int header_length;
  int record_length;
  std::string fields;  // dbview's description lines
  std::vector<std::vector<Value>> records;
  std::string browse;  // the records as dbview -b -t -d'|' lists them
};

std::vector<TableCase> standard_tables() {
  // 253 characters in a 250-wide field: the browse output below shows only 250.
  const std::string long_name(253, 'N');
  // Header lengths are 32 * fields + 34, e.g. 32 * 4 + 34 = 162 for four fields; record lengths
  // are 1 plus the widths, e.g. 1 + 255 + 255 + 1 + 11 + 7 + 7 + 5 * 5 = 562 for the file table.
  return {
      {TableKind::types,
       "PROJECFN.DBF",
       66,
       151,
       field("NAME", 'C', 150),
       {{"SUBROUTINE"}, {"INTEGER FUNCTION"}, {""}, {"<assembler procedure>"}},
       "SUBROUTINE|\nINTEGER FUNCTION|\n|\n<assembler procedure>|\n"},
      {TableKind::items,
       "PROJECFS.DBF",
       162,
       271,
       field("NAME", 'C', 250) + field("ID_D", 'N', 5) + field("STATUS", 'N', 10) +
           field("MCNT", 'N', 5),
       {{"MAIN", 1, 4098, 0}, {"SOLVE", 2, 2, 3}, {long_name, 99999, 0, 0}},
       "MAIN|1|4098|0|\nSOLVE|2|2|3|\n" + std::string(250, 'N') + "|99999|0|0|\n"},
      {TableKind::definitions,
       "PROJECFD.DBF",
       290,
       50,
       field("ID_N", 'N', 5) + field("ID_SRC", 'N', 5) + field("LINE", 'N', 5) +
           field("F_BYTES", 'N', 7) + field("F_CBYTES", 'N', 7) + field("F_LINES", 'N', 5) +
           field("F_CTRLS", 'N', 5) + field("STATUS", 'N', 10),
       {{2, 1, 99999, 9999999, 0, 12, 3, 2}},
       "2|1|99999|9999999|0|12|3|2|\n"},
      {TableKind::relations,
       "PROJECFE.DBF",
       194,
       22,
       field("TYPE", 'C', 1) + field("ID_D", 'N', 5) + field("ID_N", 'N', 5) +
           field("ID_S", 'N', 5) + field("LINE", 'N', 5),
       {{"E", 1, 0, 2, 7}, {"M", 2, 1, 1, 40}},
       "E|1|0|2|7|\nM|2|1|1|40|\n"},
      {TableKind::files,
       "PROJECFF.DBF",
       386,
       562,
       field("FNAME", 'C', 255) + field("PATH", 'C', 255) + field("DRIVE", 'C', 1) +
           field("FTIME", 'N', 11) + field("SIZE", 'N', 7) + field("CBYTES", 'N', 7) +
           field("LINES", 'N', 5) + field("LOC", 'N', 5) + field("CNT", 'N', 5) +
           field("MCNT", 'N', 5) + field("FLAG", 'N', 5),
       {{"main.f", "/src/", "", -406429440, 120, 30, 10, 8, 2, 0, 1},
        {"", "user defined name", "", 0, 0, 0, 0, 0, 0, 0, 0}},
       "main.f|/src/||-406429440|120|30|10|8|2|0|1|\n|user defined name||0|0|0|0|0|0|0|0|\n"},
      {TableKind::includes,
       "PROJECFI.DBF",
       130,
       16,
       field("ID_SRC", 'N', 5) + field("ID_INCSRC", 'N', 5) + field("PREV", 'N', 5),
       {{1, 2, 0}, {1, 3, 1}},
       "1|2|0|\n1|3|1|\n"},
  };
}

// The same tables with every numeric field 10 digits wide (FTIME 11), holding
// values that the standard widths could not.
std::vector<TableCase> widened_tables() {
  // Field counts match the standard tables, so the header lengths stay the same; only record
  // lengths grow, e.g. 1 + 250 + 3 * 10 = 281.
  return {
      {TableKind::types,
       "PROJECFN.DBF",
       66,
       151,
       field("NAME", 'C', 150),
       {{"SUBROUTINE"}},
       "SUBROUTINE|\n"},
      {TableKind::items,
       "PROJECFS.DBF",
       162,
       281,
       field("NAME", 'C', 250) + field("ID_D", 'N', 10) + field("STATUS", 'N', 10) +
           field("MCNT", 'N', 10),
       {{"MAIN", 100000, 4098, 0}},
       "MAIN|100000|4098|0|\n"},
      {TableKind::definitions,
       "PROJECFD.DBF",
       290,
       81,
       field("ID_N", 'N', 10) + field("ID_SRC", 'N', 10) + field("LINE", 'N', 10) +
           field("F_BYTES", 'N', 10) + field("F_CBYTES", 'N', 10) + field("F_LINES", 'N', 10) +
           field("F_CTRLS", 'N', 10) + field("STATUS", 'N', 10),
       {{2, 1, 123456, 12345678, -999999999, 100000, 3, 2}},
       "2|1|123456|12345678|-999999999|100000|3|2|\n"},
      {TableKind::relations,
       "PROJECFE.DBF",
       194,
       42,
       field("TYPE", 'C', 1) + field("ID_D", 'N', 10) + field("ID_N", 'N', 10) +
           field("ID_S", 'N', 10) + field("LINE", 'N', 10),
       {{"E", 100000, 0, 123456, 100001}},
       "E|100000|0|123456|100001|\n"},
      {TableKind::files,
       "PROJECFF.DBF",
       386,
       593,
       field("FNAME", 'C', 255) + field("PATH", 'C', 255) + field("DRIVE", 'C', 1) +
           field("FTIME", 'N', 11) + field("SIZE", 'N', 10) + field("CBYTES", 'N', 10) +
           field("LINES", 'N', 10) + field("LOC", 'N', 10) + field("CNT", 'N', 10) +
           field("MCNT", 'N', 10) + field("FLAG", 'N', 10),
       {{"big.f", "/src/", "", 2147483647, 2147483647, 10000000, 100000, 100000, 2, 0, 1}},
       "big.f|/src/||2147483647|2147483647|10000000|100000|100000|2|0|1|\n"},
      {TableKind::includes,
       "PROJECFI.DBF",
       130,
       31,
       field("ID_SRC", 'N', 10) + field("ID_INCSRC", 'N', 10) + field("PREV", 'N', 10),
       {{100000, 100001, 0}},
       "100000|100001|0|\n"},
  };
}

// Each table is filled through the layout's field list for the given widths, so a value's position
// in a record picks its field name and the variant's kind picks text or number.
void write_tables(const std::string& base, NumberWidths widths,
                  const std::vector<TableCase>& tables) {
  RecordingSink sink;
  for (const TableCase& t : tables) {
    auto table = create_database_table(t.kind, widths, base, sink);
    ASSERT_NE(table, nullptr) << sink.text_;
    const TableLayout layout = table_layout(t.kind, widths);
    // Every record is appended once all its fields are set, since fields not set would keep the
    // previous record's values.
    for (const std::vector<Value>& record : t.records) {
      ASSERT_EQ(record.size(), layout.fields.size());
      for (std::size_t i = 0; i < record.size(); ++i) {
        const std::string_view name = layout.fields[i].name;
        if (const auto* text = std::get_if<std::string>(&record[i])) {
          ASSERT_TRUE(table->set_text(name, *text)) << name;
        } else {
          ASSERT_TRUE(table->set_number(name, std::get<std::int64_t>(record[i]))) << name;
        }
      }
      ASSERT_TRUE(table->append_record());
    }
    // Close is asserted, as dbview reads the files only after all six are written.
    ASSERT_TRUE(table->close());
  }
}

void compare_with_dbview(NumberWidths widths, const std::vector<TableCase>& tables) {
  trg::testing::TempDir dir;
  // 1999-12-31, so that the header date is known.
  platform::ScopedEnvironmentVariable epoch("SOURCE_DATE_EPOCH", "946598400");
  write_tables(dir / "PROJECT", widths, tables);
  for (const TableCase& t : tables) {
    SCOPED_TRACE(t.file);
    // -i prints the header and field descriptions that the expected text lists; -b with -t and
    // -d'|' lists each value followed by '|'.
    const auto info =
        trg::testing::run_program("dbview", {"-i", "-e", "-o", "-r", t.file}, dir.path());
    // Status 127 is taken to mean dbview could not be started, so the message points at the setup
    // script instead of a value.
    ASSERT_NE(info.status, 127) << "dbview is missing: scripts/setup installs it";
    EXPECT_EQ(info.out,
              "File version  : 3\n"
              "Last update   : 12/31/1999\n"
              "Number of recs: " +
                  std::to_string(t.records.size()) + "\n" +
                  "Header length : " + std::to_string(t.header_length) + "\n" +
                  "Record length : " + std::to_string(t.record_length) + "\n" +
                  "Field Name\tType\tLength\tDecimal Pos\n" + t.fields);
    const auto browse =
        trg::testing::run_program("dbview", {"-b", "-t", "-d", "|", "-r", t.file}, dir.path());
    EXPECT_EQ(browse.out, t.browse);
  }
}

TEST(Dbview, ReadsTheSixStandardTablesAsWritten) {
  compare_with_dbview(NumberWidths::standard, standard_tables());
}

TEST(Dbview, ReadsTheSixWidenedTablesAsWritten) {
  compare_with_dbview(NumberWidths::widened, widened_tables());
}

}  // namespace
}  // namespace trg::dbf
