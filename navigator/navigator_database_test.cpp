#include "navigator/navigator_database.h"

#include <gtest/gtest.h>

#include "platform/file_lock.h"
#include "tests/support/fixture_database.h"
#include "tests/support/temp_dir.h"

namespace trg::nav {
namespace {

using trg::testing::FixtureDatabase;
using trg::testing::TempDir;

class CaptureSink final : public dbf::DbfMessageSink {
 public:
  void report(std::string_view text) override { text_ += text; }
  std::string text_;
};

// /src/a.f: SUBROUTINE ABC at 1 calling XYZ (never defined) at 2 and LIBF (a -LIB
// name) at 3; INTEGER FUNCTION ABCD at 5. Items in name order: <possible error?>,
// ABC, ABCD, LIBF, XYZ.
FixtureDatabase small_program(const TempDir& dir) {
  dir.write("src/a.f", "      SUBROUTINE ABC\n");
  dir.make_dir("db");
  const std::string a = dir / "src/a.f";
  FixtureDatabase db;
  db.library_name("LIBF");
  db.file(a);
  db.define("ABC", "SUBROUTINE", a, 1);
  db.call("ABC", "XYZ", 2);
  db.call("ABC", "LIBF", 3);
  db.define("ABCD", "INTEGER FUNCTION", a, 5);
  return db;
}

// The shared lock is needed only while the tables are opened: open, they keep the
// database they were opened on when a writer puts a new one in place, and the
// writer does not wait for the reader.
TEST(NavigatorDatabase, OpenTablesKeepTheirDatabaseWhenAWriterReplacesIt) {
  TempDir dir;
  ASSERT_TRUE(small_program(dir).write(dir / "db/P"));
  CaptureSink sink;
  auto db = NavigatorDatabase::open(dir / "db/P", sink);
  ASSERT_NE(db, nullptr) << sink.text_;
  FixtureDatabase other;
  other.file(dir / "src/a.f");
  other.define("NEW", "SUBROUTINE", dir / "src/a.f", 9);
  platform::FileLock writer;
  ASSERT_EQ(writer.lock(dir / "db/PFX.LCK", platform::FileLock::Kind::exclusive, 0,
                        platform::system_clock()),
            platform::FileLock::Result::locked);
  ASSERT_TRUE(other.write(dir / "db/P"));
  EXPECT_EQ(db->record_count(NavTable::items), 5u);
  EXPECT_EQ(db->item(2)->name, "ABC");
  EXPECT_EQ(db->search_text(NavTable::items, "NAME", prepare_pattern("NEW"), 1), 0u);
  writer.release();
  auto now = NavigatorDatabase::open(dir / "db/P", sink);
  ASSERT_NE(now, nullptr) << sink.text_;
  EXPECT_NE(now->search_text(NavTable::items, "NAME", prepare_pattern("NEW"), 1), 0u);
}

TEST(NavigatorDatabase, SearchesByPatternAndNumberAndContinuesAfterAMatch) {
  TempDir dir;
  ASSERT_TRUE(small_program(dir).write(dir / "db/P"));
  CaptureSink sink;
  auto db = NavigatorDatabase::open(dir / "db/P", sink);
  ASSERT_NE(db, nullptr) << sink.text_;

  EXPECT_EQ(db->search_text(NavTable::items, "NAME", prepare_pattern("abc"), 1), 2u);
  EXPECT_EQ(db->search_text(NavTable::items, "NAME", prepare_pattern("abc"), 3), 0u);
  EXPECT_EQ(db->search_text(NavTable::items, "NAME", prepare_pattern("abc*"), 3), 3u);
  EXPECT_EQ(db->search_text(NavTable::items, "NAME  ", prepare_pattern("*YZ"), 1), 5u);
  EXPECT_EQ(db->search_text(NavTable::items, "NAME", prepare_pattern("*"), 1), 1u);
  // A field of the other type or of no such name finds nothing.
  EXPECT_EQ(db->search_text(NavTable::items, "ID_D", prepare_pattern("*"), 1), 0u);
  EXPECT_EQ(db->search_number(NavTable::items, "NAME", 1, 1), 0u);
  EXPECT_EQ(db->search_number(NavTable::items, "NOPE", 1, 1), 0u);
  // The calls of ABC's body (definition 2): XYZ (item 5), then LIBF (item 4).
  const std::uint32_t first = db->search_number(NavTable::relations, "ID_D", 2, 1);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(db->relation(first)->target, 5u);
  const std::uint32_t second = db->search_number(NavTable::relations, "ID_D", 2, first + 1);
  ASSERT_NE(second, 0u);
  EXPECT_EQ(db->relation(second)->target, 4u);
  EXPECT_EQ(db->search_number(NavTable::relations, "ID_D", 2, second + 1), 0u);
}

TEST(NavigatorDatabase, LocatesDefinitionsFirstCallsAndNothingInThePseudoFile) {
  TempDir dir;
  ASSERT_TRUE(small_program(dir).write(dir / "db/P"));
  CaptureSink sink;
  auto db = NavigatorDatabase::open(dir / "db/P", sink);
  ASSERT_NE(db, nullptr);
  struct Case {
    std::uint32_t item;
    bool located;
    const char* type;
    std::string path;
    std::uint32_t line;
  };
  const Case cases[] = {
      {2, true, "SUBROUTINE", dir / "src/a.f", 1},
      {3, true, "INTEGER FUNCTION", dir / "src/a.f", 5},
      {4, false, "", "user defined name", 0},  // LIBF
      {5, true, "", dir / "src/a.f", 2},       // XYZ, at its first call
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const auto item = db->item(c.item);
    ASSERT_TRUE(item);
    const auto location = db->locate(*item);
    ASSERT_TRUE(location);
    EXPECT_EQ(location->located(), c.located);
    EXPECT_EQ(location->type_text, c.type);
    EXPECT_EQ(location->file.display_path(), c.path);
    EXPECT_EQ(location->file.is_pseudo(), !c.located);
    EXPECT_EQ(location->line, c.line);
  }
  EXPECT_FALSE(db->item(6));
}

TEST(NavigatorDatabase, OpensTheWidenedLayoutAndDefaultNamesInADirectory) {
  TempDir dir;
  ASSERT_TRUE(small_program(dir).write(dir / "db/KMB", dbf::NumberWidths::widened));
  CaptureSink sink;
  auto db = NavigatorDatabase::open(dir / "db/", sink);  // KMBFS.DBF and so on in db/
  ASSERT_NE(db, nullptr) << sink.text_;
  EXPECT_EQ(db->search_text(NavTable::items, "NAME", prepare_pattern("xyz"), 1), 5u);
  EXPECT_EQ(sink.text_, "");
}

TEST(NavigatorDatabase, StopsAtTheFirstTableThatCannotBeOpened) {
  TempDir dir;
  ASSERT_TRUE(small_program(dir).write(dir / "P"));
  std::filesystem::remove(dir / "PFE.DBF");
  CaptureSink sink;
  EXPECT_EQ(NavigatorDatabase::open(dir / "P", sink), nullptr);
  EXPECT_EQ(sink.text_, "error: cannot open database file " + (dir / "PFE.DBF") + "\n");

  // A table of another structure.
  const dbf::FieldDef other[] = {{"NAME", 'C', 10, 0}};
  ASSERT_TRUE(dbf::DbfTable::create(dir / "PFE.DBF", other, dbf::DbfDate{2000, 1, 1}));
  sink.text_.clear();
  EXPECT_EQ(NavigatorDatabase::open(dir / "P", sink), nullptr);
  EXPECT_EQ(sink.text_,
            "error: internal structure database file " + (dir / "PFE.DBF") + " incorrect\n");
}

TEST(NavigatorBaseName, DirectoryNamesTheDefaultTables) {
  EXPECT_EQ(navigator_base_name("/db/"), "/db/KMB");
  EXPECT_EQ(navigator_base_name("C:\\db\\"), "C:\\db\\KMB");
  EXPECT_EQ(navigator_base_name("/db/PROJ"), "/db/PROJ");
  EXPECT_EQ(navigator_base_name(""), "");
}

}  // namespace
}  // namespace trg::nav
