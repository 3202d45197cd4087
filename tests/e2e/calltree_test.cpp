// The call tree and the statistics of TRG.LST from runs of trg on small fixture
// programs, against outputs written by hand from the layout rules.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/boxes.h"
#include "tests/support/run_program.h"

namespace trg {
namespace {

using namespace trg::testing;

// TRG_FIXTURES is a macro holding the fixture root; `name` is joined to it with a slash.
std::string fixture(const std::string& name) { return std::string(TRG_FIXTURES) + "/" + name; }

// Copies a fixture folder into a fresh directory and runs trg there.
struct FixtureRun {
  // Copies recursively into this run's own temporary directory, so trg writes TRG.LST there and
  // never into the fixture tree.
  explicit FixtureRun(const std::string& folder) {
    std::filesystem::copy(fixture(folder), dir.path(), std::filesystem::copy_options::recursive);
  }
  // Runs through /usr/bin/env so that the leading VAR=value argument sets the environment of the
  // trg process. The working directory is the copy.
  ProgramResult trg(std::vector<std::string> args) {
    return run_program("/usr/bin/env", with_epoch(std::move(args)), dir.path());
  }
  std::string listing() { return read_file(dir / "TRG.LST"); }

  static std::vector<std::string> with_epoch(std::vector<std::string> args) {
    // The variable must come before TRG_BINARY, because env takes the first argument that is not
    // an assignment as the program. The expected header shows a fixed "created" line, so the run
    // must not depend on the clock.
    args.insert(args.begin(), {"SOURCE_DATE_EPOCH=915148800", TRG_BINARY});
    return args;
  }

