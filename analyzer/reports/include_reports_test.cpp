/*
 * Tests both include reports on one model built in the fixture: A.F with a nested include tree and
 * a repeated include, B.F with no includes, and I.INC flagged as both source and include. The
 * expected texts check the counted list, the tree drawn first with the tree characters in effect
 * and then with ASCII ones, and that nothing is written when no file is a source.
 */
#include "analyzer/reports/include_reports.h"

#include <gtest/gtest.h>

#include "tests/support/report_rendering.h"

namespace trg::reports {
namespace {

using model::SourceFile;

// /src/A.F includes a.inc (which includes b.inc and c.inc, and c.inc d.inc), then
// e.inc twice; /src/B.F includes nothing; /src/I.INC was scanned but is included
// elsewhere, so it is no source of the listings.
class IncludeReportsTest : public trg::testing::ReportTest {
 protected:
  IncludeReportsTest() {
    options.frame_chars = FrameChars::ascii();
    SourceFile* a_f = build.source("/src/A.F");
    build.source("/src/B.F");
    // I.INC keeps its source flag and gains the include flag, so both reports skip it.
    build.source("/src/I.INC")->flags |= model::kFileInclude;
    model::IncludeNode* a = enter(a_f, a_f->include_tree, "a.inc");
    enter(a_f, a, "b.inc");
    enter(a_f, enter(a_f, a, "c.inc"), "d.inc");
    enter(a_f, a_f->include_tree, "e.inc");
    // Entering e.inc twice gives two tree nodes but a single list entry with a count of 2.
    enter(a_f, a_f->include_tree, "e.inc");
  }

  // As the include copy enters a file: a node in the tree, a count in the list.
  model::IncludeNode* enter(SourceFile* top, model::IncludeNode* parent, const std::string& name) {
    // The same name always finds the same file, so repeated entries raise one count.
    SourceFile* file = build.model.find_or_add_file("/src/" + name);
    file->flags |= model::kFileInclude;
    // note_included returns the list entry, and each call to enter raises its count.
    ++top->note_included(file).count;
    return build.model.add_include_node(parent, file);
  }

  std::string render(void (*report)(ReportContext&)) { return render_with(report); }

  static std::string heading(const std::string& title) {
    std::string line = "+" + std::string(78, '-') + "+";
    // Integer division centres the title, so an odd leftover blank goes to the right side.
    std::size_t lead = (78 - title.size()) / 2;
    return "\n" + line + "\n|" + std::string(lead, ' ') + title +
           std::string(78 - lead - title.size(), ' ') + "|\n" + line + "\n\n";
  }

};

TEST_F(IncludeReportsTest, DependencyListWithCounts) {
  EXPECT_EQ(render(write_include_dependencies),
            heading("SOURCE FILE - INCLUDE FILE DEPENDENCY (option -M)") +
                "\n/src/A.F :\n"
                "        /src/a.inc\n"
                "        /src/b.inc\n"
                "        /src/c.inc\n"
                "        /src/d.inc\n"
                "        /src/e.inc (2 * included)\n"
                "\n/src/B.F :\n"
                "        no files included\n"
                "\n");
  EXPECT_EQ(host.screen_.take(), "writing source file - include file dependency (option -M)\n");
}

TEST_F(IncludeReportsTest, TreeDrawnAsTheCallTree) {
  const std::string title = heading("INCLUDE FILE HIERARCHY TREE (option -filetree)");
  // The │ line after d.inc is the connector drawn when the a.inc subtree closes while e.inc is
  // still to come.
  EXPECT_EQ(render(write_include_tree), title +
                                            "\n/src/A.F"
                                            "\n ├ /src/a.inc"
                                            "\n │  ├ /src/b.inc"
                                            "\n │  └ /src/c.inc"
                                            "\n │     └ /src/d.inc"
                                            "\n │"
                                            "\n ├ /src/e.inc"
                                            "\n └ /src/e.inc"
                                            "\n"
                                            "\n/src/B.F        no files included\n"
                                            "\n");
  EXPECT_EQ(host.screen_.take(), "writing include file hierarchy tree (option -filetree)\n");
  // Only the tree characters change, so the heading keeps its ASCII frame.
  options.tree_chars = FrameChars::ascii();
  const std::string ascii =
      "\n/src/A.F"
      "\n + /src/a.inc"
      "\n |  + /src/b.inc"
      "\n |  + /src/c.inc"
      "\n |     + /src/d.inc"
      "\n |\n";
  // Compares only the start of the A.F tree after the heading; ASCII uses + for both tee and
  // corner.
  EXPECT_EQ(render(write_include_tree).substr(title.size(), ascii.size()), ascii);
}

TEST_F(IncludeReportsTest, NothingWithoutASourceFile) {
  // Clearing the source flag on every file leaves no listed source, so neither report writes a
  // heading or a progress line.
  for (SourceFile* file : build.model.files()) file->flags &= ~model::kFileSource;
  EXPECT_EQ(render(write_include_dependencies), "");
  EXPECT_EQ(render(write_include_tree), "");
  EXPECT_EQ(host.screen_.take(), "");
}

}  // namespace
}  // namespace trg::reports
