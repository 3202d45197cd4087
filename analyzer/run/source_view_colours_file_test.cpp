/*
 * Writes a font file that mixes good, bad and blank lines into a temporary directory and reads it
 * into default colours. It checks the fields that changed, the fields each error left alone, the
 * exact messages in file order, and the failure for a missing file.
 */
#include "analyzer/run/source_view_colours_file.h"

#include <gtest/gtest.h>

#include "analyzer/run/engine.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace trg {
namespace {

TEST(SourceViewColoursFile, ParsesColoursStylesAndReportsBadLines) {
  trg::testing::TempDir dir;
  trg::testing::FakeHost host;
  Engine engine(host);
  std::string path = dir.write("font.txt",
                               "# colours\n"
                               "color_comment=#112233\n"
                               "color_keyword = #aabbcc  \n"
                               "color_string=112233\n"
                               "color_number=#12345G\n"
                               "style_keyword=bu\n"
                               "style_comment=BISUB\n"
                               "Color_comment=#000000\n"
                               "no equals here\n"
                               "\n");
  SourceViewColours colours;
  ASSERT_TRUE(read_source_view_colours(path, colours, engine.messages));
  EXPECT_EQ(colours.comment.text, "0x332211");
  EXPECT_EQ(colours.comment.value, 0x332211u);
  // Spaces around '=' and at the end are trimmed, and lower-case hex comes out upper-case:
  // "#aabbcc" becomes "0xCCBBAA".
  EXPECT_EQ(colours.keyword.text, "0xCCBBAA");
  EXPECT_EQ(colours.string.text, "0xFF0000");  // unchanged after the error
  EXPECT_EQ(colours.style_keyword, "BU");
  // Still the default "I", because "BISUB" has five letters.
  EXPECT_EQ(colours.style_comment, "I");
  EXPECT_EQ(colours.style_separator, "B");
  EXPECT_EQ(colours.background.value, 0xFFFFFFu);
  EXPECT_EQ(host.screen_.take(),
            "error option -font@... : color value '112233'\n"
            "error option -font@... : color value '#12345G'\n"
            "error option -font@... : style value 'BISUB'\n"
            "error option -font@... : unknown font descriptor 'Color_comment'\n"
            "error option -font@... : missing '=' in 'no equals here'\n");
  // Only an unreadable file returns false. The file above had bad lines and still gave true.
  EXPECT_FALSE(read_source_view_colours(dir / "none", colours, engine.messages));
  EXPECT_EQ(host.screen_.take(), "error option '-font@': can't open file " + (dir / "none") + "\n");
}

}  // namespace
}  // namespace trg
