/*
 * Tests NavigatorDatabase against a small analysis database that small_program writes into a fresh
 * TempDir. They cover opening while a writer holds the lock, searching items and relations by text
 * pattern or by number, locating an item's definition, and reporting damaged or deleted records.
 * Each test opens the tables through NavigatorDatabase::open with a CaptureSink, and the sink's
 * collected text explains a failed open in the assertion output. A search takes a table, a field
 * name, a value and a 1-based start record, and returns the matching record number or 0 for none;
 * passing a match plus one continues the search. Further tests run trgn_main and run_library_query
 * over randomly damaged tables, and check navigator_base_name.
 */
#include "navigator/navigator_database.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "navigator/library_queries.h"
#include "navigator/trgn_main.h"
#include "platform/file_lock.h"
#include "tests/support/fixture_database.h"
#include "tests/support/table_patch.h"
#include "tests/support/temp_dir.h"

namespace trg::nav {
namespace {

using trg::testing::FixtureDatabase;
using trg::testing::TempDir;

// Collects every message the database reports, so a failed open can show why in the assertion
// output and the tests can compare the exact text.
class CaptureSink final : public dbf::DbfMessageSink {
 public:
  void report(std::string_view text) override { text_ += text; }
  std::string text_;
};

// /src/a.f: SUBROUTINE ABC at 1 calling XYZ (never defined) at 2 and LIBF (a -LIB
// name) at 3; INTEGER FUNCTION ABCD at 5. Items in name order: <possible error?>,
// ABC, ABCD, LIBF, XYZ.
FixtureDatabase small_program(const TempDir& dir) {
  // The source file holds a single line; the other lines recorded below, up to 5, exist only in
  // the tables.
  dir.write("src/a.f", "      SUBROUTINE ABC\n");
  // The tables go under db/, so the base name is db/P and the table files become db/PFS.DBF,
  // db/PFD.DBF and so on.
  dir.make_dir("db");
  const std::string a = dir / "src/a.f";
  FixtureDatabase db;
  // LIBF is registered as a library name, which is why its item later locates to the pseudo file
  // rather than to a.f.
  db.library_name("LIBF");
  db.file(a);
  db.define("ABC", "SUBROUTINE", a, 1);
  // Calls are recorded in this order, so the relation table holds ABC's call of XYZ first and its
  // call of LIBF second; the search test depends on that order.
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
  // The writer takes the exclusive lock while db is still open, and the assertion that it is
  // granted shows that the open reader holds no lock that blocks it.
  platform::FileLock writer;
  ASSERT_EQ(writer.lock(dir / "db/PFX.LCK", platform::FileLock::Kind::exclusive, 0,
                        platform::system_clock()),
            platform::FileLock::Result::locked);
  // The replacement holds one defined item, NEW, and is written while the old tables are still
  // open.
  ASSERT_TRUE(other.write(dir / "db/P"));
  // The open handle still sees small_program's five items, and NEW is not found in it.
  EXPECT_EQ(db->record_count(NavTable::items), 5u);
  EXPECT_EQ(db->item(2)->name, "ABC");
  EXPECT_EQ(db->search_text(NavTable::items, "NAME", prepare_pattern("NEW"), 1), 0u);
  writer.release();
  // Only a fresh open, made after the writer releases its lock, sees the replacement.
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

  // abc is upper-cased to an exact ABC, which is item 2; starting the search at record 3 skips it
  // and finds nothing.
  EXPECT_EQ(db->search_text(NavTable::items, "NAME", prepare_pattern("abc"), 1), 2u);
  EXPECT_EQ(db->search_text(NavTable::items, "NAME", prepare_pattern("abc"), 3), 0u);
  // abc* is a start pattern, so from record 3 it finds ABCD.
  EXPECT_EQ(db->search_text(NavTable::items, "NAME", prepare_pattern("abc*"), 3), 3u);
  // The field name padded with blanks still names NAME, and *YZ, a substring pattern, matches XYZ
  // at item 5.
  EXPECT_EQ(db->search_text(NavTable::items, "NAME  ", prepare_pattern("*YZ"), 1), 5u);
  // A lone * becomes a start pattern with empty text, which matches every name, so the first
  // record is the answer.
  EXPECT_EQ(db->search_text(NavTable::items, "NAME", prepare_pattern("*"), 1), 1u);
  // A field of the other type or of no such name finds nothing.
  EXPECT_EQ(db->search_text(NavTable::items, "ID_D", prepare_pattern("*"), 1), 0u);
  // NAME is a text field, so a number search on it finds nothing, the same as for a field that
  // does not exist.
  EXPECT_EQ(db->search_number(NavTable::items, "NAME", 1, 1), 0u);
  EXPECT_EQ(db->search_number(NavTable::items, "NOPE", 1, 1), 0u);
  // The calls of ABC's body (definition 2): XYZ (item 5), then LIBF (item 4).
  const std::uint32_t first = db->search_number(NavTable::relations, "ID_D", 2, 1);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(db->relation(first)->target, 5u);
  // Starting one past the previous match continues the search.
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
    const ItemLocation location = db->locate(*item);
    EXPECT_EQ(location.located(), c.located);
    EXPECT_EQ(location.type_text, c.type);
    EXPECT_EQ(location.file.display_path(), c.path);
    // Every unlocated item belongs to the pseudo file, and every located one belongs to a real
    // file.
    EXPECT_EQ(location.file.is_pseudo(), !c.located);
    EXPECT_EQ(location.line, c.line);
  }
  // Record 6 lies past the five items, so no item comes back.
  EXPECT_FALSE(db->item(6));
}

// Tables written by small_program: FS 1 <possible error?>, 2 ABC, 3 ABCD, 4 LIBF,
// 5 XYZ; FD numbered alike (five bodies); FE 1 ABC's call of XYZ, 2 of LIBF; FF 1
// the pseudo file, 2 a.f; FN 1 "", 2 SUBROUTINE, 3 INTEGER FUNCTION.
TEST(NavigatorDatabase, ADamagedReferenceOrNumberEndsTheQueryWithItsDamageNamed) {
  struct Case {
    const char* name;
    const char* table;  // the file under db/ to damage
    std::uint32_t record;
    const char* field;  // nullptr: mark the record deleted
    const char* value;
    std::function<void(NavigatorDatabase&)> query;
    const char* damaged;  // the table named
    const char* damage;   // with the directory of its tables for %s
  };
  // Builds a query that locates one item; the damage surfaces while the item's body, file and type
  // records are being followed.
  auto locate = [](std::uint32_t item) {
    return [item](NavigatorDatabase& db) { db.locate(*db.item(item)); };
  };
  // Each case damages one field or deletes one record, and expects the message to name the table
  // in which the broken reference was read. So a deleted body is reported against PFS.DBF, which
  // points to it, and type 0 is out of range because record numbers start at 1.
  const Case cases[] = {
      {"garbage in a reference", "PFS.DBF", 2, "ID_D", "1x", locate(2), "PFS.DBF",
       "record 2 holds no valid number in ID_D"},
      {"a negative line", "PFD.DBF", 2, "LINE", "-3", locate(2), "PFD.DBF",
       "record 2 holds no valid number in LINE"},
      {"a body beyond the table", "PFS.DBF", 5, "ID_D", "99", locate(5), "PFS.DBF",
       "record 5 refers in ID_D to record 99, %sPFD.DBF holds 5"},
      {"a file beyond the table", "PFD.DBF", 2, "ID_SRC", "3", locate(2), "PFD.DBF",
       "record 2 refers in ID_SRC to record 3, %sPFF.DBF holds 2"},
      {"type 0", "PFD.DBF", 3, "ID_N", "0", locate(3), "PFD.DBF",
       "record 3 refers in ID_N to record 0, %sPFN.DBF holds 3"},
      {"a deleted body", "PFD.DBF", 2, nullptr, "", locate(2), "PFS.DBF",
       "record 2 refers in ID_D to record 2 of %sPFD.DBF, which is deleted"},
      {"a search over garbage", "PFE.DBF", 2, "ID_D", "x",
       [](NavigatorDatabase& db) { db.search_number(NavTable::relations, "ID_D", 3, 1); },
       "PFE.DBF", "record 2 holds no valid number in ID_D"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own TempDir, so one case's damage never carries over into the next.
    TempDir dir;
    ASSERT_TRUE(small_program(dir).write(dir / "db/P"));
    const std::string tables = dir / "db/";
    if (c.field != nullptr) {
      trg::testing::patch_field(tables + c.table, c.record, c.field, c.value);
    } else {
      trg::testing::mark_deleted(tables + c.table, c.record);
    }
    CaptureSink sink;
    auto db = NavigatorDatabase::open(dir / "db/P", sink);
    ASSERT_NE(db, nullptr) << sink.text_;
    std::string damage = c.damage;
    // The expected message puts the tables' directory where %s appears; a message without %s is
    // used as it is.
    if (const std::size_t at = damage.find("%s"); at != std::string::npos) {
      damage.replace(at, 2, tables);
    }
    // The query must throw DamagedDatabase; if it returns normally, the case fails.
    try {
      c.query(*db);
      ADD_FAILURE() << "no damage reported";
    } catch (const DamagedDatabase& e) {
      // For the first case the expected text is "error: <dir>/db/PFS.DBF is damaged: record 2
      // holds no valid number in ID_D" followed by a newline.
      EXPECT_EQ(e.message, "error: " + tables + c.damaged + " is damaged: " + damage + "\n");
    }
  }
}

TEST(NavigatorDatabase, DeletedRecordsAreNeverFound) {
  TempDir dir;
  ASSERT_TRUE(small_program(dir).write(dir / "db/P"));
  trg::testing::mark_deleted(dir / "db/PFS.DBF", 2);  // ABC
  trg::testing::mark_deleted(dir / "db/PFE.DBF", 1);  // ABC's call of XYZ
  CaptureSink sink;
  auto db = NavigatorDatabase::open(dir / "db/P", sink);
  ASSERT_NE(db, nullptr) << sink.text_;
  // With ABC deleted, the exact pattern finds nothing, and abc* skips record 2 to reach ABCD at
  // record 3.
  EXPECT_EQ(db->search_text(NavTable::items, "NAME", prepare_pattern("abc"), 1), 0u);
  EXPECT_EQ(db->search_text(NavTable::items, "NAME", prepare_pattern("abc*"), 1), 3u);
  // Number searches skip deleted records as well, and so do the item and relation lookups of them.
  EXPECT_EQ(db->search_number(NavTable::items, "ID_D", 2, 1), 0u);
  // Relation 1 is deleted, so the search for body 2 finds only the call of LIBF at record 2.
  EXPECT_EQ(db->search_number(NavTable::relations, "ID_D", 2, 1), 2u);
  EXPECT_FALSE(db->item(2));
  EXPECT_FALSE(db->relation(1));
  EXPECT_TRUE(db->item(3));
}

// A name cut to nothing by a NUL byte: the item is read as the pseudo item, the
// file as no file; neither is ever an answer.
TEST(NavigatorDatabase, RecordsWithoutANameAreNeverAnswers) {
  TempDir dir;
  ASSERT_TRUE(small_program(dir).write(dir / "db/P"));
  // ABC's NAME now starts with a NUL byte, so it reads as an empty name.
  trg::testing::patch_field(dir / "db/PFS.DBF", 2, "NAME", std::string("\0ABC", 4));
  SteppingState state;
  LibraryAnswer answer;
  // The first name found skips the emptied ABC and reports ABCD.
  EXPECT_EQ(run_library_query(LibraryQuery::first_name, dir / "db/P", "", state, answer),
            kLibraryFound);
  EXPECT_EQ(answer.name, "ABCD");  // not ABC's empty name before it

  // The name of the only real file is emptied too, so no file is left to report.
  trg::testing::patch_field(dir / "db/PFF.DBF", 2, "FNAME", std::string("\0a.f", 4));
  answer = LibraryAnswer{};
  EXPECT_EQ(run_library_query(LibraryQuery::first_file, dir / "db/P", "", state, answer),
            kLibraryNotFound);
  EXPECT_EQ(answer.file, "");
}

// Any byte of the record area replaced: every query of trgn and the library ends
// with an answer, not found or the damage named, never a crash; a library answer
// is never empty.
TEST(NavigatorDatabase, DamagedRecordsNeverCrashAQuery) {
  TempDir dir;
  ASSERT_TRUE(small_program(dir).write(dir / "db/P"));
  // Holds the untouched bytes of every table; they are restored at the start of each round, so
  // damage never piles up from round to round.
  std::vector<std::pair<std::string, std::string>> pristine;
  for (const char* table : {"PFS.DBF", "PFD.DBF", "PFE.DBF", "PFF.DBF", "PFN.DBF"}) {
    pristine.emplace_back(dir / (std::string("db/") + table),
                          trg::testing::read_file(dir / (std::string("db/") + table)));
  }
  const std::string base = "-f" + (dir / "db/P");
  const std::string out = "-o" + (dir / "out");
  const std::vector<std::vector<std::string>> trgn_queries = {
      {base, out, "*"},
      {base, out, "-b", "*"},
      {base, out, "-B", "*"},
      {base, out, "-F"},
      {base, out, "-RXYZ"},
      {base, out, "-D" + (dir / "src/a.f")},
      {base, out, "-r2", "-b", "abc*"},
  };
  // A fixed seed makes every run damage the same bytes, so a failure repeats.
  std::mt19937 random(20240612);
  int damaged = 0;
  for (int round = 0; round < 80; ++round) {
    // path is absolute; stripping the TempDir prefix and its separator gives the relative name
    // that write expects.
    for (const auto& [path, bytes] : pristine) dir.write(path.substr(dir.path().size() + 1), bytes);
    const auto& [path, bytes] = pristine[random() % pristine.size()];
    std::string broken = bytes;
    // Bytes 8 and 9 of a DBF header hold the header length, low byte first, so the damage lands
    // only in the record area after the header.
    const std::size_t header =
        static_cast<unsigned char>(broken[8]) + 256u * static_cast<unsigned char>(broken[9]);
    // One to three bytes are damaged in each round.
    for (int hits = 1 + static_cast<int>(random() % 3); hits > 0; --hits) {
      // The modulus leaves the file's last byte out, so at lies between header and size - 2; this
      // needs the table to hold more than one byte after its header.
      const std::size_t at = header + random() % (broken.size() - header - 1);
      // Half of the replaced bytes come from characters that fields commonly hold, so damaged
      // values often still parse in part; the rest can be any byte. sizeof kBytes - 1 drops the
      // literal's terminating NUL and keeps the explicit one.
      const char kBytes[] = "0123456789 -+x*\0";
      broken[at] =
          random() % 2 ? kBytes[random() % (sizeof kBytes - 1)] : static_cast<char>(random() % 256);
    }
    dir.write(path.substr(dir.path().size() + 1), broken);
    for (const auto& query : trgn_queries) {
      const int code = trgn_main(query);
      // Each trgn run must end with one of its three exit codes: 100 for not found, 101 for found,
      // 102 for a changed file.
      EXPECT_TRUE(code == 100 || code == 101 || code == 102) << code;
      // Whenever a damage message appears in the output, the exit code must be 100, whatever was
      // found before.
      if (trg::testing::read_file(dir / "out").find("is damaged") != std::string::npos) {
        ++damaged;
        EXPECT_EQ(code, 100);
      }
    }
    SteppingState state;
    for (LibraryQuery query :
         {LibraryQuery::location, LibraryQuery::first_name, LibraryQuery::next_name,
          LibraryQuery::first_defined_name, LibraryQuery::first_called_item,
          LibraryQuery::next_called_item, LibraryQuery::first_calling_item,
          LibraryQuery::first_file, LibraryQuery::next_file}) {
      LibraryAnswer answer;
      // first_calling_item asks for the callers of XYZ, which ABC calls; every other query uses
      // ABC.
      const char* name = query == LibraryQuery::first_calling_item ? "XYZ" : "ABC";
      if (run_library_query(query, dir / "db/P", name, state, answer) == kLibraryFound) {
        // A found answer must carry at least a name, a location or a file.
        EXPECT_FALSE(answer.name.empty() && answer.location.empty() && answer.file.empty());
      }
    }
  }
  // At least one damage must have been reported over all rounds, which shows that the damage
  // really reached the queries.
  EXPECT_GT(damaged, 0);
}

TEST(NavigatorDatabase, OpensTheWidenedLayoutAndDefaultNamesInADirectory) {
  TempDir dir;
  // The tables are written with widened number fields under the base name KMB.
  ASSERT_TRUE(small_program(dir).write(dir / "db/KMB", dbf::NumberWidths::widened));
  CaptureSink sink;
  // A base that ends in a separator names the default KMB tables in that directory.
  auto db = NavigatorDatabase::open(dir / "db/", sink);  // KMBFS.DBF and so on in db/
  ASSERT_NE(db, nullptr) << sink.text_;
  EXPECT_EQ(db->search_text(NavTable::items, "NAME", prepare_pattern("xyz"), 1), 5u);
  EXPECT_EQ(sink.text_, "");
}

TEST(NavigatorDatabase, StopsAtTheFirstTableThatCannotBeOpened) {
  TempDir dir;
  ASSERT_TRUE(small_program(dir).write(dir / "P"));
  // With the relation table removed, open fails at that table and names its path.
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
  // A directory, recognized by a trailing slash or backslash, gets KMB appended; any other name is
  // kept as it is, and an empty string stays empty.
  EXPECT_EQ(navigator_base_name("/db/"), "/db/KMB");
  EXPECT_EQ(navigator_base_name("C:\\db\\"), "C:\\db\\KMB");
  EXPECT_EQ(navigator_base_name("/db/PROJ"), "/db/PROJ");
  EXPECT_EQ(navigator_base_name(""), "");
}

}  // namespace
}  // namespace trg::nav
