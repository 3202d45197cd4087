// Include scanning as a user sees it: the messages, the positions of units and
// warnings in included text, the -M and -filetree listings and the intermediate
// file of -K. Fixture (tests/e2e/fixtures/include):
//   main.f    includes COMMON.INC (on disk common.inc, which includes
//             inc/nested.inc, a warning in its line 2), inc/twice.inc twice, and
//             has the assignment INCLUDE = 5; SUBROUTINE FIRST at line 8
//   other.f   includes self.inc (which includes itself) and the missing
//             nothere.inc; SUBROUTINE AFTER at line 5
//   util.f90  includes twice.inc, found through -Iinc
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/boxes.h"
#include "tests/support/run_program.h"

namespace trg {
namespace {

using namespace trg::testing;

// Each test gets a fresh recursive copy of the include fixture, so the inc/ subdirectory comes
// along. here_ is the canonical form of that directory, because files found under inc/ appear in
// messages and listings by their absolute path, while files named relative to the sources appear
// as written.
class IncludeTest : public ::testing::Test {
 protected:
  IncludeTest() {
    std::filesystem::copy(TRG_FIXTURES "/include", dir_.path(),
                          std::filesystem::copy_options::recursive);
    here_ = std::filesystem::canonical(dir_.path()).string();
  }

  // args is taken by value, so putting env, the SOURCE_DATE_EPOCH setting and the binary in front
  // leaves the caller's vector unchanged. The variable is set for the child process only.
  ProgramResult trg(std::vector<std::string> args) {
    args.insert(args.begin(), {"SOURCE_DATE_EPOCH=915148800", TRG_BINARY});
    return run_program("/usr/bin/env", args, dir_.path());
  }
  // The file is read again on every call, so after a second run in the same test it shows that
  // run's listing.
  std::string listing() { return read_file(dir_ / "TRG.LST"); }

  // The text of the listing from the end of `title`'s heading to the next box.
  std::string section(const std::string& title) {
    std::string text = listing();
    std::string head = heading(double_frame(), title);
    std::size_t start = text.find(head);
    // A missing heading yields a readable marker rather than npos arithmetic, so a failed
    // EXPECT_EQ names the section that is absent.
    if (start == std::string::npos) return "(no " + title + ")";
    start += head.size();
    // The section ends at the next top-left double-frame corner. With no later box, the length
    // overflows and substr takes the rest of the listing.
    return text.substr(start, text.find("╔", start) - start);
  }

  // The listing line that holds `text`.
  std::string line_with(const std::string& text) {
    std::string all = listing();
    std::size_t at = all.find(text);
    if (at == std::string::npos) return "(no line with " + text + ")";
    // With no newline before the match, npos + 1 wraps to 0, so a match on the first line still
    // yields that whole line.
    std::size_t start = all.rfind('\n', at) + 1;
    return all.substr(start, all.find('\n', at) - start);
  }

