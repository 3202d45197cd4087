// The database writer: its numbering, its messages and text files, the layout it
// chooses for numbers that do not fit, and write errors.
#include "database/database_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analyzer/run/unwind.h"
#include "database/database_table.h"
#include "database/sample_model_for_test.h"
#include "database/writer_numbering.h"
#include "platform/file_system.h"
#include "tests/support/fake_host.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace trg::database {
namespace {

using model::Item;
using model::SourceFile;
using trg::testing::read_file;

// Each test runs in a fresh temporary directory that is also the working directory, so relative
// base names such as "KMB" land there and `exists` finds them.
class DatabaseWriterTest : public ::testing::Test {
 protected:
  // Binds the messages' warning mask to `no_warnings_`, which stays 0 in every test.
  DatabaseWriterTest() { engine_.messages.bind_warning_mask(&no_warnings_); }

  // The position is set before note_item, so the new item's definition records that file and line.
  Item* unit(std::string_view name, std::string_view type, SourceFile* file, unsigned line) {
    position_.set(file, line);
    return model_.note_item(name, type, model::kStatusDefined);
  }
  // WriteRequest holds spans, so the options and arguments are kept in members to stay alive for
  // the whole write_database call.
  bool write(std::string_view base, std::vector<std::string> options = {},
             std::vector<std::string> arguments = {}) {
    options_ = std::move(options);
    arguments_ = std::move(arguments);
    return write_database(model_, WriteRequest{base, options_, arguments_}, engine_);
  }
  bool exists(const std::string& name) const { return platform::file_status(dir_ / name).exists; }

  trg::testing::TempDir dir_;
  trg::testing::ScopedWorkingDirectory cwd_{dir_.path()};
  trg::testing::FakeHost host_;
  Engine engine_{host_};
  unsigned no_warnings_ = 0;
  model::FixedPosition position_;
  model::Model model_{engine_.messages, &position_};
  std::vector<std::string> options_;
  std::vector<std::string> arguments_;
};

TEST_F(DatabaseWriterTest, TypesAreNumberedByBucketWalkAndChainOrder) {
  // Buckets by the name hash: "" 0; "A" 65; "@>" (64 * 16 + 62 = 1086) 65 too,
  // ahead of "A" in the chain as it came first; "B" 66; "a" 97.
  for (const char* text : {"B", "@>", "A", "a"}) model_.intern_type(text);
  const WriterOrder order = number_for_database(model_);
  std::vector<std::string> texts;
  for (const model::TypeName* type : order.types) {
    texts.push_back(type->text);
    // Numbers start at 1 and follow the walk order: the first type has number 1, the second 2, and
    // so on.
    EXPECT_EQ(type->number, texts.size());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"", "@>", "A", "B", "a"}));
}

TEST_F(DatabaseWriterTest, ItemsFollowTheNameOrderAndBodiesTheirFirstItem) {
  SourceFile* z = model_.find_or_add_file("/z/z.f");
  SourceFile* a = model_.find_or_add_file("/y/a.f");
  SourceFile* b = model_.find_or_add_file("/x/b.f");
  model_.add_equivalence("b", "a");  // "b" shares the body of "a"
  position_.set(z, 1);
  model_.note_item("C", "SUBROUTINE", model::kStatusDefined);
  unit("c", "SUBROUTINE", z, 20);
  model_.find_item("C")->body->line = 3;
  // Folded to upper case, "Ab" and "AB" tie on the name; the type text decides, so the FUNCTION
  // comes before the SUBROUTINE.
  unit("A_B", "SUBROUTINE", z, 1);
  unit("AB", "SUBROUTINE", z, 1);
  unit("Ab", "FUNCTION", z, 1);
  // "a" and "A" tie on the folded name and the type. "A" in a.f comes first, even though /x/ sorts
  // before /y/.
  unit("a", "SUBROUTINE", b, 5);
  unit("A", "SUBROUTINE", a, 9);

  const WriterOrder order = number_for_database(model_);
  // Names ignoring case (folded to upper case, so '_' follows the letters), then
  // the type text, the file name and the line.
  struct Expected {
    const char* name;
    unsigned body;
  };
  // Bodies take the number of the first item that reaches them: "b" reuses body 2 of "a", so 8
  // items share 7 bodies.
  const Expected expected[] = {{"A", 1},   {"a", 2}, {"Ab", 3}, {"AB", 4},
                               {"A_B", 5}, {"b", 2}, {"C", 6},  {"c", 7}};
  ASSERT_EQ(order.items.size(), std::size(expected));
  for (std::size_t i = 0; i < order.items.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(order.items[i]->name, expected[i].name);
    EXPECT_EQ(order.items[i]->item_number, i + 1);
    EXPECT_EQ(order.items[i]->body->body_number, expected[i].body);
  }
  EXPECT_EQ(order.body_count, 7u);
  // Files in list order, the pseudo file of the -D pair after the three.
  unsigned number = 0;
  for (const SourceFile* file : model_.files()) EXPECT_EQ(file->file_number, ++number);
  EXPECT_EQ(model_.pseudo_file()->file_number, 4u);
}

