#include "navigator/call_graph.h"

#include <gtest/gtest.h>

#include <functional>

#include "navigator/navigator_database.h"
#include "tests/support/fixture_database.h"
#include "tests/support/table_patch.h"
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

// /src/a.f: SUBROUTINE ABC (1) calls XYZ (2), LIBF (3), ABCD (4) and XYZ again (5);
// INTEGER FUNCTION ABCD (6) calls ABC (7). Items and bodies in name order:
// 1 <possible error?>, 2 ABC, 3 ABCD, 4 LIBF, 5 XYZ; FE 1-4 are ABC's calls, 5
// ABCD's.
void write_program(const TempDir& dir) {
  dir.write("src/a.f", "      SUBROUTINE ABC\n");
  const std::string a = dir / "src/a.f";
  FixtureDatabase db;
  db.library_name("LIBF");
  db.file(a);
  db.define("ABC", "SUBROUTINE", a, 1);
  db.call("ABC", "XYZ", 2);
  db.call("ABC", "LIBF", 3);
  db.call("ABC", "ABCD", 4);
  db.call("ABC", "XYZ", 5);
  db.define("ABCD", "INTEGER FUNCTION", a, 6);
  db.call("ABCD", "ABC", 7);
  ASSERT_TRUE(db.write(dir / "P"));
}

CallGraph load(const TempDir& dir) {
  CaptureSink sink;
  auto db = NavigatorDatabase::open(dir / "P", sink, nullptr, IncludeTable::open);
  EXPECT_NE(db, nullptr) << sink.text_;
  return load_call_graph(*db);
}

TEST(CallGraph, LoadsUnitsCallsAndCallersOnceEach) {
  TempDir dir;
  write_program(dir);
  const CallGraph g = load(dir);
  ASSERT_EQ(g.unit_count(), 6u);
  EXPECT_EQ(g.unit_name(2), "ABC");
  EXPECT_EQ(g.type_text(g.unit(3).type), "INTEGER FUNCTION");
  EXPECT_EQ(g.file(g.unit(2).file).path(), dir / "src/a.f");
  EXPECT_TRUE(g.file(g.unit(4).file).pseudo);  // LIBF
  EXPECT_TRUE(g.is_defined(2));
  EXPECT_FALSE(g.is_defined(5));  // XYZ is only called
  EXPECT_EQ(g.find_item("ABCD"), 3u);
  EXPECT_EQ(g.find_item("<possible error?>"), 0u);
  EXPECT_EQ(g.find_item("abcd"), 0u);
  // The second call of XYZ adds nothing; the first call's line stays.
  std::vector<std::pair<UnitId, std::uint32_t>> calls;
  for (const GraphCall& c : g.calls_of(2)) calls.emplace_back(c.target, c.line);
  EXPECT_EQ(calls, (std::vector<std::pair<UnitId, std::uint32_t>>{{5, 2}, {4, 3}, {3, 4}}));
  EXPECT_EQ(std::vector<UnitId>(g.callers_of(2).begin(), g.callers_of(2).end()),
            std::vector<UnitId>{3});
  EXPECT_EQ(std::vector<UnitId>(g.callers_of(5).begin(), g.callers_of(5).end()),
            std::vector<UnitId>{2});
}

// A unit that only the pseudo item names (or a name that a NUL byte empties)
// is never shown, so it neither calls nor is called in the graph.
TEST(CallGraph, UnitsWithoutANameTakeNoPartInCalls) {
  TempDir dir;
  write_program(dir);
  trg::testing::patch_field(dir / "PFS.DBF", 5, "NAME", std::string("\0XYZ", 4));
  trg::testing::patch_field(dir / "PFS.DBF", 3, "NAME", std::string("\0ABCD", 5));
  const CallGraph g = load(dir);
  EXPECT_EQ(g.name_item(5), 0u);
  EXPECT_EQ(g.find_item(""), 0u);
  ASSERT_EQ(g.calls_of(2).size(), 1u);  // LIBF only
  EXPECT_EQ(g.calls_of(2)[0].target, 4u);
  EXPECT_TRUE(g.calls_of(3).empty());
  EXPECT_TRUE(g.callers_of(2).empty());
}

// Every damage that the record lookups name is named by the loader too, wherever
// in the tables it lies, and deleted records are not there.
TEST(CallGraph, ADamagedReferenceAnywhereIsNamed) {
  struct Case {
    std::string name;
    const char* table;
    std::uint32_t record;
    const char* field;
    std::string value;
    std::string damage;  // after "error: <dir>/P"
  };
  const Case cases[] = {
      {"call of a missing item", "FE", 5, "ID_S", "99",
       "FE.DBF is damaged: record 5 refers in ID_S to record 99, {}FS.DBF holds 5\n"},
      {"call from a missing unit", "FE", 1, "ID_D", "0",
       "FE.DBF is damaged: record 1 refers in ID_D to record 0, {}FD.DBF holds 5\n"},
      {"unit in a missing file", "FD", 3, "ID_SRC", "7",
       "FD.DBF is damaged: record 3 refers in ID_SRC to record 7, {}FF.DBF holds 2\n"},
      {"garbage in a number", "FS", 4, "STATUS", "x",
       "FS.DBF is damaged: record 4 holds no valid number in STATUS\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_program(dir);
    trg::testing::patch_field(dir / ("P" + std::string(c.table) + ".DBF"), c.record, c.field,
                              c.value);
    std::string expected = "error: " + (dir / "P") + c.damage;
    if (const std::size_t at = expected.find("{}"); at != std::string::npos) {
      expected.replace(at, 2, dir / "P");
    }
    try {
      load(dir);
      ADD_FAILURE() << "no damage found";
    } catch (const DamagedDatabase& damage) {
      EXPECT_EQ(damage.message, expected);
    }
  }

  TempDir dir;
  write_program(dir);
  trg::testing::mark_deleted(dir / "PFE.DBF", 1);  // ABC's first call of XYZ
  trg::testing::mark_deleted(dir / "PFS.DBF", 2);  // ABC: its callers call nothing known
  try {
    load(dir);
    ADD_FAILURE() << "a call of a deleted item is damage";
  } catch (const DamagedDatabase& damage) {
    EXPECT_EQ(damage.message, "error: " + (dir / "P") + "FE.DBF is damaged: record 5 refers in " +
                                  "ID_S to record 2 of " + (dir / "P") +
                                  "FS.DBF, which is deleted\n");
  }
}

}  // namespace
}  // namespace trg::nav
