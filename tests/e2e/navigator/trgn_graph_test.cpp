// The queries over the whole call graph as users and hosts meet them: trgn's
// -PATHS, -UNREACHED, -CYCLES and -IMPACT in their plain and batch forms, and the
// library's stepping functions, over databases that trg writes for the fixture
// programs (see navigator_program.h for what graph/ holds).
#include <gtest/gtest.h>

#include "tests/e2e/navigator/navigator_program.h"
#include "tests/support/run_program.h"
#include "tests/support/table_patch.h"

namespace trg {
namespace {

using trg::testing::GraphProgram;
using trg::testing::kOddName;
using trg::testing::NavigatorProgram;
using trg::testing::ProgramResult;

ProgramResult run_trgn(const std::string& base, std::vector<std::string> arguments,
                       const std::string& directory) {
  arguments.insert(arguments.begin(), "-f" + base);
  std::vector<std::string> command = {"-u", "TRGNBASE", TRGN_BINARY};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return trg::testing::run_program("env", command, directory);
}

struct Case {
  std::vector<std::string> arguments;
  int status;
  std::string out;
};

class TrgnGraphTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(program_.analysis().status, 0) << program_.analysis().out; }

  void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::PrintToString(c.arguments));
      const ProgramResult r = run_trgn(program_.base(), c.arguments, program_.root());
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(r.out, c.out);
    }
  }

  GraphProgram program_;
  const std::string s_ = program_.src();
};

TEST_F(TrgnGraphTest, PathsShortestFirstWithinTheirBounds) {
  const std::string main = s_ + "main.f", paths = s_ + "paths.f";
  check({
      // The diamond: both ways, LEFT's first as TOP calls it first.
      {{"-PATHS=MAIN,BASE"}, 101, "MAIN -> TOP -> LEFT -> BASE\nMAIN -> TOP -> RIGHT -> BASE\n"},
      {{"-PATHS=main,setup"},
       101,
       "MAIN -> TOP -> LEFT -> BASE -> SETUP\nMAIN -> TOP -> RIGHT -> BASE -> SETUP\n"},
      {{"-PATHS=TOP,BASE,,1"}, 101, "TOP -> LEFT -> BASE\n"},
      {{"-PATHS=TOP,BASE,1"}, 100, "no call path from TOP to BASE within 1 call\n"},
      {{"-PATHS=BASE,TOP"}, 100, "no call path from BASE to TOP within 20 calls\n"},
      // A unit to itself: the recursion through it.
      {{"-PATHS=RECB,RECB"}, 101, "RECB -> RECC -> RECA -> RECB\n"},
      {{"-PATHS=FACT,FACT"}, 101, "FACT -> FACT\n"},
      // The ENTRY ALT leads into HOST, whose calls after it go on from there.
      {{"-PATHS=MAIN,LEAF"}, 101, "MAIN -> ALT -> HOST -> LEAF\n"},
      {{"-PATHS=MAIN,NOPE"}, 100, "'NOPE' not found\n"},
      {{"-PATHS=NONE,NOPE"}, 100, "'NONE' not found\n'NOPE' not found\n"},
      {{"-b", "-PATHS=MAIN,NOPE"}, 100, ""},
      // Batch form: the start at its definition, every further unit at its call.
      {{"-b", "-PATHS=MAIN,BASE"},
       101,
       "1\tMAIN\t" + main + " 1\n1\tTOP\t" + main + " 2\n1\tLEFT\t" + paths + " 2\n" + "1\tBASE\t" +
           paths + " 6\n2\tMAIN\t" + main + " 1\n2\tTOP\t" + main + " 2\n" + "2\tRIGHT\t" + paths +
           " 3\n2\tBASE\t" + paths + " 9\n"},
      {{"-b%d:%s", "-PATHS=MAIN,LEAF"},
       101,
       "1\tMAIN\t1:" + main + "\n1\tALT\t5:" + main + "\n1\tHOST\t3:" + s_ + "host.f\n" +
           "1\tLEAF\t4:" + s_ + "host.f\n"},
  });
}