  TempDir dir_;
  std::string here_;
};

const std::string kBanner = "TRG 1.0 - FORTRAN source code analyzer\n";

TEST_F(IncludeTest, MessagesPositionsAndListings) {
  ProgramResult result = trg({"-I", "-Iinc", "-M", "-filetree", "main.f", "other.f", "util.f90"});
  ASSERT_EQ(result.status, 0) << result.out;
  const std::string screen =
      kBanner + "processing main.f\n" + here_ +
      "/inc/nested.inc(2): warning: characters beyond column 72\n"
      "processing other.f\n"
      "self.inc(2): warning: recursive call of include file self.inc\n"
      "other.f(3): error: can't find include file nothere.inc (at or near line 3)\n"
      "processing util.f90\n\n";
  // Only the first screen.size() characters are compared, so the suite line and anything after it
  // are not checked here.
  EXPECT_EQ(result.out.substr(0, screen.size()), screen);

  // Units after an INCLUDE line keep the numbers of their own file's lines.
  EXPECT_TRUE(line_with("SUBROUTINE FIRST  (").ends_with("<DC> <main.f, 8>"));
  EXPECT_TRUE(line_with("SUBROUTINE AFTER  (").ends_with("<D> <other.f, 5>"));
  // The PROGRAM line is checked too, so units before the first INCLUDE keep their own positions as
  // well.
  EXPECT_TRUE(line_with("PROGRAM MAIN  (").ends_with("<D> <main.f, 1>"));

  const std::string twice = here_ + "/inc/twice.inc";
  const std::string nested = here_ + "/inc/nested.inc";
  // Per source, each include file appears once in order of first inclusion, and a repeat is shown
  // as a count. other.f lists self.inc once despite its recursion, and the missing nothere.inc is
  // absent.
  EXPECT_EQ(section("SOURCE FILE - INCLUDE FILE DEPENDENCY (option -M)"),
            "\nmain.f :\n"
            "        common.inc\n"
            "        " +
                nested +
                "\n"
                "        " +
                twice +
                " (2 * included)\n"
                "\nother.f :\n"
                "        self.inc\n"
                "\nutil.f90 :\n"
                "        " +
                twice +
                "\n"
                "\n\n");
  // Here every inclusion of twice.inc gets its own branch, and nested.inc hangs under common.inc,
  // which included it.
  EXPECT_EQ(section("INCLUDE FILE HIERARCHY TREE (option -filetree)"),
            "\nmain.f"
            "\n ├ common.inc"
            "\n │  └ " +
                nested +
                "\n │"
                "\n ├ " +
                twice + "\n └ " + twice +
                "\n"
                "\nother.f"
                "\n └ self.inc"
                "\n"
                "\nutil.f90"
                "\n └ " +
                twice +
                "\n"
                "\n\n");
}

TEST_F(IncludeTest, EachFileCountsItsOwnText) {
  // 19 + 24 + 16 + 24 + 10 bytes; a 15-byte comment; four lines of code.
  dir_.write("five.f",
             "      PROGRAM FIVE\n"
             "      INCLUDE 'one.inc'\n"
             "C     a comment\n"
             "      INCLUDE 'one.inc'\n"
             "      END\n");
  dir_.write("one.inc", "      X = 1\n");
  // -G writes the database that the later -g run reads back.
  ProgramResult result = trg({"-I", "-G", "five.f"});
  ASSERT_EQ(result.status, 0) << result.out;
  // Scanned text counts one.inc's 12 bytes and one line at each of its two inclusions: 93 + 2 * 12
  // = 117 bytes and 5 + 2 = 7 lines.
  EXPECT_NE(
      result.out.find("\n1 source file with 93 bytes and 5 lines processed (117 bytes and 7 lines "
                      "scanned)\n"),
      std::string::npos)
      << result.out;
  // For five.f, 93 - 15 comment bytes = 78 code bytes, which is 83.87 % of 93, and 4 of its 5
  // lines (80 %) are code. Program code is 78 + 12 = 90 bytes, and 90 / 105 gives 0.857. The LOC
  // ratio 0.900 averages 0.8 and 1.0.
  const std::string table =
      "\nfive.f :      93/     117 bytes,      5/      7 lines,   1 functions"
      " (* 1 files included, 2 inclusions *) <> (78, 83.87 %, 4, 80.00 %)"
      "\none.inc:      12/       0 bytes,      1/      0 lines,   0 functions"
      " (* included *) <> (12, 100.00 %, 1, 100.00 %)"
      "\n\nTOTAL  :     105/     117 bytes,      6/      7 lines,   1 functions in 1 of 2 files\n\n"
      "source files:     1,       93 bytes,       5 lines\n"
      "include files:    1,       12 bytes,       1 lines\n"
      "total number of functions defined: 1\n"
      "average number of included files for every source file: 1.00  [1 ... 1]\n"
      "program code: 90 bytes, program comment: 15 bytes\n"
      "total average program code/filesize ratio 0.857\n"
      "average scanned program code/filesize ratio 0.839  [0.839 ... 0.839]\n"
      "total LOC: 5, average LOC ratio: 0.900\n";
  EXPECT_NE(listing().find(table), std::string::npos) << listing();

  // The database keeps the counts: read back, the table is the same.
  ProgramResult read = trg({"-g"});
  // The -g run rewrites TRG.LST, and listing() rereads it.
  ASSERT_EQ(read.status, 0) << read.out;
  EXPECT_NE(listing().find(table), std::string::npos) << listing();
}

TEST_F(IncludeTest, AMissingIncludeIsAWarningWithIStar) {
  // With -I*, the missing include is reported as a warning instead of an error.
  ProgramResult result = trg({"-I*", "-N", "other.f"});
  EXPECT_EQ(result.out.substr(0, result.out.find("\n\n")),
            kBanner +
                "processing other.f\n"
                "self.inc(2): warning: recursive call of include file self.inc\n"
                "other.f(3): warning: can't find include file nothere.inc (at or near line 3)");
}

TEST_F(IncludeTest, TheIntermediateFileOnlyWithK) {
  const std::string twice = "      # 1 '" + here_ + "/inc/twice.inc'\r\n      CALL FROMTWICE\n";
  // Returning from an include emits a marker with the including file and the line where its text
  // resumes. The X = 1 line with text past column 72 is the one that draws the warning. INCLUDE =
  // 5 stays an assignment.
  const std::string expected =
      "      # 1 'main.f'\r\n"
      "      PROGRAM MAIN\n"
      "      # 1 'common.inc'\r\n"
      "      COMMON /BLK/ X, Y\n"
      "      # 1 '" +
      here_ +
      "/inc/nested.inc'\r\n"
      "      CALL NESTED\n"
      "      X = 1                                                             00010\n"
      "      # 3 'common.inc'\r\n"
      "      # 3 'main.f'\r\n" +
      twice +
      "      # 4 'main.f'\r\n"
      "      CALL FIRST\n" +
      twice +
      "      # 6 'main.f'\r\n"
      "      INCLUDE = 5\n"
      "      END\n"
      "      SUBROUTINE FIRST\n"
      "      CALL SECOND\n"
      "      END\n";

  ProgramResult plain = trg({"-I", "-N", "main.f"});
  EXPECT_EQ(plain.status, 0);
  // The whole tree is searched, inc/ too, for any .II file left by a run without -K.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
    EXPECT_NE(entry.path().extension(), ".II") << entry.path();
  }

