/*
 * Tests the call tree section. Each test builds a small model with ModelBuilder, sets options,
 * renders through CallTree into a file, and compares the text or the screen messages with the
 * expected output. tree() strips the heading box and the related-options line. restart() clears
 * the cross reference numbers and the report state, so that one test can render twice. The cases
 * cover the layout and tree characters, root order, recursion, the -l and -l1 filters on short and
 * long lists, -NOREL totals, -noundef, -R, both nesting limits, the ignore list, stop requests,
 * progress lines, start and search names, dumped files, and multiply defined and undefined items.
 */
#include "analyzer/reports/call_tree.h"

#include <gtest/gtest.h>

#include <string>

#include "analyzer/reports/totals.h"
#include "tests/support/report_rendering.h"

namespace trg::reports {
namespace {

using model::Item;
using trg::testing::ModelBuilder;

// Options are set per test; the output is rendered into a file and read back.
class CallTreeTest : public trg::testing::ReportTest {
 protected:
  // ASCII characters keep the expected strings plain: "+" for every branch and "|" for bars.
  CallTreeTest() { options.frame_chars = options.tree_chars = FrameChars::ascii(); }

  // The call-tree section without its heading box and related-options line.
  std::string tree() {
    std::string text = render(false);
    // The related-options line ends with this, and the tree follows it.
    std::string marker = "-d -F]\n\n";
    std::size_t at = text.find(marker);
    // Without the marker, the whole text comes back unchanged.
    return at == std::string::npos ? text : text.substr(at + marker.size());
  }

  std::string render(bool with_totals) {
    // The index is rebuilt before each rendering because CallTree reads its order.
    build.model.build_item_index();
    return render_with([&](ReportContext& context) {
      CallTree(context).print_call_tree();
      if (with_totals) print_totals(context);
    });
  }

  // Forgets the numbers of a previous rendering.
  void restart() {
    // Numbers left over would make items look already shown, turning full entries into relation
    // notes and removing roots.
    for (Item& item : build.model.items()) item.body->xref_number = 0;
    state = ReportState{};
  }

