/*
 * Tests the box drawing by rendering through a real OutputFile into a temporary file and comparing
 * the exact bytes read back. A write error throws RunUnwind, so a failed write ends the test
 * instead of passing silently. The cases cover ASCII and double-line frames, centring with even
 * and odd remainders, multi-line text, a fixed column and cutting at column 80.
 */
#include "analyzer/run/box.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "analyzer/run/unwind.h"
#include "tests/support/temp_dir.h"

namespace trg {
namespace {

// Throwing here stops the drawing at the first failed write.
class ThrowOnError final : public WriteErrorHandler {
 public:
  [[noreturn]] void on_write_error(OutputFile&) override {
    throw RunUnwind{UnwindReason::disk_full};
  }
};

// Renders into a file and returns its text.
class BoxTest : public ::testing::Test {
 protected:
  // Opens in replace mode with a 1024-byte buffer. The file is closed before it is read back, so
  // everything written is in place.
  std::string render(const std::function<void(OutputFile&)>& draw) {
    OutputFile file(handler_);
    std::string name = dir_ / "box.txt";
    EXPECT_TRUE(file.open(name, OutputFile::Mode::replace, 1024, nullptr));
    draw(file);
    file.close();
    return trg::testing::read_file(name);
  }
  ThrowOnError handler_;
  trg::testing::TempDir dir_;
};

// Needed for the double-line glyphs: std::string(n, c) repeats a single byte only, and these
// glyphs take several bytes.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Each expected line has two corners plus 78 horizontals, and the line ends given before and after
// it.
TEST_F(BoxTest, LinesAreEightyColumnsWithCorners) {
  const FrameChars ascii = FrameChars::ascii();
  EXPECT_EQ(render([&](OutputFile& f) { draw_box_line(f, ascii, true, 1, 2); }),
            "\n+" + std::string(78, '-') + "+\n\n");
  const FrameChars semi = FrameChars::double_lines();
  EXPECT_EQ(render([&](OutputFile& f) { draw_box_line(f, semi, false, 0, 1); }),
            "╚" + repeat("═", 78) + "╝\n");
}

TEST_F(BoxTest, TextCentredByItsOwnLength) {
  const FrameChars ascii = FrameChars::ascii();
  // (78 - 4) / 2 = 37 blanks before, 37 after.
  EXPECT_EQ(render([&](OutputFile& f) { draw_box_text(f, ascii, "ABCD", kBoxCentred, true); }),
            "|" + std::string(37, ' ') + "ABCD" + std::string(37, ' ') + "|\n");
  // Odd remainder: (78 - 5) / 2 = 36 before, 37 after.
  EXPECT_EQ(render([&](OutputFile& f) { draw_box_text(f, ascii, "ABCDE", kBoxCentred, false); }),
            "|" + std::string(36, ' ') + "ABCDE" + std::string(37, ' ') + "|");
}

// "AB" gets (78 - 2) / 2 = 38 blanks on each side, and "CDEF" gets 37. There is no line end after
// the last line because the trailing flag is false.
TEST_F(BoxTest, MultiLineTextGivesOneBoxLinePerLine) {
  const FrameChars ascii = FrameChars::ascii();
  std::string expected = "|" + std::string(38, ' ') + "AB" + std::string(38, ' ') + "|\n" + "|" +
                         std::string(37, ' ') + "CDEF" + std::string(37, ' ') + "|";
  EXPECT_EQ(render([&](OutputFile& f) { draw_box_text(f, ascii, "AB\nCDEF", kBoxCentred, false); }),
            expected);
}

// 8 blanks plus the 15 characters leave 55 blanks. For 100 characters, 3 blanks leave room for 75
// characters. When centred, the negative lead is clamped to 0, so 78 characters fill the box.
TEST_F(BoxTest, TextAfterBlanksAndCutAtColumnEighty) {
  const FrameChars ascii = FrameChars::ascii();
  EXPECT_EQ(render([&](OutputFile& f) { draw_box_text(f, ascii, "output file : X", 8, true); }),
            "|        output file : X" + std::string(78 - 8 - 15, ' ') + "|\n");
  std::string long_text(100, 'x');
  EXPECT_EQ(render([&](OutputFile& f) { draw_box_text(f, ascii, long_text, 3, false); }),
            "|   " + std::string(75, 'x') + "|");
  EXPECT_EQ(render([&](OutputFile& f) { draw_box_text(f, ascii, long_text, kBoxCentred, false); }),
            "|" + std::string(78, 'x') + "|");
}

// (78 - 16) / 2 = 31 blanks on each side. Multi-byte glyphs still count as one column each.
TEST_F(BoxTest, UnicodeFrameCountsGlyphsAsColumns) {
  const FrameChars semi = FrameChars::double_lines();
  EXPECT_EQ(render([&](OutputFile& f) { draw_box_heading(f, semi, "FILE INFORMATION", 1, 2); }),
            "\n╔" + repeat("═", 78) + "╗\n║" + std::string(31, ' ') + "FILE INFORMATION" +
                std::string(31, ' ') + "║\n╚" + repeat("═", 78) + "╝\n\n");
}

}  // namespace
}  // namespace trg
