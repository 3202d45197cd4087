/*
 * Checks both help listings against the text captured by the fake host's screen. The category
 * listing must open with the syntax line and the first source-analysis records, contain sample
 * records from other groups, and end with the fixed notes on file arguments. Each of its headings
 * must follow the one before it. The table-order listing opens with the syntax line, goes straight
 * into its records and has no headings.
 */
#include "analyzer/run/help_listing.h"

#include <gtest/gtest.h>

#include "analyzer/run/engine.h"
#include "tests/support/fake_host.h"

namespace trg {
namespace {

// Each test builds a fresh fake host and an engine on it; engine_ is declared after host_, so it
// is constructed from a host that already exists.
class HelpListingTest : public ::testing::Test {
 protected:
  trg::testing::FakeHost host_;
  Engine engine_{host_};
};

// The longest syntax is "-daVinci[x]" (11 characters): headings are indented by 12.
TEST_F(HelpListingTest, ByCategoryStartsWithTheSyntaxLineAndGroupsRecords) {
  print_help_by_category(engine_.messages);
  // Everything the listing printed is read back from the fake screen as one string.
  const std::string text = host_.screen_.take();
  const std::string start =
      "Syntax: TRGWIN [options [$cmdfile]] <[+]file> <@filelist>\n"
      "\n            ---- SOURCE ANALYSIS OPTIONS ----\n"
      "-CALL\trecognize and display only subroutine CALLs\n"
      "-COMMON\trecognize and display COMMON block names\n"
      "-D[..]\tspecifies names (-Dname1=name2) or file with names (-D@namelist)\n"
      "\tof functions which should be linked together\n"
      "-Ename\tscan include files, path from environment variable 'name'\n";
  // Only the opening is compared exactly, so records further on can change without breaking this
  // check.
  EXPECT_EQ(text.substr(0, start.size()), start);
  EXPECT_NE(text.find("\n            ---- ASSEMBLER SOURCE ANALYSIS OPTIONS ----\n"
                      "-asmb[..]\tspecifies name (-asmbname) or file with names (-asmb@namelist) of\n"
                      "\tassembler procedure begin keywords\n"),
            std::string::npos);
  // A record is the option syntax, a tab and its description; a continuation line of the
  // description starts with a tab alone.
  EXPECT_NE(text.find("-daVinci[x]\tgenerate daVinci file, 'x' is optional filename\n"
                      "\t(default: TRG.daVinci)\n"),
            std::string::npos);
  EXPECT_NE(text.find("-lcpfile#\tlimit for comment portion per file [%]\n"), std::string::npos);
  EXPECT_NE(text.find("-Wlevel\tset error message and warning level: 0...4 (default: 4)\n"),
            std::string::npos);
  const std::string end =
      "-??\talphabetical sorted user help information\n"
      "\n"
      "cmdfile\tfile(s) with (additional) command line options\n"
      "[+]file\tsource file(s), '+' searches also subdirectories for given file\n"
      "filelist\tfile(s) with list of source file(s), wildcards accepted\n"
      "\n"
      "The use of command line wildcards '*' and '?' is possible.\n"
      "Options can be stored in environment variable 'TRG' (use space as delimiter).\n"
      "A file whose name begins with '-' is given as './-name', or after '--',\n"
      "which ends the options.\n";
  ASSERT_GE(text.size(), end.size());
  EXPECT_EQ(text.substr(text.size() - end.size()), end);
  // Every heading once, in category order.
  std::size_t last = 0;
  for (const char* name : {"SOURCE ANALYSIS", "ASSEMBLER SOURCE ANALYSIS", "OUTPUT", "OUTPUT FORMAT",
                           "DATABASE", "METRICS LIMIT", "WARNING", "MISC."}) {
    std::size_t at = text.find(std::string("---- ") + name + " OPTIONS ----");
    ASSERT_NE(at, std::string::npos) << name;
    // last starts at 0, so the first heading must come after the syntax line, and each later
    // heading must come after the one before it.
    EXPECT_GT(at, last) << name;
    last = at;
  }
}

TEST_F(HelpListingTest, AlphabeticalKeepsTableOrder) {
  print_help_alphabetical(engine_.messages);
  const std::string text = host_.screen_.take();
  const std::string start =
      "Syntax: TRGWIN [options [$cmdfile]] <[+]file> <@filelist>\n"
      "-C[s]\tlist of files with function tables, 's' sorts by line numbers\n"
      "-CALL\trecognize and display only subroutine CALLs\n";
  EXPECT_EQ(text.substr(0, start.size()), start);
  // No "----" anywhere: the table-order listing prints no category headings.
  EXPECT_EQ(text.find("----"), std::string::npos);
  EXPECT_NE(text.find("-L[L][+]\tredirect screen output to file 'TRG.LOG', '+' writes to screen\n"
                      "\tand file, -LL[+] appends to existing file\n"
                      "-LIB[..]"),
            std::string::npos);
}

}  // namespace
}  // namespace trg