  // PROGRAM MAIN calling B (which calls C) and then D, all in A.FOR.
  void layout_example() {
    model::SourceFile* a = build.source("/src/A.FOR");
    Item* main = build.define(a, 1, "PROGRAM", "MAIN");
    build.call(main, 2, "B");
    build.call(main, 3, "D");
    Item* b = build.define(a, 20, "SUBROUTINE", "B");
    build.call(b, 21, "C");
    build.define(a, 30, "INTEGER FUNCTION", "C");
    build.define(a, 40, "SUBROUTINE", "D");
  }

};

// The 27-character title, padded with 25 spaces on the left and 26 on the right, fills the 78
// columns between the box sides. The branches use single lines, and the box uses double lines.
TEST_F(CallTreeTest, LayoutOfTheExampleWithTreeCharacters) {
  layout_example();
  options.frame_chars = FrameChars::double_lines();
  options.tree_chars = FrameChars::single_lines();
  options.start_mode = true;
  std::string top = "╔";
  std::string bottom = "╚";
  for (int i = 0; i < 78; ++i) top += "═", bottom += "═";
  top += "╗";
  bottom += "╝";
  // Numbers follow drawing order: MAIN 1, B 2, C 3, D 4. The " │" line after C is the separator
  // that precedes D, because D follows B.
  EXPECT_EQ(render(false),
            "\n" + top + "\n║" + std::string(25, ' ') + "FUNCTION CALLTREE HIERARCHY" +
                std::string(26, ' ') + "║\n" + bottom +
                "\n\n"
                "[related options: -m -a -f -CALL -COMMON -NOINTR -i -noundef -u -l -S -Q -D -d "
                "-F]\n\n"
                "PROGRAM MAIN  (1) <D> <A.FOR, 1>\n"
                " ├ SUBROUTINE B  (2) <DC> <A.FOR, 20>\n"
                " │  └ INTEGER FUNCTION C  (3) <DC> <A.FOR, 30>\n"
                " │\n"
                " └ SUBROUTINE D  (4) <DC> <A.FOR, 40>\n"
                "\n\n");
  EXPECT_EQ(host.screen_.take(), "writing function calltree hierarchy\n");
}

// Without start mode, the roots are the defined, unnumbered items in index order. C is not a root,
// because B's tree numbered it first.
TEST_F(CallTreeTest, WithoutStartModeRootsFollowTheIndex) {
  layout_example();
  // B, C, D, MAIN by name: B's tree first; MAIN finds B already shown.
  EXPECT_EQ(tree(),
            "SUBROUTINE B  (1) <DC> <A.FOR, 20>\n"
            " + INTEGER FUNCTION C  (2) <DC> <A.FOR, 30>\n\n"
            "SUBROUTINE D  (3) <DC> <A.FOR, 40>\n\n"
            "PROGRAM MAIN  (4) <D> <A.FOR, 1>\n"
            " + SUBROUTINE B  ...relations shown at (1)\n"
            " + SUBROUTINE D\n\n"
            "\n");
}

// R is on the path when its own call is met, so that entry gets the recursion note instead of a
// subtree.
TEST_F(CallTreeTest, DirectRecursionShowsTheNoteWithItsOwnNumber) {
  model::SourceFile* a = build.source("/src/A.FOR");
  Item* r = build.define(a, 5, "SUBROUTINE", "R");
  build.call(r, 6, "R");
  EXPECT_EQ(tree(),
            "SUBROUTINE R  (1) <DC> <A.FOR, 5>\n"
            " + SUBROUTINE R  ...recursive call of (1)\n\n\n");
}

TEST_F(CallTreeTest, ConsecutiveAndRepeatedCallFilters) {
  model::SourceFile* m = build.source("/src/M.F");
  Item* main = build.define(m, 1, "PROGRAM", "MAIN");
  // Calls A, A, B, A. Under -l the first A is skipped because the next entry is also A; under -l1
  // the final A is a repeat.
  for (const char* callee : {"A", "A", "B", "A"}) build.call(main, 2, callee);
  build.define(m, 10, "SUBROUTINE", "A");
  build.define(m, 20, "SUBROUTINE", "B");
  options.start_mode = true;
  struct Case {
    const char* name;
    bool once, once_per_body;
    const char* expected;
  };
  const Case cases[] = {
      {"every call", false, false,
       "PROGRAM MAIN  (1) <D> <M.F, 1>\n"
       " + SUBROUTINE A  (2) <DC> <M.F, 10>\n"
       " + SUBROUTINE A\n"
       " + SUBROUTINE B  (3) <DC> <M.F, 20>\n"
       " + SUBROUTINE A\n\n\n"},
      {"-l draws the last of consecutive calls", true, false,
       "PROGRAM MAIN  (1) <D> <M.F, 1>\n"
       " + SUBROUTINE A  (2) <DC> <M.F, 10>\n"
       " + SUBROUTINE B  (3) <DC> <M.F, 20>\n"
       " + SUBROUTINE A\n\n\n"},
      {"-l1 draws each item once", false, true,
       "PROGRAM MAIN  (1) <D> <M.F, 1>\n"
       " + SUBROUTINE A  (2) <DC> <M.F, 10>\n"
       " + SUBROUTINE B  (3) <DC> <M.F, 20>\n\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options.once = c.once;
    options.once_per_body = c.once_per_body;
    // Without restart, MAIN would keep its number and be drawn only as a relations note.
    restart();
    EXPECT_EQ(tree(), c.expected);
  }
}

TEST_F(CallTreeTest, RepeatedCallsAreFoundInLongListsToo) {
  // Forty callees and the first one again: beyond the lists searched entry by entry.
  model::SourceFile* m = build.source("/src/M.F");
  Item* main = build.define(m, 1, "PROGRAM", "MAIN");
  std::string every = "PROGRAM MAIN  (1) <D> <M.F, 1>\n";
  for (int k = 1; k <= 40; ++k) {
    const std::string name = "S" + std::to_string(k);
    build.call(main, 2, name);
    build.define(m, 100 + k, "SUBROUTINE", name);
    every += " + SUBROUTINE " + name + "  (" + std::to_string(k + 1) + ") <DC> <M.F, " +
             std::to_string(100 + k) + ">\n";
  }
  // S1 again as the 41st entry: more than 32 entries, so the repeat is found through the set.
  build.call(main, 3, "S1");
  options.start_mode = true;
  options.once_per_body = true;
  EXPECT_EQ(tree(), every + "\n\n");
  options.once_per_body = false;
  restart();
  EXPECT_EQ(tree(), every + " + SUBROUTINE S1\n\n\n");
}

TEST_F(CallTreeTest, AFileNameIsShownUpToANulByte) {
  // A marker line can name such a file; the listing shows the name as C does.
  model::SourceFile* odd = build.source(std::string("/src/x.f\0z.f", 12));
  build.define(odd, 5, "SUBROUTINE", "R");
  EXPECT_EQ(tree(), "SUBROUTINE R  (1) <D> <x.f, 5>\n\n\n");
}

TEST_F(CallTreeTest, NoRelPrintsSubtreesAgainAndTheTotalsShowBothCounts) {
  model::SourceFile* a = build.source("/src/A.FOR");
  Item* main = build.define(a, 1, "PROGRAM", "MAIN");
  // S is called twice. With relation notes off, the second call draws S's whole subtree again,
  // reusing numbers 2 and 3.
  build.call(main, 2, "S");
  build.call(main, 3, "S");
  Item* s = build.define(a, 10, "SUBROUTINE", "S");
  build.call(s, 11, "T");
  build.define(a, 20, "SUBROUTINE", "T");
  options.start_mode = true;
  options.no_relation_notes = true;
  std::string text = render(true);
  EXPECT_NE(text.find("PROGRAM MAIN  (1) <D> <A.FOR, 1>\n"
                      " + SUBROUTINE S  (2) <DC> <A.FOR, 10>\n"
                      " |  + SUBROUTINE T  (3) <DC> <A.FOR, 20>\n"
                      " |\n"
                      " + SUBROUTINE S  (2) <DC> <A.FOR, 10>\n"
                      "    + SUBROUTINE T  (3) <DC> <A.FOR, 20>\n\n"),
            std::string::npos)
      << text;
  // Five full lines for three bodies.
  std::string box_line = "+" + std::string(78, '-') + "+\n";
  // One box line: a bar, 15 spaces, the text, padding to 78 columns, and a closing bar.
  auto at15 = [](const std::string& t) {
    return "|" + std::string(15, ' ') + t + std::string(78 - 15 - t.size(), ' ') + "|\n";
  };
  EXPECT_NE(text.find(box_line + at15("TOTAL NUMBER OF FUNCTIONS REFERENCED :    3 (5)") +
                      at15("NUMBER OF FUNCTION DEFINITIONS       :    3") +
                      at15("DIRECTED CALL GRAPH WITH 3 NODES AND 2 CONNECTIONS") +
                      at15("MAXIMUM CALL PATH DEPTH              :    2") + box_line + "\n"),
            std::string::npos)
      << text;
}

TEST_F(CallTreeTest, NoUndefKeepsATeeWhenOnlyUndefinedEntriesFollow) {
  model::SourceFile* m = build.source("/src/M.F");
  Item* main = build.define(m, 1, "PROGRAM", "MAIN");
  // X is called but never defined. -noundef skips X, yet X keeps A's branch a tee, because
  // later_defined_or_called counts called items.
  build.call(main, 2, "A");
  build.call(main, 3, "X");
  build.define(m, 10, "SUBROUTINE", "A");
  options.tree_chars = FrameChars::single_lines();
  options.start_mode = true;
  options.noundef = true;
  // With -noundef every defined item is a root again, even when already shown.
  EXPECT_EQ(tree(),
            "PROGRAM MAIN  (1) <D> <M.F, 1>\n"
            " ├ SUBROUTINE A  (2) <DC> <M.F, 10>\n\n"
            "SUBROUTINE A  ...relations shown at (2)\n\n"
            "PROGRAM MAIN  ...relations shown at (1)\n\n\n");
}

// Index order B, C, D, MAIN. B's callers give MAIN number 2. C's caller B already has a number and
// callers of its own, so it gets a relations note. D's caller MAIN has no callers, so it gets just
// its name.
TEST_F(CallTreeTest, CalledByHierarchyListsCallersBelowCalledItems) {
  layout_example();
  options.called_by = true;
  options.tree_chars = FrameChars::single_lines();
  std::string text = render(false);
  // The first rendering only checks the title; restart clears its numbers before the full
  // comparison.
  EXPECT_NE(text.find("FUNCTION CALLED-BY HIERARCHY (option -R)"), std::string::npos);
  restart();
  EXPECT_EQ(tree(),
            "SUBROUTINE B  (1) <DC> <A.FOR, 20>\n"
            " └ PROGRAM MAIN  (2) <D> <A.FOR, 1>\n\n"
            "INTEGER FUNCTION C  (3) <DC> <A.FOR, 30>\n"
            " └ SUBROUTINE B  ...relations shown at (1)\n\n"
            "SUBROUTINE D  (4) <DC> <A.FOR, 40>\n"
            " └ PROGRAM MAIN\n\n\n");
}

TEST_F(CallTreeTest, NestingLimitAndIgnoreList) {
  layout_example();
  options.start_mode = true;
  // Only depth 0 entries are drawn, so C is never drawn below B and becomes a root of its own.
  options.max_nesting = 0;  // -d1
  EXPECT_EQ(tree(),
            "PROGRAM MAIN  (1) <D> <A.FOR, 1>\n"
            " + SUBROUTINE B  (2) <DC> <A.FOR, 20>\n"
            " + SUBROUTINE D  (3) <DC> <A.FOR, 40>\n\n"
            "INTEGER FUNCTION C  (4) <DC> <A.FOR, 30>\n\n\n");

  restart();
  options.max_nesting = kDefaultMaxNesting;
  options.ignore_mode = true;
  // Ignoring C removes it both below B and from the roots.
  options.ignore_names.append("C");
  EXPECT_EQ(tree(),
            "PROGRAM MAIN  (1) <D> <A.FOR, 1>\n"
            " + SUBROUTINE B  (2) <DC> <A.FOR, 20>\n"
            " + SUBROUTINE D  (3) <DC> <A.FOR, 40>\n\n\n");
}

// The level table holds depths 0 to 9999. S1 (depth 0) to S10000 (depth 9999)
// form a chain; S9999 calls S10000 and then LAST, so the level of depth 9999 stays
// open below S10000. Depth d branches stand at column 1 + 3d.
TEST_F(CallTreeTest, TheNestingLimitIsMarkedWhereTheTreeIsCut) {
  model::SourceFile* a = build.source("/src/A.FOR");
  Item* caller = build.define(a, 1, "PROGRAM", "MAIN");
  // Each S(k) is defined after its call, so caller steps one level down the chain. S10001 lies
  // beyond the cut and becomes a root.
  for (unsigned k = 1; k <= 10001; ++k) {
    const std::string name = "S" + std::to_string(k);
    build.call(caller, k, name);
    // At k = 10000 the caller is S9999, so LAST follows S10000 in its list.
    if (k == 10000) build.call(caller, k, "LAST");
    caller = build.define(a, k + 1, "SUBROUTINE", name);
  }
  options.start_mode = true;
  const std::string text = render(false);
  // S10000 is drawn at depth 9999, whose branch stands at column 1 + 3 * 9999 = 29998.
  const std::string cut_entry =
      "\n" + std::string(29998, ' ') + "+ SUBROUTINE S10000  (10001) <DC> <A.FOR, 10001>";
  // Levels 0 to 9998 are closed and draw spaces. Level 9999 stays open because LAST follows, so it
  // draws a bar, then pads 2 spaces to column 29998 + 3 = 30001.
  const std::string note =
      "\n" + std::string(29998, ' ') + "|  " + "  ...nesting limit of 10000 levels reached";
  // LAST is called but undefined, so it shows the <C> status and an unknown location.
  const std::string next = "\n" + std::string(29998, ' ') + "+ LAST  (10002) <C> <?>\n\n";
  const std::string new_root = "SUBROUTINE S10001  (10003) <DC> <A.FOR, 10002>\n\n\n";
  // (A limit set with -d cuts silently: see NestingLimitAndIgnoreList.) The text
  // is compared from the cut entry on: a search for the whole of it would walk
  // every indented line.
  const std::size_t at = text.find("+ SUBROUTINE S10000  (10001)");
  ASSERT_NE(at, std::string::npos);
  // The entry's line starts 29999 bytes earlier: a newline followed by 29998 spaces.
  ASSERT_GE(at, std::size_t{29999});
  const std::string expected = cut_entry + note + next + new_root;
  EXPECT_EQ(text.substr(at - 29999, expected.size()), expected);
}

// MAIN calls A1 to A200; the pump dispatches at each root and every 64 entries.
TEST_F(CallTreeTest, AStopRequestedDuringTheTreeEndsItWithANote) {
  model::SourceFile* a = build.source("/src/A.FOR");
  Item* main = build.define(a, 1, "PROGRAM", "MAIN");
  for (unsigned k = 1; k <= 200; ++k) build.call(main, k + 1, "A" + std::to_string(k));
  build.define(a, 300, "SUBROUTINE", "OTHER");
  options.start_mode = true;
  // Each pump call dispatches: first at the root, then at the 64th entry, where the stop is
  // requested. A1 to A63 are drawn before the cut.
  host.clock_.step_ms = 1000;  // every pump call dispatches
  int dispatches = 0;
  host.events_.on_dispatch = [&] {
    if (++dispatches == 2) host.requests().stop = true;
    return true;
  };
  std::string expected = "PROGRAM MAIN  (1) <D> <A.FOR, 1>";
  for (unsigned k = 1; k <= 63; ++k) {
    expected += "\n + A" + std::to_string(k) + "  (" + std::to_string(k + 1) + ") <C> <?>";
  }
  expected += "\n   ...stopped on request\n\n\n";  // no further roots (OTHER)
  EXPECT_EQ(tree(), expected);

  // A stop that was standing when the section began was for the file pass.
  restart();
  host.events_.on_dispatch = nullptr;
  const std::string full = tree();
  EXPECT_EQ(full.find("stopped"), std::string::npos);
  EXPECT_NE(full.find("SUBROUTINE OTHER  (202)"), std::string::npos);
}

// A chain of 1000 routines indents to 3000 columns: about 1.5 MB of tree.
TEST_F(CallTreeTest, AGrowingTreeShowsItsSizeOnTheScreen) {
  model::SourceFile* a = build.source("/src/A.FOR");
  Item* caller = build.define(a, 1, "PROGRAM", "MAIN");
  for (unsigned k = 1; k <= 1000; ++k) {
    const std::string name = "S" + std::to_string(k);
    build.call(caller, k, name);
    caller = build.define(a, k + 1, "SUBROUTINE", name);
  }
  options.start_mode = true;
  build.model.build_item_index();
  // Clears earlier screen output, so only this rendering's messages are compared.
  host.screen_.take();
  render_with([&](ReportContext& context) {
    CallTree tree(context);
    // The 1.5 MB section crosses the 1 MB step exactly once.
    tree.set_progress_step(std::uint64_t{1} << 20);
    tree.print_call_tree();
  });
  EXPECT_EQ(host.screen_.take(),
            "writing function calltree hierarchy\ncalltree hierarchy: 1 MB written\n");
}

TEST_F(CallTreeTest, TopmostStartAndSearchedNames) {
  model::SourceFile* a = build.source("/src/A.FOR");
  Item* w = build.define(a, 1, "SUBROUTINE", "W");
  build.call(w, 2, "Z");
  Item* x = build.define(a, 10, "SUBROUTINE", "X");
  build.call(x, 11, "Y");
  Item* y = build.define(a, 20, "SUBROUTINE", "Y");
  build.call(y, 21, "Z");
  build.define(a, 30, "SUBROUTINE", "Z");
  options.start_mode = true;
  options.start_name = "+";
  // X is drawn as the start tree, which numbers Y and Z. W is then the only defined item without a
  // number, so it is the only other root.
  EXPECT_EQ(tree(),
            "SUBROUTINE X  (1) <D> <A.FOR, 10>\n"
            " + SUBROUTINE Y  (2) <DC> <A.FOR, 20>\n"
            "    + SUBROUTINE Z  (3) <DC> <A.FOR, 30>\n\n"
            "SUBROUTINE W  (4) <D> <A.FOR, 1>\n"
            " + SUBROUTINE Z\n\n\n");

  restart();
  options.start_mode = false;
  options.search_mode = true;
  options.search_names.append("Y");
  // With a search name and start mode off, only Y is drawn as a root.
  EXPECT_EQ(tree(),
            "SUBROUTINE Y  (1) <DC> <A.FOR, 20>\n"
            " + SUBROUTINE Z  (2) <DC> <A.FOR, 30>\n\n\n");
}

TEST_F(CallTreeTest, DumpedFilesGiveTheirUnitsInLineOrderAndNothingElse) {
  model::SourceFile* a = build.source("/src/A.FOR");
  model::SourceFile* b = build.source("/src/B.FOR");
  build.define(a, 1, "SUBROUTINE", "AA");
  build.define(b, 30, "SUBROUTINE", "BFIRST");
  Item* late = build.define(b, 50, "SUBROUTINE", "ALATE");
  build.call(late, 51, "AA");
  options.dump_mode = true;
  options.dump_files.append("b.for");
  EXPECT_EQ(tree(),
            "SUBROUTINE BFIRST  (1) <D> <B.FOR, 30>\n\n"
            "SUBROUTINE ALATE  (2) <D> <B.FOR, 50>\n"
            " + SUBROUTINE AA  (3) <DC> <A.FOR, 1>\n\n\n");
}

TEST_F(CallTreeTest, MultiplyDefinedAndUndefinedListsWithAliases) {
  // -DV=U comes with the options, before any source: U stays located in the
  // pseudo file, whose directory is shown as for a name that is not unique.
  build.model.add_equivalence("V", "U");
  build.model.pseudo_file()->flags |= model::kFileSameName;
  model::SourceFile* a = build.source("/src/A.FOR");
  model::SourceFile* b = build.source("/src/B.FOR");
  Item* main = build.define(a, 1, "PROGRAM", "MAIN");
  build.call(main, 2, "F");
  build.call(main, 3, "U");
  build.define(a, 10, "SUBROUTINE", "F");
  // F is defined in two files; the tree shows the first location with the definition count.
  build.define(b, 20, "SUBROUTINE", "F");
  options.start_mode = true;
  options.list_undefined = true;
  std::string text = render(true);
  EXPECT_NE(text.find("PROGRAM MAIN  (1) <D> <A.FOR, 1>\n"
                      " + SUBROUTINE F  (2) <DC> <A.FOR, 10> <2 * defined>\n"
                      " + U  (3) <C> <?>\n\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("MULTIPLE DEFINED FUNCTIONS"), std::string::npos);
  EXPECT_NE(text.find("SUBROUTINE F (2) <DC> <2 * defined>\n    <A.FOR, 10>\n    <B.FOR, 20>\n\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("UNDEFINED FUNCTIONS (option -u)"), std::string::npos);
  EXPECT_NE(text.find("U  (3) <C> ...first found in <user defined name, 0>\n  alias: V\n\n"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace trg::reports
