/*
 * Tests the file information table by rendering it for small models and comparing the text, with
 * ASCII frame characters set so the heading can be spelled out. One test checks a full table with
 * an include and a redefinition, along with the with-include fields the writer stores. Another
 * checks the widened name column and the ratios of an empty file. The last checks that a model
 * holding only the pseudo file renders nothing.
 */
#include "analyzer/reports/file_information.h"

#include <gtest/gtest.h>

#include "tests/support/report_rendering.h"

namespace trg::reports {
namespace {

class FileInformationTest : public trg::testing::ReportTest {
 protected:
  // ASCII frames turn the heading into a plain +---+ box that kHeading can write out.
  FileInformationTest() { options.frame_chars = FrameChars::ascii(); }

  std::string render() { return render_with(write_file_information); }

  // Sets only the counted figures; flags, names and includes come from the builder calls.
  static void set(model::SourceFile* f, unsigned long size, unsigned long comment, unsigned lines,
                  unsigned loc, unsigned units) {
    f->size = size;
    f->comment_bytes = comment;
    f->lines = lines;
    f->loc = loc;
    f->unit_count = units;
  }

};

// The 78-column boxed heading is 31 blanks, the 16-character title, then 31 blanks.
const std::string kHeading =
    "\n+" + std::string(78, '-') + "+\n|" + std::string(31, ' ') + "FILE INFORMATION" +
    std::string(31, ' ') + "|\n+" + std::string(78, '-') + "+\n";

TEST_F(FileInformationTest, SourcesWithAnIncludeAndARedefinition) {
  model::SourceFile* a = build.source("/src/A.F");
  model::SourceFile* b = build.source("/src/B.F");
  model::SourceFile* c = build.model.find_or_add_file("/src/C.INC");
  // C.INC gets only the include flag, so it is listed as included and adds nothing to the source
  // figures.
  c->flags |= model::kFileInclude;
  // A count of 2 makes A.F's scanned figures 1000 + 2 * 100 bytes and 50 + 2 * 10 lines.
  a->note_included(c).count = 2;
  build.define(a, 5, "SUBROUTINE", "F");
  build.define(b, 7, "SUBROUTINE", "F");  // a redefinition, counted in B.F
  set(a, 1000, 250, 50, 30, 2);
  set(b, 400, 0, 20, 20, 1);
  set(c, 100, 20, 10, 8, 0);
  // Clearing the screen here leaves only the report's progress line for the check at the end.
  host.screen_.take();  // the redefinition warning
  EXPECT_EQ(render(),
            kHeading +
                "\nFILE      SIZE/ SCANNED         LINES/SCANNED         ITEMS         <PATH>   "
                "(CODE SIZE, CODE RATIO, LOC, LOC RATIO)"
                "\nA.F  :    1000/    1200 bytes,     50/     70 lines,   2 functions"
                " (* 1 files included, 2 inclusions *) </src/> (750, 75.00 %, 30, 60.00 %)"
                "\nB.F  :     400/     400 bytes,     20/     20 lines,   1 (+1) functions"
                " </src/> (400, 100.00 %, 20, 100.00 %)"
                "\nC.INC:     100/       0 bytes,     10/      0 lines,   0 functions"
                " (* included *) </src/> (80, 80.00 %, 8, 80.00 %)"
                "\n\nTOTAL:    1500/    1600 bytes,     80/     90 lines,   3 (+1) functions"
                " in 2 of 3 files\n\n"
                "source files:     2,     1400 bytes,      70 lines\n"
                "include files:    1,      100 bytes,      10 lines\n"
                "total number of functions defined: 4 (3+1)\n"
                "with 1 multiple definitions of 1 functions at 2 (1+1) places\n"
                "average number of included files for every source file: 0.50  [1 ... 1]\n"
                "program code: 1230 bytes, program comment: 270 bytes\n"
                "total average program code/filesize ratio 0.820\n"
                "average scanned program code/filesize ratio 0.875  [0.750 ... 1.000]\n"
                "total LOC: 58, average LOC ratio: 0.800\n"
                "see exact file values above: ... (code bytes, code/filesize ratio)\n"
                "\n");
  EXPECT_EQ(host.screen_.take(), "writing file information\n");
  // The writer stores these totals on A.F itself, not only in the printed text.
  EXPECT_EQ(a->size_with_includes, 1200u);
  EXPECT_EQ(a->lines_with_includes, 70u);
  EXPECT_EQ(a->include_occurrences, 2u);
}

TEST_F(FileInformationTest, LongNamesWidenTheColumnAndEmptyFilesCountAsOneByte) {
  model::SourceFile* f = build.source("/w/a_rather_long_name.f");
  set(f, 0, 0, 0, 0, 0);
  // The pseudo file is filtered out, so the total still reads 1 file.
  build.model.pseudo_file();  // never listed
  std::string text = render();
  // Width 20 pads FILE with 16 blanks, and the header adds 5 more before SIZE/.
  EXPECT_NE(text.find("\nFILE" + std::string(21, ' ') + "SIZE/"), std::string::npos) << text;
  // Zero size gives a code ratio of 100.00 % through the divisor of one, while zero lines give a
  // LOC ratio of 0.00 %.
  EXPECT_NE(text.find("\na_rather_long_name.f:       0/       0 bytes,      0/      0 lines,   0 "
                      "functions </w/> (0, 100.00 %, 0, 0.00 %)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\n\nTOTAL               :       0/       0 bytes,      0/      0 lines,   0 "
                      "functions in 0 of 1 files\n\n"),
            std::string::npos)
      << text;
  // With no include file, the average-included line is left out.
  EXPECT_EQ(text.find("average number of included files"), std::string::npos);
}

TEST_F(FileInformationTest, NothingListedWritesNothing) {
  build.model.pseudo_file();
  EXPECT_EQ(render(), "");
}

}  // namespace
}  // namespace trg::reports
