// The database reader: its messages, the errors that stop a run, the item-to-body
// map, names the model held before the read, and the up-to-date checks with -touch.
#include "database/database_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "database/database_table.h"
#include "database/database_writer.h"
#include "database/sample_model_for_test.h"
#include "platform/file_system.h"
#include "platform/file_time_value.h"
#include "tests/support/fake_host.h"
#include "tests/support/table_patch.h"
#include "tests/support/temp_dir.h"

namespace trg::database {
namespace {

using dbf::TableKind;
using model::Item;
using model::SourceFile;

constexpr const char* kPhases =
    "Phase 1 of 6\nPhase 2 of 6\nPhase 3 of 6\nPhase 4 of 6\nPhase 5 of 6\nPhase 6 of 6\n";

class DatabaseReaderTest : public ::testing::Test {
 protected:
  DatabaseReaderTest() { engine_.messages.bind_warning_mask(&no_warnings_); }

  void write_sample() {
    model::FixedPosition position;
    model::Model sample(engine_.messages, &position);
    testing::build_sample_model(sample, position);
    ASSERT_TRUE(write_database(sample, WriteRequest{"KMB", {}, {}}, engine_));
    host_.screen_.take();
  }

  // A fresh model, as a run holds it when the read begins: the pseudo item is in.
  ReadOutcome read(bool touch = false, bool pseudo_item = true) {
    read_ = std::make_unique<model::Model>(engine_.messages);
    if (pseudo_item) read_->enter_pseudo_item();
    return read_database(*read_, ReadRequest{"KMB", touch}, engine_);
  }

  static std::string table_path(TableKind kind) {
    return std::string(dbf::table_layout(kind).names.default_name);
  }
  void patch(TableKind kind, std::uint32_t record, std::string_view field, std::string text) {
    trg::testing::patch_field(table_path(kind), record, field, std::move(text));
  }
  void mark_deleted(TableKind kind, std::uint32_t record) {
    trg::testing::mark_deleted(table_path(kind), record);
  }

  std::string screen() { return host_.screen_.take(); }