TEST_F(TrgnGraphTest, UnreachedUnitsByFile) {
  check({
      // From MAIN and the BLOCK DATA: the island and DEAD; SQRT, EXTRN, EXTLIB
      // and the COMMON blocks are no units of the program.
      {{"-UNREACHED"}, 101, s_ + "island.f\n\tISLA\t1\n\tISLB\t5\n\tDEAD\t8\n"},
      {{"-b", "-UNREACHED"},
       101,
       "ISLA\t" + s_ + "island.f 1\nISLB\t" + s_ + "island.f 5\nDEAD\t" + s_ + "island.f 8\n"},
      // From the island, everything else, in the order of the file table.
      {{"-UNREACHED=isla"},
       101,
       s_ + "data.f\n\tSETUP\t1\n" + s_ + "host.f\n\tHOST\t1\n\tALT\t3\n\tHELPER\t6\n\tLEAF\t8\n" +
           s_ + "island.f\n\tDEAD\t8\n\tBDATA\t11\n" + s_ + "main.f\n\tMAIN\t1\n" + s_ +
           "paths.f\n\tTOP\t1\n\tLEFT\t5\n\tRIGHT\t8\n\tBASE\t11\n" + s_ +
           "rec.f\n\tRECA\t1\n\tRECB\t4\n\tRECC\t7\n\tFACT\t10\n"},
      // From the ENTRY ALT, HOST runs with all its calls: the database does not
      // tell those before the ENTRY statement (HELPER) from those after it.
      {{"-UNREACHED=ALT"},
       101,
       s_ + "data.f\n\tSETUP\t1\n" + s_ +
           "island.f\n\tISLA\t1\n\tISLB\t5\n\tDEAD\t8\n\tBDATA\t11\n" + s_ + "main.f\n\tMAIN\t1\n" +
           s_ + "paths.f\n\tTOP\t1\n\tLEFT\t5\n\tRIGHT\t8\n\tBASE\t11\n" + s_ +
           "rec.f\n\tRECA\t1\n\tRECB\t4\n\tRECC\t7\n\tFACT\t10\n"},
      {{"-UNREACHED=NOPE"}, 100, "'NOPE' not found\n"},
  });
}

TEST_F(TrgnGraphTest, CyclesAndSelfCalls) {
  const std::string island = s_ + "island.f", rec = s_ + "rec.f";
  check({
      {{"-CYCLES"},
       101,
       "self call: FACT\ncycle of 2 units: ISLA ISLB\ncycle of 3 units: RECA RECB RECC\n"},
      {{"-b", "-CYCLES"},
       101,
       "1\tFACT\t" + rec + " 10\n2\tISLA\t" + island + " 1\n2\tISLB\t" + island + " 5\n" +
           "3\tRECA\t" + rec + " 1\n3\tRECB\t" + rec + " 4\n3\tRECC\t" + rec + " 7\n"},
      {{"-CYCLES=1"}, 100, "illegal option '-CYCLES=1' (use option -? for help)\n"},
  });
}

TEST_F(TrgnGraphTest, ImpactOfIncludeFilesAndCommonBlocks) {
  const std::string paths = s_ + "paths.f", data = s_ + "data.f", island = s_ + "island.f";
  const std::string callers = "SUBROUTINE LEFT: " + paths + "(5) calls BASE\n" +
                              "SUBROUTINE RIGHT: " + paths + "(8) calls BASE\n" +
                              "SUBROUTINE TOP: " + paths + "(1) calls LEFT\n" +
                              "PROGRAM MAIN: " + s_ + "main.f(1) calls TOP\n";
  check({
      // common.inc reaches data.f twice, through a.inc and through b.inc.
      {{"-IMPACT=common.inc"},
       101,
       "SUBROUTINE SETUP: " + data + "(1) includes common.inc\n" + "SUBROUTINE BASE: " + paths +
           "(11) calls SETUP\n" + callers},
      {{"-IMPACT=" + s_ + "B.INC"},
       101,
       "SUBROUTINE SETUP: " + data + "(1) includes b.inc\n" + "SUBROUTINE BASE: " + paths +
           "(11) calls SETUP\n" + callers},
      {{"-IMPACT=/shared/"},
       101,
       "BLOCKDATA BDATA: " + island + "(11) uses /SHARED/\n" + "SUBROUTINE ISLA: " + island +
           "(1) uses /SHARED/\n" + "SUBROUTINE SETUP: " + data + "(1) uses /SHARED/\n" +
           "SUBROUTINE BASE: " + paths + "(11) calls SETUP\n" + "SUBROUTINE ISLB: " + island +
           "(5) calls ISLA\n" + callers},
      {{"-b", "-IMPACT=/OWN/"},
       101,
       "BASE\t" + paths + " 11\nLEFT\t" + paths + " 5\nRIGHT\t" + paths + " 8\nTOP\t" + paths +
           " 1\nMAIN\t" + s_ + "main.f 1\n"},
      // A unit in the file itself is in it.
      {{"-IMPACT=rec.f"},
       101,
       "SUBROUTINE FACT: " + s_ + "rec.f(10) in rec.f\nSUBROUTINE RECA: " + s_ +
           "rec.f(1) in rec.f\nSUBROUTINE RECB: " + s_ + "rec.f(4) in rec.f\nSUBROUTINE RECC: " +
           s_ + "rec.f(7) in rec.f\nPROGRAM MAIN: " + s_ + "main.f(1) calls FACT\n"},
      {{"-IMPACT=/NONE/"}, 100, "'/NONE/' not found\n"},
      {{"-IMPACT=none.inc"}, 100, "'none.inc' not found\n"},
      {{"-IMPACT="}, 100, "illegal option '-IMPACT=' (use option -? for help)\n"},
  });
}

