/*
 * Creates every table in both layouts under one temporary base name, then checks the file name,
 * field count, header length, record length and the first header bytes. Each table is then
 * reopened to see which layout open_database_table detects. Further tests check the widening rules
 * on the file table, and the exact messages when a table cannot be created, cannot be opened or
 * has a foreign structure. A last test checks that a table is found when its name differs in case.
 * Every message goes to a RecordingSink, so the tests compare the full text.
 */
#include "database/table_layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database_table.h"
#include "platform/environment.h"
#include "tests/support/temp_dir.h"

namespace trg::dbf {
namespace {

using trg::testing::read_file;
using trg::testing::TempDir;

class RecordingSink : public DbfMessageSink {
 public:
  // Reports are appended, so one comparison covers every message in order, and an empty text
  // proves nothing was reported.
  void report(std::string_view text) override { text_ += text; }
  std::string text_;
};

struct Expected {
  TableKind kind;
  const char* file;  // under the base name "/…/PROJECT"
  std::size_t fields;
  std::size_t standard;  // record lengths worked out from the field tables
  std::size_t widened;
};

// Example of the naming: the base "PROJECT.X" gives files starting "PROJEC" plus the suffix, as in
// "PROJECFN.DBF". Each record length is 1 plus the field widths, for instance 1 + 250 + 5 + 10 + 5
// = 271 for standard items and 281 widened.
const Expected kTables[] = {
    {TableKind::types, "PROJECFN.DBF", 1, 1 + 150, 1 + 150},
    {TableKind::items, "PROJECFS.DBF", 4, 1 + 250 + 5 + 10 + 5, 1 + 250 + 10 + 10 + 10},
    {TableKind::definitions, "PROJECFD.DBF", 8, 1 + 5 + 5 + 5 + 7 + 7 + 5 + 5 + 10, 1 + 8 * 10},
    {TableKind::relations, "PROJECFE.DBF", 5, 1 + 1 + 4 * 5, 1 + 1 + 4 * 10},
    {TableKind::files, "PROJECFF.DBF", 11, 1 + 255 + 255 + 1 + 11 + 7 + 7 + 5 * 5,
     1 + 255 + 255 + 1 + 11 + 6 * 10 + 10},
    {TableKind::includes, "PROJECFI.DBF", 3, 1 + 3 * 5, 1 + 3 * 10},
};

TEST(TableLayouts, BothLayoutsAreCreatedAndAcceptedByTheStructureCheck) {
  TempDir dir;
  const std::string base = dir / "PROJECT.X";
  // The variable is set only for this test's scope; SOURCE_DATE_EPOCH is the common convention for
  // a fixed time in place of the clock.
  platform::ScopedEnvironmentVariable epoch("SOURCE_DATE_EPOCH", "946684800");  // 2000-01-01
  RecordingSink sink;
  for (const Expected& e : kTables) {
    for (NumberWidths widths : {NumberWidths::standard, NumberWidths::widened}) {
      SCOPED_TRACE(std::string(e.file) + (widths == NumberWidths::widened ? " widened" : ""));
      auto created = create_database_table(e.kind, widths, base, sink);
      ASSERT_NE(created, nullptr);
      EXPECT_EQ(created->path(), dir / e.file);
      EXPECT_EQ(created->fields().size(), e.fields);
      // Example: the item table's four fields give 32 * 4 + 34 = 162 bytes.
      EXPECT_EQ(created->header_length(), 32 * e.fields + 34);
      EXPECT_EQ(created->record_length(),
                widths == NumberWidths::standard ? e.standard : e.widened);
      ASSERT_TRUE(created->close());
      EXPECT_EQ(read_file(dir / e.file).substr(0, 4), std::string("\x03\x00\x01\x01", 4));

      // found is preset to the other layout, so the check proves that open_database_table wrote
      // it.
      NumberWidths found =
          widths == NumberWidths::standard ? NumberWidths::widened : NumberWidths::standard;
      auto opened = open_database_table(e.kind, base, sink, &found);
      ASSERT_NE(opened, nullptr);
      // The type table has no numeric field: its two layouts are one.
      EXPECT_EQ(found, e.widened == e.standard ? NumberWidths::standard : widths);
    }
  }
  // No create or open in the loop may produce any message.
  EXPECT_EQ(sink.text_, "");
}

// On the file table, widening must leave C fields alone, keep FTIME at 11 and make every other N
// field exactly 10.
TEST(TableLayouts, WideningKeepsNamesAndOrderAndFtimeAtEleven) {
  const TableLayout standard = table_layout(TableKind::files);
  const TableLayout widened = table_layout(TableKind::files, NumberWidths::widened);
  ASSERT_EQ(standard.fields.size(), widened.fields.size());
  for (std::size_t i = 0; i < standard.fields.size(); ++i) {
    SCOPED_TRACE(standard.fields[i].name);
    EXPECT_EQ(widened.fields[i].name, standard.fields[i].name);
    EXPECT_EQ(widened.fields[i].type, standard.fields[i].type);
    const int width = standard.fields[i].type == 'C'       ? standard.fields[i].width
                      : standard.fields[i].name == "FTIME" ? 11
                                                           : 10;
    EXPECT_EQ(widened.fields[i].width, width);
  }
}

TEST(DatabaseTable, ReportsTablesThatCannotBeHad) {
  TempDir dir;
  RecordingSink sink;
  // A base name inside a missing directory makes create fail; the message names the full table
  // path with its suffix.
  EXPECT_EQ(
      create_database_table(TableKind::items, NumberWidths::standard, dir / "no/such/DB", sink),
      nullptr);
  EXPECT_EQ(sink.text_, "error: cannot create database file " + (dir / "no/such/DBFS.DBF") + "\n");

  sink.text_.clear();
  EXPECT_EQ(open_database_table(TableKind::items, dir / "DB", sink), nullptr);
  EXPECT_EQ(sink.text_, "error: cannot open database file " + (dir / "DBFS.DBF") + "\n");

  // A table whose NAME field is one byte wider than the item table's.
  const FieldDef fields[] = {
      {"NAME", 'C', 251, 0}, {"ID_D", 'N', 5, 0}, {"STATUS", 'N', 10, 0}, {"MCNT", 'N', 5, 0}};
  // Written directly, without a layout, so the file has a NAME one byte wider than either item
  // layout and matches neither.
  ASSERT_TRUE(DbfTable::create(dir / "DBFS.DBF", fields, DbfDate{2000, 1, 1}));
  sink.text_.clear();
  DbfFailure failure;
  EXPECT_EQ(open_database_table(TableKind::items, dir / "DB", sink, nullptr, &failure), nullptr);
  EXPECT_EQ(sink.text_,
            "error: internal structure database file " + (dir / "DBFS.DBF") + " incorrect\n");
  // The failure output tells the caller why the open was refused, apart from the message text.
  EXPECT_EQ(failure.error, DbfError::wrong_structure);
}

TEST(DatabaseTable, OpensATableWhoseNameDiffersInCase) {
  TempDir dir;
  RecordingSink sink;
  // Only a lower-case file exists, yet opening with base "PROJ" must find it and report nothing.
  ASSERT_TRUE(DbfTable::create(dir / "projfn.dbf", table_layout(TableKind::types).fields,
                               DbfDate{2000, 1, 1}));
  EXPECT_NE(open_database_table(TableKind::types, dir / "PROJ", sink), nullptr);
  EXPECT_EQ(sink.text_, "");
}

}  // namespace
}  // namespace trg::dbf