  trg::testing::TempDir dir_;
  trg::testing::ScopedWorkingDirectory cwd_{dir_.path()};
  trg::testing::FakeHost host_;
  Engine engine_{host_};
  unsigned no_warnings_ = 0;
  std::unique_ptr<model::Model> read_;
};

TEST_F(DatabaseReaderTest, ReportsTheBaseNameAndTheSixPhases) {
  write_sample();
  EXPECT_EQ(read(), ReadOutcome::read);
  EXPECT_EQ(screen(), std::string("reading database KMB\n") + kPhases);
}

TEST_F(DatabaseReaderTest, ATableThatCannotBeOpenedStopsTheRead) {
  struct Case {
    const char* name;
    std::function<void(const trg::testing::TempDir&)> damage;
    const char* message;
  };
  const Case cases[] = {
      {"a missing table", [](const auto& dir) { std::filesystem::remove(dir / "KMBFE.DBF"); },
       "error: cannot open database file KMBFE.DBF\n"},
      {"a table of another structure",
       [](const auto& dir) {
         dbf::DbfTable::create(dir / "KMBFI.DBF", dbf::table_layout(TableKind::files).fields,
                               dbf::DbfDate{2000, 1, 1});
       },
       "error: internal structure database file KMBFI.DBF incorrect\n"},
      // Ten bodies of 50 bytes after a header of 32 * 8 + 34 bytes, and the end
      // marker: 791 bytes. Cut to 761, nine whole records remain.
      {"a truncated table",
       [](const auto& dir) {
         const auto path = dir / "KMBFD.DBF";
         std::filesystem::resize_file(path, std::filesystem::file_size(path) - 30);
       },
       "error: KMBFD.DBF is damaged: the header counts 10 records, the file holds 9\n"},
      {"field descriptors that disagree with the record length",
       [](const auto& dir) {
         const auto path = dir / "KMBFN.DBF";
         std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(32 + 16);  // the width of NAME, 150
         file.put(static_cast<char>(149));
       },
       "error: KMBFN.DBF is damaged: the field descriptors give records of 150 bytes, the "
       "header 151\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_sample();
    c.damage(dir_);
    EXPECT_EQ(read(), ReadOutcome::opening_failed);
    EXPECT_EQ(screen(), std::string("reading database KMB\n") + c.message +
                            "error opening database - execution stopped\n");
  }
}

TEST_F(DatabaseReaderTest, ARecordThatRefersToNothingStopsTheRead) {
  // The sample's relation table, by hand: items and bodies are numbered alike,
  // 1 /BLK/, 2 <possible error?>, 3 ASMP, 4 EXTERN, 5 FN, 6 FN2, 7 LIBF, 8 LOW,
  // 9 MAIN, 10 SOLVE (and item 11 ZSOLVE on body 10). Records: 1 E of ASMP, 2 E of
  // FN, 3 E of FN2, 4 to 9 E of MAIN, 10 to 12 E of SOLVE, 13 M of SOLVE. Five
  // files, the pseudo file last.
  // The type table's size depends on the pool; its messages are compared up to it.
  struct Case {
    const char* name;
    TableKind table;
    std::uint32_t record;
    const char* field;
    const char* value;
    const char* message;  // after "error: "
  };
  const Case cases[] = {
      {"an unknown relation type", TableKind::relations, 1, "TYPE", "X",
       "KMBFE.DBF is damaged: record 1 holds 'X' in TYPE, neither E nor M\n"},
      {"a blank relation type", TableKind::relations, 1, "TYPE", "",
       "KMBFE.DBF is damaged: record 1 holds '' in TYPE, neither E nor M\n"},
      {"calls out of body order", TableKind::relations, 12, "ID_D", "9",
       "KMBFE.DBF is damaged: record 12 puts a call of body 9 after those of body 10\n"},
      {"a call of an item that does not exist", TableKind::relations, 1, "ID_S", "12",
       "KMBFE.DBF is damaged: record 1 refers in ID_S to record 12, KMBFS.DBF holds 11\n"},
      {"a call from a body that does not exist", TableKind::relations, 1, "ID_D", "0",
       "KMBFE.DBF is damaged: record 1 refers in ID_D to record 0, KMBFD.DBF holds 10\n"},
      {"a further definition in a file that does not exist", TableKind::relations, 13, "ID_S", "6",
       "KMBFE.DBF is damaged: record 13 refers in ID_S to record 6, KMBFF.DBF holds 5\n"},
      {"a further definition of a type that does not exist", TableKind::relations, 13, "ID_N", "99",
       "KMBFE.DBF is damaged: record 13 refers in ID_N to record 99, KMBFN.DBF holds "},
      {"a further definition of item 0", TableKind::relations, 13, "ID_D", "0",
       "KMBFE.DBF is damaged: record 13 refers in ID_D to record 0, KMBFS.DBF holds 11\n"},
      {"a body in a file that does not exist", TableKind::definitions, 1, "ID_SRC", "6",
       "KMBFD.DBF is damaged: record 1 refers in ID_SRC to record 6, KMBFF.DBF holds 5\n"},
      {"a body of type 0", TableKind::definitions, 1, "ID_N", "0",
       "KMBFD.DBF is damaged: record 1 refers in ID_N to record 0, KMBFN.DBF holds "},
      {"an item of a body that does not exist", TableKind::items, 2, "ID_D", "99",
       "KMBFS.DBF is damaged: record 2 refers in ID_D to record 99, KMBFD.DBF holds 10\n"},
      {"an include of a file that does not exist", TableKind::includes, 1, "ID_INCSRC", "99",
       "KMBFI.DBF is damaged: record 1 refers in ID_INCSRC to record 99, KMBFF.DBF holds 5\n"},
      {"an include tree of a file that does not exist", TableKind::includes, 1, "ID_SRC", "0",
       "KMBFI.DBF is damaged: record 1 refers in ID_SRC to record 0, KMBFF.DBF holds 5\n"},
      {"an include below a node that does not exist", TableKind::includes, 1, "PREV", "7",
       "KMBFI.DBF is damaged: record 1 refers in PREV to node 7, which its include tree does "
       "not hold\n"},
      {"garbage in a number", TableKind::definitions, 1, "LINE", "1x2",
       "KMBFD.DBF is damaged: record 1 holds no valid number in LINE\n"},
      {"a negative count", TableKind::files, 1, "LINES", "-1",
       "KMBFF.DBF is damaged: record 1 holds no valid number in LINES\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_sample();
    patch(c.table, c.record, c.field, c.value);
    EXPECT_EQ(read(), ReadOutcome::reading_failed);
    const std::string text = screen();
    EXPECT_NE(text.find(std::string("\nerror: ") + c.message), std::string::npos) << text;
    const std::string stop = "error reading database - execution stopped\n";
    ASSERT_GE(text.size(), stop.size());
    EXPECT_EQ(text.substr(text.size() - stop.size()), stop);
  }
}

// Records marked deleted by another dBASE program are not there: a deleted call
// or further definition is gone, a reference to a deleted record is damage.
TEST_F(DatabaseReaderTest, DeletedRecordsAreSkippedAndNeverReferredTo) {
  // FE record 1 is ASMP's call of LOW, 13 the further definition of SOLVE.
  write_sample();
  mark_deleted(TableKind::relations, 1);
  mark_deleted(TableKind::relations, 13);
  ASSERT_EQ(read(), ReadOutcome::read) << screen();
  EXPECT_TRUE(read_->find_item("ASMP")->body->calls.empty());
  EXPECT_EQ(read_->find_item("LOW")->body->callers.size(), 1u);  // MAIN's call is kept
  EXPECT_TRUE(read_->find_item("SOLVE")->multiple_definitions.empty());

  struct Case {
    const char* name;
    TableKind table;
    std::uint32_t record;
    const char* message;
  };
  const Case cases[] = {
      {"a called item", TableKind::items, 8,
       "error: KMBFE.DBF is damaged: record 1 refers in ID_S to record 8 of KMBFS.DBF, which is "
       "deleted\n"},
      {"the body of an item", TableKind::definitions, 3,
       "error: KMBFS.DBF is damaged: record 3 refers in ID_D to record 3 of KMBFD.DBF, which is "
       "deleted\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_sample();
    screen();
    mark_deleted(c.table, c.record);
    EXPECT_EQ(read(), ReadOutcome::reading_failed);
    EXPECT_NE(screen().find(c.message), std::string::npos);
  }
}

TEST_F(DatabaseReaderTest, ItemsAreMadeFromTheMapOfItemsToBodies) {
  write_sample();
  // The pseudo item's record (2) without a name: it is read under the pseudo name.
  patch(TableKind::items, 2, "NAME", "");
  ASSERT_EQ(read(false, false), ReadOutcome::read);
  const Item* pseudo = read_->find_item(model::kPseudoItemName);
  ASSERT_NE(pseudo, nullptr);
  EXPECT_EQ(pseudo->item_number, 2u);
  EXPECT_EQ(pseudo->body->body_number, 2u);
  // Two records with one body: one body, the lower item number first on it.
  const Item* solve = read_->find_item("SOLVE");
  const Item* zsolve = read_->find_item("ZSOLVE");
  ASSERT_NE(solve, nullptr);
  ASSERT_NE(zsolve, nullptr);
  EXPECT_EQ(solve->body, zsolve->body);
  EXPECT_EQ(solve->body->name_count, 2u);
  EXPECT_NE(solve->body->callers.find(solve), nullptr);  // SOLVE calls itself
  EXPECT_EQ(read_->item_count(), 11u);
}

TEST_F(DatabaseReaderTest, NamesTheModelHeldBeforeAreUpdated) {
  write_sample();
  read_ = std::make_unique<model::Model>(engine_.messages);
  read_->enter_pseudo_item();
  read_->add_equivalence("NEW", "FN");  // -DNEW=FN, a link the database does not know
  ASSERT_EQ(read_database(*read_, ReadRequest{"KMB", false}, engine_), ReadOutcome::read);

  EXPECT_EQ(read_->item_count(), 12u);
  const Item* fn = read_->find_item("FN");
  const Item* alias = read_->find_item("NEW");
  ASSERT_NE(alias, nullptr);
  EXPECT_EQ(alias->body, fn->body);
  EXPECT_EQ(fn->body->name_count, 2u);
  EXPECT_EQ(fn->body->type_text(), "INTEGER FUNCTION");
  EXPECT_EQ(fn->body->file->path(), "/src/util.f");
  EXPECT_EQ(fn->body->line, 30u);
  EXPECT_EQ(fn->status, model::kStatusAlias | model::kStatusDefined | model::kStatusCalled);
  EXPECT_EQ(alias->status, model::kStatusAlias);
  EXPECT_EQ(read_->pseudo_item()->item_number, 2u);
}

// The names of a body shared by several names make its calls under the first of
// them in item order: the tables do not record which name was being analysed.
TEST_F(DatabaseReaderTest, CallsOfASharedBodyComeFromItsFirstName) {
  model::FixedPosition position;
  model::Model written(engine_.messages, &position);
  written.add_equivalence("AA", "SUB");
  SourceFile* file = written.find_or_add_file("/src/sub.f");
  position.set(file, 1);
  Item* sub = written.note_item("SUB", "SUBROUTINE", model::kStatusDefined);
  position.set(file, 2);
  written.add_call("LEAF", sub);
  written.build_item_index();
  ASSERT_TRUE(write_database(written, WriteRequest{"KMB", {}, {}}, engine_));

  ASSERT_EQ(read(), ReadOutcome::read);
  const model::CallerList& callers = read_->find_item("LEAF")->body->callers;
  ASSERT_EQ(callers.size(), 1u);
  EXPECT_EQ(callers.begin()->caller->name, "AA");
}

// Damaged records (any byte of the record area replaced) give a model or a read
// error, never a crash; the report stage's derivations then run on what was read.
TEST_F(DatabaseReaderTest, DamagedRecordsNeverCrashTheReader) {
  write_sample();
  std::vector<std::pair<std::string, std::string>> pristine;
  for (TableKind kind : dbf::kTableOpenOrder) {
    const std::string path = dir_ / std::string(dbf::table_layout(kind).names.default_name);
    pristine.emplace_back(path, trg::testing::read_file(path));
  }
  std::mt19937 random(20240611);
  int read_back = 0;
  for (int round = 0; round < 200; ++round) {
    for (auto& [path, bytes] : pristine) dir_.write(std::filesystem::path(path).filename(), bytes);
    auto& [path, bytes] = pristine[random() % pristine.size()];
    std::string damaged = bytes;
    const std::size_t header =
        static_cast<unsigned char>(damaged[8]) + 256u * static_cast<unsigned char>(damaged[9]);
    for (int hits = 1 + static_cast<int>(random() % 4); hits > 0; --hits) {
      const std::size_t at = header + random() % (damaged.size() - header - 1);
      const char kBytes[] = "0123456789 -+x\0";
      damaged[at] =
          random() % 2 ? kBytes[random() % (sizeof kBytes - 1)] : static_cast<char>(random() % 256);
    }
    dir_.write(std::filesystem::path(path).filename(), damaged);
    if (read() == ReadOutcome::read) {
      ++read_back;
      read_->complete_include_relations();
      read_->compute_include_depths();
      read_->build_item_index();
    }
    screen();
  }
  // Many damages leave numbers that still refer to records: those reads succeed.
  EXPECT_GT(read_back, 0);
}

class UpToDateTest : public DatabaseReaderTest {
 protected:
  // Sources and include files on disk, recorded as they are now: main.f includes
  // common.inc and deep.inc, util.f includes deep.inc, lone.f nothing.
  UpToDateTest() {
    model::Model model(engine_.messages);
    for (const char* name :
         {"src/main.f", "inc/common.inc", "inc/deep.inc", "src/util.f", "src/lone.f"}) {
      const std::string path = dir_.write(name, std::string("      END\n") + name);
      SourceFile* file = model.find_or_add_file(path);
      const platform::FileStatus status = platform::file_status(path);
      file->size = status.size;
      file->time = platform::file_time_value_of_time(status.modified);
      file->flags =
          std::string_view(name).starts_with("inc/") ? model::kFileInclude : model::kFileSource;
    }
    const auto& files = model.files();
    model.add_include_node(files[0]->include_tree, files[1]);
    model.add_include_node(files[0]->include_tree, files[2]);
    model.add_include_node(files[3]->include_tree, files[2]);
    EXPECT_TRUE(write_database(model, WriteRequest{"KMB", {}, {}}, engine_));
    screen();
  }

  void age(const char* name) {
    const auto path = dir_ / name;
    std::filesystem::last_write_time(
        path, std::filesystem::last_write_time(path) - std::chrono::seconds(100));
  }
  std::string full(const char* name) { return dir_ / name; }
};

TEST_F(UpToDateTest, ChangedSourcesAreNamedAndForOthersTheirFirstChangedInclude) {
  age("inc/common.inc");
  age("inc/deep.inc");
  dir_.write("src/util.f", "      CALL X\n      END\n");
  std::filesystem::remove(dir_ / "src/lone.f");  // a vanished file is not reported
  ASSERT_EQ(read(), ReadOutcome::read);
  EXPECT_EQ(screen(),
            std::string("reading database KMB\n") + kPhases + "warning: " + full("src/main.f") +
                " (due to include file " + full("inc/common.inc") +
                ") is not up-to-date\nwarning: " + full("src/util.f") + " is not up-to-date\n");
}

TEST_F(UpToDateTest, TouchBringsTheRecordsUpToDate) {
  age("inc/deep.inc");
  const std::string util = "      CALL X\n      END\n";
  dir_.write("src/util.f", util);

  ASSERT_EQ(read(true), ReadOutcome::read);
  EXPECT_EQ(screen(), std::string("reading database KMB\n") + kPhases + "file " +
                          full("inc/deep.inc") + " not up-to-date, information touched!\nfile " +
                          full("src/util.f") + " not up-to-date, information touched!\n");
  const SourceFile* touched = read_->find_or_add_file(full("src/util.f"));
  EXPECT_EQ(touched->size, util.size());
  EXPECT_EQ(touched->time, platform::file_time_value_of_path(full("src/util.f")));

  // The tables now hold the files as they are.
  ASSERT_EQ(read(), ReadOutcome::read);
  EXPECT_EQ(screen(), std::string("reading database KMB\n") + kPhases);
}

}  // namespace
}  // namespace trg::database