TEST_F(TrgnGraphTest, IllegalValuesAndModeOrder) {
  check({
      {{"-PATHS=A"}, 100, "illegal option '-PATHS=A' (use option -? for help)\n"},
      {{"-PATHS"}, 100, "illegal option '-PATHS' (use option -? for help)\n"},
      {{"-PATHS=A,B,0"}, 100, "illegal option '-PATHS=A,B,0' (use option -? for help)\n"},
      {{"-PATHS=A,B,2,x"}, 100, "illegal option '-PATHS=A,B,2,x' (use option -? for help)\n"},
      {{"-PATHS=A,B,1,2,3"}, 100, "illegal option '-PATHS=A,B,1,2,3' (use option -? for help)\n"},
      {{"-PATHS=,B"}, 100, "illegal option '-PATHS=,B' (use option -? for help)\n"},
      // The first graph option counts; -F comes before them; a pattern after them
      // is not searched.
      {{"-CYCLES", "-PATHS=FACT,FACT"},
       101,
       "self call: FACT\ncycle of 2 units: ISLA ISLB\n"
       "cycle of 3 units: RECA RECB RECC\n"},
      {{"-PATHS=FACT,FACT", "-F", "TOP"},
       101,
       s_ + "a.inc\n" + s_ + "b.inc\n" + s_ + "common.inc\n" + s_ + "data.f\n" + s_ + "host.f\n" +
           s_ + "island.f\n" + s_ + "main.f\n" + s_ + "paths.f\n" + s_ + "rec.f\n"},
      {{"-PATHS=FACT,FACT", "TOP"}, 101, "FACT -> FACT\n"},
  });
}

// A damaged table anywhere ends every graph query with its damage named.
TEST_F(TrgnGraphTest, ADamagedDatabaseIsNamed) {
  const std::string db = program_.base();
  trg::testing::patch_field(db + "FI.DBF", 3, "PREV", "9");
  check({
      {{"-CYCLES"},
       100,
       "error: " + db +
           "FI.DBF is damaged: record 3 refers in PREV to node 9, which its include tree does "
           "not hold\nerror reading database\n"},
  });
  std::filesystem::remove(db + "FI.DBF");
  check({
      {{"-CYCLES"},
       100,
       "error: cannot open database file " + db + "FI.DBF\nerror opening database\n"},
  });
}