  ProgramResult kept = trg({"-I", "-K", "-inctrace", "-N", "main.f"});
  const std::string common = "common.inc(2): ";
  EXPECT_EQ(kept.out.substr(0, kept.out.find("\n\n")),
            kBanner +
                "processing main.f\n"
                "main.f(2): including file 'common.inc' [enter include level 1]\n" +
                common + "including file '" + here_ + "/inc/nested.inc' [enter include level 2]\n" +
                common +
                "[leaving include level 2]\n"
                "main.f(2): [leaving include level 1]\n"
                "main.f(3): including file '" +
                here_ +
                "/inc/twice.inc' [enter include level 1]\n"
                "main.f(3): [leaving include level 1]\n"
                "main.f(5): including file '" +
                here_ +
                "/inc/twice.inc' [enter include level 1]\n"
                "main.f(5): [leaving include level 1]\n" +
                here_ + "/inc/nested.inc(2): warning: characters beyond column 72");
  EXPECT_EQ(read_file(dir_ / "main.II"), expected);

  std::filesystem::create_directory(dir_ / "out");
  // The out directory is created before this run, and -vout puts main.II there with the same
  // content.
  ProgramResult elsewhere = trg({"-I", "-K", "-vout", "-N", "main.f"});
  EXPECT_EQ(elsewhere.status, 0);
  EXPECT_EQ(read_file(dir_ / "out/main.II"), expected);
}

}  // namespace
}  // namespace trg