  // Members are initialized before the constructor body runs, so the directory exists when the
  // copy starts.
  TempDir dir;
};

// The call-tree section from the first root to the totals box.
std::string tree_section(const std::string& listing) {
  // The tree begins after the related-options line, which ends with "-d -F]" and a blank line.
  std::string marker = "-d -F]\n\n";
  std::size_t start = listing.find(marker);
  // Returns a text instead of failing, so EXPECT_EQ prints the whole listing's mismatch against
  // the expected tree.
  if (start == std::string::npos) return "(no call tree)";
  start += marker.size();
  // The totals box begins at the first "╔" after the tree. If there is none, the rest of the
  // listing is returned.
  std::size_t end = listing.find("╔", start);
  return listing.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Compares the whole listing, so any change in layout, spacing or statistics of this one-file
// example fails here.
TEST(CallTreeListing, TheLayoutExampleAsAWholeFile) {
  FixtureRun run("calltree/layout");
  ProgramResult result = run.trg({"-m", "A.FOR"});
  ASSERT_EQ(result.status, 0) << result.out;
  EXPECT_EQ(result.out,
            "TRG 1.0 - FORTRAN source code analyzer\n"
            "processing A.FOR\n"
            "\n1 source file with 236 bytes and 41 lines processed\n"
            "\nwriting output file TRG.LST\n"
            "writing function calltree hierarchy\n"
            "writing file information\n");
  // The frames come from the support helpers; this test spells out only each box's lines and the
  // `blanks` value passed to box_text for every line of that box.
  const Frame f = double_frame();
  auto boxed = [&](const std::vector<std::string>& lines, int blanks) {
    std::string s = box_top(f) + "\n";
    for (const std::string& l : lines) s += box_text(f, l, blanks) + "\n";
    return s + box_bottom(f) + "\n\n";
  };
  // The spacer line " │" separates B's subtree from its next sibling D. The maximum depth 2 is the
  // path MAIN→B→C, and 4 nodes with 3 connections are MAIN, B, C, D with the edges MAIN→B, B→C and
  // MAIN→D.
  std::string expected =
      boxed({"TRG 1.0 - FORTRAN source code analyzer"}, -1) +
      boxed({"output file : TRG.LST", "created     : 01/01/1999 00:00:00"}, 8) +
      boxed({"EXAMPLE: INTEGER FUNCTION TEST  (9999) <IDECPA> <TEST.FOR, 100>",
             "- INTEGER        : function return type", "- TEST           : function name",
             "- (9999)         : function cross reference number",
             "- <IDECPAL>      : function found as I=intrinsic, D=definition, E=entry,",
             "                   C=function call, P=prototype, A=assembler function,",
             "                   L=library function", "- <TEST.FOR, 100>: filename, line number"},
            3) +
      heading(f, "FUNCTION CALLTREE HIERARCHY") +
      "[related options: -m -a -f -CALL -COMMON -NOINTR -i -noundef -u -l -S -Q -D -d -F]\n\n"
      "PROGRAM MAIN  (1) <D> <A.FOR, 1>\n"
      " ├ SUBROUTINE B  (2) <DC> <A.FOR, 20>\n"
      " │  └ INTEGER FUNCTION C  (3) <DC> <A.FOR, 30>\n"
      " │\n"
      " └ SUBROUTINE D  (4) <DC> <A.FOR, 40>\n"
      "\n\n" +
      boxed({"TOTAL NUMBER OF FUNCTIONS REFERENCED :    4",
             "NUMBER OF FUNCTION DEFINITIONS       :    4",
             "DIRECTED CALL GRAPH WITH 4 NODES AND 3 CONNECTIONS",
             "MAXIMUM CALL PATH DEPTH              :    2"},
            15) +
      heading(f, "FILE INFORMATION", 1) +
      "\nFILE      SIZE/ SCANNED         LINES/SCANNED         ITEMS         <PATH>   "
      "(CODE SIZE, CODE RATIO, LOC, LOC RATIO)"
      "\nA.FOR:     236/     236 bytes,     41/     41 lines,   4 functions <> "
      "(207, 87.71 %, 12, 29.27 %)"
      "\n\nTOTAL:     236/     236 bytes,     41/     41 lines,   4 functions in 1 of 1 files\n\n"
      "source files:     1,      236 bytes,      41 lines\n"
      "include files:    0,        0 bytes,       0 lines\n"
      "total number of functions defined: 4\n"
      "program code: 207 bytes, program comment: 29 bytes\n"
      "total average program code/filesize ratio 0.877\n"
      "average scanned program code/filesize ratio 0.877  [0.877 ... 0.877]\n"
      "total LOC: 12, average LOC ratio: 0.293\n"
      "see exact file values above: ... (code bytes, code/filesize ratio)\n"
      "\n";
  // The statistics follow from 236 bytes: 207 code plus 29 comment bytes, 207/236 = 0.8771 shown
  // as 87.71 % and 0.877, and 12 LOC of 41 lines = 29.27 %.
  EXPECT_EQ(run.listing(), expected);
}

// -F switches the box and tree characters to ASCII ("+", "|"). -cmdline adds a section that lists
// each argument on its own line.
TEST(CallTreeListing, CommandLineRecordAndAsciiCharacters) {
  FixtureRun run("calltree/layout");
  ProgramResult result = run.trg({"-cmdline", "-F", "-m", "A.FOR"});
  ASSERT_EQ(result.status, 0) << result.out;
  const Frame f = ascii_frame();
  std::string listing = run.listing();
  // Checks the order of the sections: the last header box, then the command-line section, then the
  // call tree heading, with nothing in between.
  EXPECT_NE(listing.find(box_bottom(f) + "\n\n" + heading(f, "COMMAND LINE (option -cmdline)") +
                         "-cmdline\n-F\n-m\nA.FOR\n\n" + heading(f, "FUNCTION CALLTREE HIERARCHY")),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("PROGRAM MAIN  (1) <D> <A.FOR, 1>\n"
                         " + SUBROUTINE B  (2) <DC> <A.FOR, 20>\n"
                         " |  + INTEGER FUNCTION C  (3) <DC> <A.FOR, 30>\n"
                         " |\n"
                         " + SUBROUTINE D  (4) <DC> <A.FOR, 40>\n"),
            std::string::npos)
      << listing;
}

// Each case runs trg on a fresh copy of the options fixture, with main.f, subs.f and other.f after
// the options, and compares only the tree section.
TEST(CallTreeListing, OptionsShapeTheTree) {
  struct Case {
    std::vector<std::string> options;
    std::string tree;
  };
  // A's subtree where P first calls it: A gets number 2 and R number 3. R's call of itself is
  // shown as a recursive call instead of being expanded again.
  const std::string a_tree =
      " ├ SUBROUTINE A  (2) <DC> <subs.f, 1>\n"
      " │  └ SUBROUTINE R  (3) <DC> <subs.f, 7>\n"
      " │     └ SUBROUTINE R  ...recursive call of (3)\n"
      " │\n";
  // B is defined twice. Its call of A refers back to (2) rather than repeating A's subtree.
  const std::string b_tree =
      " ├ SUBROUTINE B  (4) <DC> <subs.f, 4> <2 * defined>\n"
      " │  └ SUBROUTINE A  ...relations shown at (2)\n"
      " │\n";
  // A later call of a function already shown: one line that points to its number.
  const std::string a_again = " ├ SUBROUTINE A  ...relations shown at (2)\n";
  const std::string p = "PROGRAM P  (1) <D> <main.f, 1>\n";
  // In these expectations, each function is shown as a root without -m, and only P is with -m. -l
  // drops the second of P's two consecutive calls of A, and -l1 also drops the later one. -d1
  // stops one level below P and shows R as its own root. -R lists callers under each function. -Sr
  // keeps only R's tree. -ir removes R entirely. -Qsubs.f keeps the roots from subs.f. -NOREL
  // expands every occurrence instead of referring back.
  const Case cases[] = {
      {{},
       "SUBROUTINE A  (1) <DC> <subs.f, 1>\n"
       " └ SUBROUTINE R  (2) <DC> <subs.f, 7>\n"
       "    └ SUBROUTINE R  ...recursive call of (2)\n\n"
       "SUBROUTINE B  (3) <DC> <subs.f, 4> <2 * defined>\n"
       " └ SUBROUTINE A  ...relations shown at (1)\n\n"
       "PROGRAM P  (4) <D> <main.f, 1>\n"
       " ├ SUBROUTINE A  ...relations shown at (1)\n"
       " ├ SUBROUTINE A  ...relations shown at (1)\n"
       " ├ SUBROUTINE B  ...relations shown at (3)\n"
       " ├ SUBROUTINE A  ...relations shown at (1)\n"
       " └ X  (5) <C> <?>\n\n\n"},
      {{"-m"}, p + a_tree + a_again + b_tree + a_again + " └ X  (5) <C> <?>\n\n\n"},
      {{"-m", "-l"}, p + a_tree + b_tree + a_again + " └ X  (5) <C> <?>\n\n\n"},
      {{"-m", "-l1"}, p + a_tree + b_tree + " └ X  (5) <C> <?>\n\n\n"},
      {{"-m", "-noundef"},
       p + a_tree + a_again + b_tree + a_again +
           "\nSUBROUTINE A  ...relations shown at (2)\n\n"
           "SUBROUTINE B  ...relations shown at (4)\n\n"
           "PROGRAM P  ...relations shown at (1)\n\n"
           "SUBROUTINE R  ...relations shown at (3)\n\n\n"},
      {{"-R"},
       "SUBROUTINE A  (1) <DC> <subs.f, 1>\n"
       " ├ SUBROUTINE B  (2) <DC> <subs.f, 4> <2 * defined>\n"
       " │  └ PROGRAM P  (3) <D> <main.f, 1>\n"
       " │\n"
       " └ PROGRAM P\n\n"
       "SUBROUTINE B  ...relations shown at (2)\n\n"
       "SUBROUTINE R  (4) <DC> <subs.f, 7>\n"
       " ├ SUBROUTINE A  ...relations shown at (1)\n"
       " └ SUBROUTINE R  ...recursive call of (4)\n\n"
       "X  (5) <C> <?>\n"
       " └ PROGRAM P\n\n\n"},
      {{"-m", "-d1"},
       p +
           " ├ SUBROUTINE A  (2) <DC> <subs.f, 1>\n"
           " ├ SUBROUTINE A  ...relations shown at (2)\n"
           " ├ SUBROUTINE B  (3) <DC> <subs.f, 4> <2 * defined>\n"
           " ├ SUBROUTINE A  ...relations shown at (2)\n"
           " └ X  (4) <C> <?>\n\n"
           "SUBROUTINE R  (5) <DC> <subs.f, 7>\n"
           " └ SUBROUTINE R  ...recursive call of (5)\n\n\n"},
      {{"-Sr"},
       "SUBROUTINE R  (1) <DC> <subs.f, 7>\n"
       " └ SUBROUTINE R  ...recursive call of (1)\n\n\n"},
      {{"-m", "-ir"},
       p +
           " ├ SUBROUTINE A  (2) <DC> <subs.f, 1>\n"
           " ├ SUBROUTINE A  ...relations shown at (2)\n"
           " ├ SUBROUTINE B  (3) <DC> <subs.f, 4> <2 * defined>\n"
           " │  └ SUBROUTINE A  ...relations shown at (2)\n"
           " │\n"
           " ├ SUBROUTINE A  ...relations shown at (2)\n"
           " └ X  (4) <C> <?>\n\n\n"},
      {{"-Qsubs.f"},
       "SUBROUTINE A  (1) <DC> <subs.f, 1>\n"
       " └ SUBROUTINE R  (2) <DC> <subs.f, 7>\n"
       "    └ SUBROUTINE R  ...recursive call of (2)\n\n"
       "SUBROUTINE B  (3) <DC> <subs.f, 4> <2 * defined>\n"
       " └ SUBROUTINE A  ...relations shown at (1)\n\n\n"},
      {{"-m", "-NOREL"},
       p + a_tree + a_tree +
           " ├ SUBROUTINE B  (4) <DC> <subs.f, 4> <2 * defined>\n"
           " │  └ SUBROUTINE A  (2) <DC> <subs.f, 1>\n"
           " │     └ SUBROUTINE R  (3) <DC> <subs.f, 7>\n"
           " │        └ SUBROUTINE R  ...recursive call of (3)\n"
           " │\n" +
           a_tree + " └ X  (5) <C> <?>\n\n\n"},
  };
  for (const Case& c : cases) {
    std::string label;
    // The options joined by blanks label the failing case. The case without options gets an empty
    // label.
    for (const std::string& o : c.options) label += o + " ";
    SCOPED_TRACE(label);
    // A fresh copy for each case, so no run reads the TRG.LST left by an earlier one.
    FixtureRun run("calltree/options");
    std::vector<std::string> args = c.options;
    for (const char* file : {"main.f", "subs.f", "other.f"}) args.push_back(file);
    ProgramResult result = run.trg(args);
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(tree_section(run.listing()), c.tree);
  }
}

// -u adds the list of undefined functions. The file statistics sum the three files: 91 + 29 + 126
// = 246 bytes and 7 + 2 + 9 = 18 lines.
TEST(CallTreeListing, TotalsAndTheListsOfMultiplyDefinedAndUndefinedFunctions) {
  FixtureRun run("calltree/options");
  ProgramResult result = run.trg({"-u", "main.f", "subs.f", "other.f"});
  ASSERT_EQ(result.status, 0) << result.out;
  // The warning names the file and line of the second definition and points to the first one.
  EXPECT_NE(result.out.find("processing main.f\nprocessing subs.f\nprocessing other.f\n"
                            "other.f(1): warning: function 'B' redefinition, first definition in "
                            "<subs.f, 4>\n"),
            std::string::npos)
      << result.out;
  const Frame f = double_frame();
  // Every line of the totals box uses blanks 15, as in the layout test.
  auto at15 = [&](const std::string& t) { return box_text(f, t, 15) + "\n"; };
  std::string listing = run.listing();
  // The five definitions are the four distinct functions plus B's second definition. This is why
  // the file statistics show "5 (4+1)", and X is the one undefined function among the five
  // referenced.
  EXPECT_NE(listing.find("\n\n" + box_top(f) + "\n" +
                         at15("TOTAL NUMBER OF FUNCTIONS REFERENCED :    5") +
                         at15("NUMBER OF FUNCTION DEFINITIONS       :    5") +
                         at15("NUMBER OF MULTIPLE DEFINED FUNCTIONS :    1 (at 2 places)") +
                         at15("NUMBER OF UNDEFINED FUNCTIONS        :    1") +
                         at15("DIRECTED CALL GRAPH WITH 5 NODES AND 6 CONNECTIONS") +
                         at15("MAXIMUM CALL PATH DEPTH              :    5") + box_bottom(f) +
                         "\n\n" + heading(f, "MULTIPLE DEFINED FUNCTIONS") +
                         "SUBROUTINE B (3) <DC> <2 * defined>\n    <subs.f, 4>\n    <other.f, 1>\n\n" +
                         heading(f, "UNDEFINED FUNCTIONS (option -u)") +
                         "X  (5) <C> ...first found in <main.f, 6>\n\n" +
                         heading(f, "FILE INFORMATION", 1)),
            std::string::npos)
      << listing;
  // Files in name order; other.f holds only the redefinition.
  EXPECT_NE(listing.find("\nmain.f :      91/      91 bytes,      7/      7 lines,   1 functions <> "
                         "(91, 100.00 %, 7, 100.00 %)"
                         "\nother.f:      29/      29 bytes,      2/      2 lines,   0 (+1) "
                         "functions <> (29, 100.00 %, 2, 100.00 %)"
                         "\nsubs.f :     126/     126 bytes,      9/      9 lines,   3 functions <> "
                         "(126, 100.00 %, 9, 100.00 %)"
                         "\n\nTOTAL  :     246/     246 bytes,     18/     18 lines,   4 (+1) "
                         "functions in 2 of 3 files\n\n"
                         "source files:     3,      246 bytes,      18 lines\n"
                         "include files:    0,        0 bytes,       0 lines\n"
                         "total number of functions defined: 5 (4+1)\n"
                         "with 1 multiple definitions of 1 functions at 2 (1+1) places\n"),
            std::string::npos)
      << listing;
}

}  // namespace
}  // namespace trg
