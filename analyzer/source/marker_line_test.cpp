/*
 * Checks which lines parse_marker_line accepts, with line, path and length, and which it refuses.
 * It also checks that two markers from append_marker_line read back in turn, the second parsed
 * from where the first one's length ends.
 */
#include "analyzer/source/marker_line.h"

#include <gtest/gtest.h>

#include <string>

namespace trg::source {
namespace {

TEST(MarkerLine, ParsesWhatTheReadersTakeOut) {
  struct Case {
    std::string text;
    std::uint32_t line;
    std::string path;
    std::size_t length;
  };
  // The lengths include the line end: "# 12 'a/b.f'" is 12 bytes, plus '\n' gives 13. "#
  // 4294967295 'x'" ends the text with no line end, so its length is just its 16 bytes.
  const Case cases[] = {
      {"# 12 'a/b.f'\nX", 12, "a/b.f", 13},
      {"      # 1 '/d/main.f'\r\nX", 1, "/d/main.f", 23},
      {"#\t7 \"it's.inc\" 1 3\n", 7, "it's.inc", 19},  // flags of a C preprocessor
      {"# 4294967295 'x'", 4294967295u, "x", 16},      // at the end of the text
      {"# 2 'x'\rY", 2, "x", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MarkerLine marker;
    ASSERT_TRUE(parse_marker_line(c.text, &marker));
    EXPECT_EQ(marker.line, c.line);
    EXPECT_EQ(marker.path, c.path);
    EXPECT_EQ(marker.length, c.length);
  }
}

TEST(MarkerLine, RefusesOtherLines) {
  // In order, these lack: a blank after '#', a numeric line, a quoted path, a closing quote, and a
  // clean end after the path; then an include, a number over 32 bits, text before '#', and a path.
  for (const char* text : {"#12 'x'\n", "# x 'y'\n", "# 12 x\n", "# 12 'x\n", "# 12 'x' y\n",
                           "#include 'x'\n", "# 4294967296 'x'\n", "C # 1 'x'\n", "# 3\n"}) {
    SCOPED_TRACE(text);
    MarkerLine marker;
    EXPECT_FALSE(parse_marker_line(text, &marker));
  }
}

TEST(MarkerLine, WrittenMarkersReadBack) {
  std::string out;
  append_marker_line(out, "      ", 5, "/d/a.inc");
  append_marker_line(out, "", 9, "/d/it's.inc");
  EXPECT_EQ(out, "      # 5 '/d/a.inc'\r\n# 9 \"/d/it's.inc\"\r\n");
  MarkerLine first, second;
  ASSERT_TRUE(parse_marker_line(out, &first));
  ASSERT_TRUE(parse_marker_line(std::string_view(out).substr(first.length), &second));
  EXPECT_EQ(second.path, "/d/it's.inc");
  EXPECT_EQ(second.line, 9u);
}

}  // namespace
}  // namespace trg::source
