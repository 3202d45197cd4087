// The database as a whole: the writer puts all eight files in place at its end
// and only under the exclusive lock, readers read under the shared one, -touch
// replaces the file table whole, and a write that fails leaves the old database.
// Another run's lock is stood in for by a lock of this process on its own open
// file (flock locks of two opens conflict like those of two processes); the fake
// clock makes the bounded wait pass at once.
#include "database/database_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analyzer/run/unwind.h"
#include "database/database_reader.h"
#include "database/database_table.h"
#include "database/database_writer.h"
#include "database/sample_model_for_test.h"
#include "platform/environment.h"
#include "platform/file_lock.h"
#include "tests/support/fake_host.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace trg::database {
namespace {

using dbf::DatabaseLock;
using platform::FileLock;
using trg::testing::read_file;

class DatabaseLockTest : public ::testing::Test {
 protected:
  DatabaseLockTest() { engine_.messages.bind_warning_mask(&no_warnings_); }

  // The sample model, written to `base` through the writer.
  bool write_sample(std::string_view base) {
    model::FixedPosition position;
    model::Model sample(engine_.messages, &position);
    testing::build_sample_model(sample, position);
    return write_database(sample, WriteRequest{base, options_, {}}, engine_);
  }
  ReadOutcome read(std::string_view base, bool touch = false) {
    model::Model model(engine_.messages);
    model.enter_pseudo_item();
    return read_database(model, ReadRequest{base, touch}, engine_);
  }
  // Every file of the directory with its content.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      if (entry.is_directory()) continue;
      contents[entry.path().filename().string()] = read_file(entry.path().string());
    }
    return contents;
  }
  // Another run's lock.
  void hold(const std::string& lock_file, FileLock::Kind kind) {
    platform::FileLock& lock = *held_.emplace_back(std::make_unique<FileLock>());
    ASSERT_EQ(lock.lock(lock_file, kind, 0, host_.clock_), FileLock::Result::locked);
  }
  std::string screen() { return host_.screen_.take(); }

  trg::testing::TempDir dir_;
  trg::testing::ScopedWorkingDirectory cwd_{dir_.path()};
  platform::ScopedEnvironmentVariable epoch_{"SOURCE_DATE_EPOCH", "946598400"};
  trg::testing::FakeHost host_;
  Engine engine_{host_};
  unsigned no_warnings_ = 0;
  std::vector<std::string> options_{"GKMB"};
  std::vector<std::unique_ptr<FileLock>> held_;
};

