#include "analyzer/run/output_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "analyzer/run/unwind.h"
#include "platform/file_system.h"
#include "tests/support/temp_dir.h"

namespace trg {
namespace {

class CountingHandler final : public WriteErrorHandler {
 public:
  [[noreturn]] void on_write_error(OutputFile&) override {
    ++calls;
    throw RunUnwind{UnwindReason::disk_full};
  }
  int calls = 0;
};

TEST(OutputFile, WritesAndAppendsBytesUnchanged) {
  trg::testing::TempDir dir;
  CountingHandler handler;
  OutputFile file(handler);
  ASSERT_TRUE(file.open(dir / "a.lst", OutputFile::Mode::truncate, 50000, nullptr));
  file.printf("%s %u\r\n", "x", 5u);
  file.write("y\n");
  file.close();
  ASSERT_TRUE(file.open(dir / "a.lst", OutputFile::Mode::append, 50000, nullptr));
  file.write("z");
  file.close();
  EXPECT_EQ(trg::testing::read_file(dir / "a.lst"), "x 5\r\ny\nz");
  EXPECT_EQ(handler.calls, 0);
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
  ASSERT_TRUE(file.open(dir / "new.lst", OutputFile::Mode::truncate, 100, nullptr));
  file.close();
  std::filesystem::last_write_time(dir.path(), before);
  EXPECT_EQ(platform::resolve_case(dir / "NEW.LST"), dir / "new.lst");
}

// Pieces and formatted texts share one buffer: they reach the file in the order
// written, across block boundaries, and a formatted text of any length whole.
TEST(OutputFile, PiecesAndLongFormattedTextsKeepTheirOrder) {
  trg::testing::TempDir dir;
  CountingHandler handler;
  OutputFile file(handler);
  ASSERT_TRUE(file.open(dir / "b.lst", OutputFile::Mode::truncate, 16, nullptr));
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
  EXPECT_EQ(trg::testing::read_file(dir / "b.lst"), expected);
  EXPECT_EQ(handler.calls, 0);
}

TEST(OutputFile, OpenFailureReportsTheError) {
  CountingHandler handler;
  OutputFile file(handler);
  int error = 0;
  EXPECT_FALSE(file.open("/nonexistent-dir/x.lst", OutputFile::Mode::truncate, 10, &error));
  EXPECT_NE(error, 0);
  EXPECT_FALSE(file.is_open());
}

TEST(OutputFile, FullDiskUnwindsOnce) {
  CountingHandler handler;
  OutputFile file(handler);
  if (!file.open("/dev/full", OutputFile::Mode::truncate, 64, nullptr)) GTEST_SKIP();
  EXPECT_THROW(file.write(std::string(100, 'x')), RunUnwind);
  EXPECT_EQ(handler.calls, 1);
}

TEST(OutputFile, FailingWriterIsReportedAtClose) {
  CountingHandler handler;
  OutputFile file(handler);
  static char storage[8];
  std::FILE* stream = ::fmemopen(storage, sizeof storage, "w");
  ASSERT_NE(stream, nullptr);
  std::setvbuf(stream, nullptr, _IONBF, 0);
  file.adopt(stream, "memory");
  EXPECT_THROW(file.write("more than eight bytes"), RunUnwind);
  EXPECT_EQ(handler.calls, 1);
}

}  // namespace
}  // namespace trg
