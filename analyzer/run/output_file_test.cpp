#include "analyzer/run/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analyzer/run/unwind.h"
#include "platform/file_system.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace trg {
namespace {

using trg::testing::read_file;
using trg::testing::TempDir;

class CountingHandler final : public WriteErrorHandler {
 public:
  [[noreturn]] void on_write_error(OutputFile&) override {
    ++write_errors;
    throw RunUnwind{UnwindReason::disk_full};
  }
  void on_open_failed(const std::string& name, int) override { failed.push_back("open " + name); }
  void on_replace_failed(const std::string& name, int) override {
    failed.push_back("replace " + name);
  }
  int write_errors = 0;
  std::vector<std::string> failed;
};

// The names in `dir`, so that a temporary file left behind shows.
std::vector<std::string> entries(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(OutputFile, WritesAndAppendsBytesUnchanged) {
  TempDir dir;
  CountingHandler handler;
  OutputFile file(handler);
  ASSERT_TRUE(file.open(dir / "a.lst", OutputFile::Mode::replace, 50000, nullptr));
  file.printf("%s %u\r\n", "x", 5u);
  file.write("y\n");
  file.close();
  ASSERT_TRUE(file.open(dir / "a.lst", OutputFile::Mode::append, 50000, nullptr));
  file.write("z");
  file.close();
  EXPECT_EQ(read_file(dir / "a.lst"), "x 5\r\ny\nz");
  EXPECT_EQ(handler.write_errors, 0);
  EXPECT_TRUE(handler.failed.empty());
}

// The case-insensitive lookup keeps directory listings; a file the run makes is
// seen at once, even when the directory's time does not show the change (the
// listing and the file in one clock tick, here its time set back).
TEST(OutputFile, ANewFileIsSeenByTheCaseInsensitiveLookupAtOnce) {
  trg::testing::TempDir dir;
  ASSERT_EQ(platform::resolve_case(dir / "NEW.LST"), dir / "NEW.LST");  // listed, not there
  const auto before = std::filesystem::last_write_time(dir.path());
  CountingHandler handler;
  OutputFile file(handler);
  ASSERT_TRUE(file.open(dir / "new.lst", OutputFile::Mode::replace, 100, nullptr));
  file.close();
  std::filesystem::last_write_time(dir.path(), before);
  EXPECT_EQ(platform::resolve_case(dir / "NEW.LST"), dir / "new.lst");
}

// Pieces and formatted texts share one buffer: they reach the file in the order
// written, across block boundaries, and a formatted text of any length whole.
TEST(OutputFile, PiecesAndLongFormattedTextsKeepTheirOrder) {
  TempDir dir;
  CountingHandler handler;
  OutputFile file(handler);
  ASSERT_TRUE(file.open(dir / "b.lst", OutputFile::Mode::replace, 16, nullptr));
  std::string expected;
  for (int i = 0; i < 50; ++i) {
    file.write("ab");
    file.printf("%d;", i);
    expected += "ab" + std::to_string(i) + ";";
  }
  const std::string long_text(3000, 'L');
  file.printf("[%s]", long_text.c_str());
  expected += "[" + long_text + "]";
  file.close();
  EXPECT_EQ(read_file(dir / "b.lst"), expected);
  EXPECT_EQ(handler.write_errors, 0);
}

TEST(OutputFile, OpenFailureIsReportedToCallerAndHandler) {
  CountingHandler handler;
  OutputFile file(handler);
  int error = 0;
  EXPECT_FALSE(file.open("/nonexistent-dir/x.lst", OutputFile::Mode::replace, 10, &error));
  EXPECT_NE(error, 0);
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(handler.failed, (std::vector<std::string>{"open /nonexistent-dir/x.lst"}));
}

// Until close() the old file is what every reader sees; a file given up (an
// unwind, a full disk) leaves it so, and no temporary file stays behind.
TEST(OutputFile, TheOldFileStaysUntilTheNewOneIsComplete) {
  TempDir dir;
  dir.write("t.lst", "old\n");
  CountingHandler handler;
  {
    OutputFile file(handler);
    ASSERT_TRUE(file.open(dir / "t.lst", OutputFile::Mode::replace, 0, nullptr));
    file.write("new, every piece written out at once\n");
    EXPECT_EQ(read_file(dir / "t.lst"), "old\n");
    EXPECT_EQ(entries(dir).size(), 2u);
  }  // destroyed unfinished, as an unwind leaves it
  EXPECT_EQ(read_file(dir / "t.lst"), "old\n");
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"t.lst"}));

  OutputFile full(handler);
  ASSERT_TRUE(full.open(dir / "t.lst", OutputFile::Mode::replace, 64, nullptr));
  {
    trg::testing::FileSizeLimit limit(100);
    EXPECT_THROW(full.write(std::string(200, 'x')), RunUnwind);
  }
  full.discard();
  EXPECT_EQ(handler.write_errors, 1);
  EXPECT_EQ(read_file(dir / "t.lst"), "old\n");
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"t.lst"}));
}

TEST(OutputFile, FullDiskUnwindsOnce) {
  CountingHandler handler;
  OutputFile file(handler);
  // A device is written directly: it cannot be replaced.
  ASSERT_TRUE(file.open("/dev/full", OutputFile::Mode::replace, 64, nullptr));
  EXPECT_THROW(file.write(std::string(100, 'x')), RunUnwind);
  EXPECT_EQ(handler.write_errors, 1);
}

// A target that turned into a directory while the file was written cannot be
// replaced: the handler hears of it, and the complete file is not left behind.
TEST(OutputFile, TargetThatCannotBeReplacedGoesToTheHandler) {
  TempDir dir;
  CountingHandler handler;
  OutputFile file(handler);
  ASSERT_TRUE(file.open(dir / "c.lst", OutputFile::Mode::replace, 100, nullptr));
  file.write("text\n");
  dir.make_dir("c.lst/inside");
  file.close();
  EXPECT_EQ(handler.failed, (std::vector<std::string>{"replace " + (dir / "c.lst")}));
  EXPECT_EQ(entries(dir), (std::vector<std::string>{"c.lst"}));
}

// The log after an unwind: what was written is kept, as far as it can be.
TEST(OutputFile, CloseQuietlyKeepsWhatWasWritten) {
  TempDir dir;
  CountingHandler handler;
  OutputFile file(handler);
  ASSERT_TRUE(file.open(dir / "TRG.LOG", OutputFile::Mode::replace, 4096, nullptr));
  file.write("why the run ended\n");
  file.close_quietly();
  EXPECT_EQ(read_file(dir / "TRG.LOG"), "why the run ended\n");
  EXPECT_TRUE(handler.failed.empty());
}

}  // namespace
}  // namespace trg