// The database of the first fixture: a -D alias (STEPB for STEP), a unit defined
// twice (REPORT), no COMMON data.
TEST(TrgnGraphOtherProgram, AliasesRedefinitionsAndNoCommonData) {
  const NavigatorProgram program;
  ASSERT_EQ(program.analysis().status, 0) << program.analysis().out;
  const std::string s = program.src();
  struct {
    std::vector<std::string> arguments;
    int status;
    std::string out;
  } const cases[] = {
      // STEP's unit is called as STEPB by MAIN and as STEP by the others.
      {{"-PATHS=MAIN,REPORT"},
       101,
       "MAIN -> REPORT\nMAIN -> STEPB -> REPORT\nMAIN -> SOLVE1 -> STEP -> REPORT\n"
       "MAIN -> SOLVE1 -> SOLVE3 -> REPORT\nMAIN -> SOLVE2 -> STEP -> REPORT\n"},
      {{"-UNREACHED"}, 101, s + kOddName + "\n\tODD\t1\n" + s + "util.f\n\tNORM\t1\n"},
      {{"-CYCLES"}, 100, ""},
      {{"-IMPACT=/X/"}, 100, "no COMMON blocks in the database - analyse with -COMMON\n"},
      // Without -I no file records an include: the file's own units only.
      {{"-IMPACT=util.f"},
       101,
       "SUBROUTINE ADDUP: " + s + "util.f(4) in util.f\nSUBROUTINE CLEAR: " + s +
           "util.f(6) in util.f\nINTEGER FUNCTION NORM: " + s +
           "util.f(1) in util.f\nSUBROUTINE INIT: " + s + "init.f(1) calls ADDUP\n" +
           "PROGRAM MAIN: " + s + "main.f(1) calls INIT\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ProgramResult r = run_trgn(program.base(), c.arguments, program.root());
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
  }
}

// The library gives the same answers, unit by unit, to a C host.
class TrgnwinGraphTest : public TrgnGraphTest {
 protected:
  std::string client(const std::vector<std::string>& arguments) {
    std::string out;
    for (const char* binary : {TRGNWIN_CLIENT_LINKED, TRGNWIN_CLIENT_DLOPEN}) {
      std::vector<std::string> command = {"-u", "TRGNBASE", binary};
      command.insert(command.end(), arguments.begin(), arguments.end());
      const ProgramResult r = trg::testing::run_program("env", command, program_.root());
      EXPECT_EQ(r.status, 0) << binary << "\n" << r.out;
      if (binary != std::string(TRGNWIN_CLIENT_LINKED)) {
        EXPECT_EQ(r.out, out) << binary;
      }
      out = r.out;
    }
    return out;
  }
};

TEST_F(TrgnwinGraphTest, PathsCyclesUnreachedAndImpact) {
  const std::string db = program_.base();
  const std::string main = s_ + "main.f", paths = s_ + "paths.f", rec = s_ + "rec.f",
                    island = s_ + "island.f";
  struct {
    std::vector<std::string> arguments;
    std::string out;
  } const cases[] = {
      {{db, "paths", "main", "base"},
       "101|MAIN|" + main + " 1\n101|TOP|" + main + " 2\n101|LEFT|" + paths + " 2\n101|BASE|" +
           paths + " 6\n100||\n101|MAIN|" + main + " 1\n101|TOP|" + main + " 2\n101|RIGHT|" +
           paths + " 3\n101|BASE|" + paths + " 9\n100||\n100||\n"},
      {{db, "paths", "TOP", "BASE", "0", "1"},
       "101|TOP|" + paths + " 1\n101|LEFT|" + paths + " 2\n101|BASE|" + paths + " 6\n100||\n" +
           "100||\n"},
      {{db, "paths", "TOP", "BASE", "1", "0"}, "100||\n"},
      {{db, "paths", "TOP", "NOPE"}, "100||\n"},
      {{db, "cycles"},
       "101|FACT|" + rec + " 10\n100||\n101|ISLA|" + island + " 1\n101|ISLB|" + island +
           " 5\n100||\n101|RECA|" + rec + " 1\n101|RECB|" + rec + " 4\n101|RECC|" + rec +
           " 7\n100||\n100||\n"},
      {{db, "unreached"},
       "101|ISLA|" + island + " 1\n101|ISLB|" + island + " 5\n101|DEAD|" + island + " 8\n100||\n"},
      {{db, "unreached", "NOPE"}, "100||\n"},
      {{db, "impact", "/OWN/"},
       "101|BASE|" + paths + " 11|uses /OWN/\n101|LEFT|" + paths + " 5|calls BASE\n101|RIGHT|" +
           paths + " 8|calls BASE\n101|TOP|" + paths + " 1|calls LEFT\n101|MAIN|" + main +
           " 1|calls TOP\n100|||\n"},
      {{db, "impact", "a.inc"},
       "101|SETUP|" + s_ + "data.f 1|includes a.inc\n101|BASE|" + paths +
           " 11|calls SETUP\n101|LEFT|" + paths + " 5|calls BASE\n101|RIGHT|" + paths +
           " 8|calls BASE\n101|TOP|" + paths + " 1|calls LEFT\n101|MAIN|" + main +
           " 1|calls TOP\n100|||\n"},
      {{db, "impact", "/NONE/"}, "100|||\n"},
      {{db, "graph-null-buffers"}, "0 0 0 0 0 0 0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(client(c.arguments), c.out);
  }
}

}  // namespace
}  // namespace trg