TEST(DatabaseLockNames, LockFileAndWaitBound) {
  // The lock file follows the rule of the other files, with the base's cut.
  EXPECT_EQ(dbf::lock_file_name(""), "KMBFX.LCK");
  EXPECT_EQ(dbf::lock_file_name("db/PROJECT_ALPHA"), "db/PROJECFX.LCK");
  EXPECT_EQ(dbf::locked_message(""), "database KMB is locked by another run\n");

  struct Case {
    const char* value;  // nullptr: unset
    unsigned ms;
  };
  const Case cases[] = {{nullptr, 10000}, {"0", 0},      {"3", 3000},   {"", 10000},
                        {"x3", 10000},    {"3s", 10000}, {"-1", 10000}, {"99999999999", 86400000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    std::optional<platform::ScopedEnvironmentVariable> set;
    if (c.value != nullptr) {
      set.emplace("TRG_LOCK_WAIT", c.value);
    } else if (platform::get_environment("TRG_LOCK_WAIT")) {
      GTEST_SKIP() << "TRG_LOCK_WAIT is set for the whole test";
    }
    EXPECT_EQ(dbf::lock_wait_ms(), c.ms);
  }
}

// A second writer, or a reader at work, keeps the writer out: after the bounded
// wait it says so, writes nothing and leaves the database as it was.
TEST_F(DatabaseLockTest, AWriterWaitsForTheLockAndGivesUp) {
  ASSERT_TRUE(write_sample("KMB"));
  screen();
  const auto before = files();
  for (FileLock::Kind kind : {FileLock::Kind::exclusive, FileLock::Kind::shared}) {
    SCOPED_TRACE(kind == FileLock::Kind::shared ? "reader" : "writer");
    hold("KMBFX.LCK", kind);
    const std::uint64_t start = host_.clock_.now_ms;
    EXPECT_FALSE(write_sample("KMB"));
    EXPECT_EQ(screen(), "writing database KMB\ndatabase KMB is locked by another run\n");
    EXPECT_GE(host_.clock_.now_ms - start, 10000u);  // the default bound was waited
    EXPECT_EQ(files(), before);
    held_.clear();
  }
  EXPECT_TRUE(write_sample("KMB"));
}

// Readers share the lock with each other, never with a writer.
TEST_F(DatabaseLockTest, ReadersShareTheLockAndWaitForAWriter) {
  ASSERT_TRUE(write_sample("KMB"));
  screen();
  hold("KMBFX.LCK", FileLock::Kind::shared);
  EXPECT_EQ(read("KMB"), ReadOutcome::read);
  // -touch writes: it needs the lock alone.
  EXPECT_EQ(read("KMB", true), ReadOutcome::locked);
  held_.clear();
  screen();

  hold("KMBFX.LCK", FileLock::Kind::exclusive);
  EXPECT_EQ(read("KMB"), ReadOutcome::locked);
  EXPECT_EQ(screen(), "reading database KMB\ndatabase KMB is locked by another run\n");
}

// Where no lock file can be made (a read-only directory; here its name is taken
// by a directory), readers read without it.
TEST_F(DatabaseLockTest, ADatabaseWithoutLockFileIsReadUnlocked) {
  ASSERT_TRUE(write_sample("KMB"));
  std::filesystem::remove(dir_ / "KMBFX.LCK");
  dir_.make_dir("KMBFX.LCK");
  EXPECT_EQ(read("KMB"), ReadOutcome::read);
}

// A write that fails half way (a full disk) or is interrupted (an abort from the
// pump) leaves every file of the old database as it was, and nothing else.
TEST_F(DatabaseLockTest, AWriteThatDoesNotEndLeavesTheOldDatabase) {
  ASSERT_TRUE(write_sample("KMB"));
  const auto before = files();
  model::FixedPosition position;
  model::Model big(engine_.messages, &position);
  testing::build_sample_model(big, position);
  model::Item* caller = big.find_item("MAIN");
  ASSERT_NE(caller, nullptr);
  for (int i = 0; i < 3000; ++i) big.add_call("CALLEE" + std::to_string(i), caller);
  big.build_item_index();
  try {
    trg::testing::FileSizeLimit limit(64 * 1024);
    write_database(big, WriteRequest{"KMB", {}, {}}, engine_);
    ADD_FAILURE() << "the write did not stop";
  } catch (const RunUnwind& unwind) {
    EXPECT_EQ(unwind.reason, UnwindReason::disk_full);
  }
  EXPECT_EQ(files(), before);

  // An abort at the first pump of the write.
  host_.clock_.step_ms = 1000;
  host_.events_.on_dispatch = [this] {
    host_.requests().abort = true;
    return true;
  };
  EXPECT_THROW(write_database(big, WriteRequest{"KMB", {}, {}}, engine_), RunUnwind);
  EXPECT_EQ(files(), before);
}

// -touch writes the touched file table to a copy that replaces the table when
// the read ends: a reader that has the old table open keeps reading it whole.
TEST_F(DatabaseLockTest, TouchReplacesTheFileTableWhole) {
  const std::string source = dir_.write("src/a.f", "      END\n");
  {
    model::Model model(engine_.messages);
    model::SourceFile* file = model.find_or_add_file(source);
    file->size = 1;  // not what the disk says: the file is out of date
    file->flags = model::kFileSource;
    ASSERT_TRUE(write_database(model, WriteRequest{"KMB", {}, {}}, engine_));
  }
  auto old_table = dbf::DbfTable::open("KMBFF.DBF");
  ASSERT_NE(old_table, nullptr);
  screen();
  ASSERT_EQ(read("KMB", true), ReadOutcome::read);
  EXPECT_NE(screen().find("file " + source + " not up-to-date, information touched!\n"),
            std::string::npos);

  std::int64_t size = 0;
  ASSERT_TRUE(old_table->read_record(1));
  ASSERT_TRUE(old_table->get_number("SIZE", &size));
  EXPECT_EQ(size, 1);
  auto new_table = dbf::DbfTable::open("KMBFF.DBF");
  ASSERT_NE(new_table, nullptr);
  ASSERT_TRUE(new_table->read_record(1));
  ASSERT_TRUE(new_table->get_number("SIZE", &size));
  EXPECT_EQ(size, 10);
  const auto names = files();
  EXPECT_TRUE(std::none_of(names.begin(), names.end(),
                           [](const auto& file) { return file.first.front() == '.'; }));
}

}  // namespace
}  // namespace trg::database