// The base name is cut to 10 characters, so every file uses "out/PROJEC". The command file gets
// each option with a leading '-', one per line; the source list gets the arguments as given.
TEST_F(DatabaseWriterTest, WritesTheTablesTheCommandFileAndTheSourceList) {
  testing::build_sample_model(model_, position_);
  host_.screen_.take();
  dir_.make_dir("out");
  ASSERT_TRUE(write("out/PROJECT", {"G", "I", "Dx=y"}, {"main.f", "+src/*.f"}));
  EXPECT_EQ(host_.screen_.take(),
            "writing database out/PROJECT\n"
            "database base name 'out/PROJECT' is cut to 'out/PROJEC'\n"
            "Phase 1 of 3\nPhase 2 of 3\nPhase 3 of 3\n");
  EXPECT_EQ(read_file(dir_ / "out/PROJECFX.CMD"), "-G\n-I\n-Dx=y\n");
  EXPECT_EQ(read_file(dir_ / "out/PROJECFX.SRC"), "main.f\n+src/*.f\n");
  for (const char* table : {"FN", "FS", "FD", "FE", "FF", "FI"}) {
    EXPECT_TRUE(exists(std::string("out/PROJEC") + table + ".DBF")) << table;
  }
}

TEST_F(DatabaseWriterTest, ATableThatCannotBeCreatedWritesNothing) {
  testing::build_sample_model(model_, position_);
  host_.screen_.take();
  // The directory "missing" does not exist, so the first create fails. No further table or text
  // file is attempted, and no directory is made.
  EXPECT_FALSE(write("missing/KMB", {"G"}, {"main.f"}));
  EXPECT_EQ(host_.screen_.take(),
            "writing database missing/KMB\n"
            "error: cannot create database file missing/KMBFS.DBF\n"
            "error opening database\n");
  EXPECT_FALSE(exists("missing"));
}

TEST_F(DatabaseWriterTest, AnUnwritableCommandFileIsReportedAndTheTablesAreWritten) {
  testing::build_sample_model(model_, position_);
  host_.screen_.take();
  // A directory stands where KMBFX.CMD would go. Its error is reported with the system's text, and
  // the write still succeeds.
  dir_.make_dir("KMBFX.CMD");
  EXPECT_TRUE(write("KMB", {"G"}, {"main.f"}));
  EXPECT_EQ(host_.screen_.take(),
            "writing database KMB\nerror opening KMBFX.CMD: Is a directory\n"
            "Phase 1 of 3\nPhase 2 of 3\nPhase 3 of 3\n");
  EXPECT_EQ(read_file(dir_ / "KMBFX.SRC"), "main.f\n");
  EXPECT_TRUE(exists("KMBFE.DBF"));
}

TEST_F(DatabaseWriterTest, NumbersThatDoNotFitWidenTheTablesOrStopTheWrite) {
  struct Case {
    const char* name;
    unsigned line;
    unsigned long bytes;
    const char* note;                         // on the screen before the phases; "" for none
    std::optional<dbf::NumberWidths> widths;  // of the tables written; none: nothing written
  };
  const Case cases[] = {
      {"the largest values the standard widths take", 99999, 9999999, "",
       dbf::NumberWidths::standard},
      {"a line above 99999", 100000, 0,
       "database: field LINE of KMBFD.DBF holds 100000, more than its standard width takes - "
       "numeric fields widened to 10 digits\n",
       dbf::NumberWidths::widened},
      {"a unit of 10000000 bytes", 1, 10000000,
       "database: field F_BYTES of KMBFD.DBF holds 10000000, more than its standard width "
       "takes - numeric fields widened to 10 digits\n",
       dbf::NumberWidths::widened},
      {"a size beyond ten digits", 1, 10000000000,
       "error: field F_BYTES of KMBFD.DBF would hold 10000000000, more than any database "
       "field takes - database not written\n",
       std::nullopt},
  };
  SourceFile* file = model_.find_or_add_file("/src/big.f");
  Item* big = unit("BIG", "SUBROUTINE", file, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The directory is emptied before each case, so a case that writes nothing cannot find files
    // left by the one before.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      std::filesystem::remove(entry.path());
    }
    big->body->line = c.line;
    big->body->byte_count = c.bytes;
    // write_database returns true exactly when some layout held every number.
    EXPECT_EQ(write("KMB"), c.widths.has_value());
    const std::string phases = c.widths ? "Phase 1 of 3\nPhase 2 of 3\nPhase 3 of 3\n" : "";
    EXPECT_EQ(host_.screen_.take(), std::string("writing database KMB\n") + c.note + phases);
    if (!c.widths) {
      EXPECT_FALSE(exists("KMBFS.DBF"));
      continue;
    }
    // Every table has the same layout (the type table has no number and so reads
    // as standard either way), and the values read back as written.
    struct Quiet : dbf::DbfMessageSink {
      void report(std::string_view) override {}
    } quiet;
    for (dbf::TableKind kind : dbf::kTableOpenOrder) {
      if (kind == dbf::TableKind::types) continue;
      dbf::NumberWidths widths{};
      ASSERT_NE(dbf::open_database_table(kind, "KMB", quiet, &widths), nullptr);
      EXPECT_EQ(widths, *c.widths);
    }
    auto definitions = dbf::open_database_table(dbf::TableKind::definitions, "KMB", quiet);
    // BIG is the only item, so its body is definition record 1, and LINE and F_BYTES must read
    // back as they were set.
    ASSERT_TRUE(definitions->read_record(1));
    std::int64_t value = 0;
    ASSERT_TRUE(definitions->get_number("LINE", &value));
    EXPECT_EQ(value, c.line);
    ASSERT_TRUE(definitions->get_number("F_BYTES", &value));
    EXPECT_EQ(value, static_cast<std::int64_t>(c.bytes));
  }
}

TEST_F(DatabaseWriterTest, ATextLongerThanItsFieldIsCutWithANote) {
  SourceFile* file = model_.find_or_add_file("/src/long.f");
  // A 260-character name exceeds the 250-character NAME field. The note is shown and the write
  // still succeeds with the cut text.
  unit(std::string(260, 'N'), "SUBROUTINE", file, 1);
  ASSERT_TRUE(write("KMB"));
  EXPECT_EQ(host_.screen_.take(),
            "writing database KMB\n"
            "database: field NAME of KMBFS.DBF gets a text of 260 characters, cut to 250\n"
            "Phase 1 of 3\nPhase 2 of 3\nPhase 3 of 3\n");
}

TEST_F(DatabaseWriterTest, AFailingWriteIsTheDiskFullFatalError) {
  SourceFile* file = model_.find_or_add_file("/src/many.f");
  Item* caller = unit("CALLER", "SUBROUTINE", file, 1);
  // One caller with 3000 distinct callees makes 3001 item records, more than the size limit below
  // lets the tables hold.
  for (int i = 0; i < 3000; ++i) model_.add_call("CALLEE" + std::to_string(i), caller);
  model_.build_item_index();
  host_.screen_.take();
  try {
    // Room for the empty tables and a few records, not for 3001 item records.
    trg::testing::FileSizeLimit limit(64 * 1024);
    write("KMB");
    ADD_FAILURE() << "the write did not stop";
  } catch (const RunUnwind& unwind) {
    // A failed append ends the write through engine.fatal.disk_full, which throws RunUnwind with
    // reason disk_full instead of returning false.
    EXPECT_EQ(unwind.reason, UnwindReason::disk_full);
  }
  // The fatal error is shown twice: as an error dialog and as a line on the screen.
  EXPECT_EQ(host_.dialogs_.errors,
            std::vector<std::string>{"Fatal Error: Disk full or disk writing error!"});
  const std::string screen = host_.screen_.take();
  EXPECT_NE(screen.find("\ndisk full or disk writing error - execution stopped\n"),
            std::string::npos)
      << screen;
}

}  // namespace
}  // namespace trg::database
