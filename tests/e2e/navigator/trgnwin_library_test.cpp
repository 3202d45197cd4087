// libtrgnwin as a host uses it: every query sequence runs in a C program, once
// linked against the library and once loading it with dlopen, over the fixture
// program's database.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "platform/file_lock.h"
#include "tests/e2e/navigator/navigator_program.h"
#include "tests/support/run_program.h"
#include "tests/support/table_patch.h"

namespace trg {
namespace {

using trg::testing::kOddName;
using trg::testing::NavigatorProgram;
using trg::testing::ProgramResult;

class TrgnwinTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(program_.analysis().status, 0) << program_.analysis().out; }

  // The output of both clients, which must agree.
  std::string client(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment = {}) {
    std::string out;
    for (const char* binary : {TRGNWIN_CLIENT_LINKED, TRGNWIN_CLIENT_DLOPEN}) {
      std::vector<std::string> command = {"-u", "TRGNBASE"};
      command.insert(command.end(), environment.begin(), environment.end());
      command.push_back(binary);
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

  NavigatorProgram program_;
  const std::string s_ = program_.src();
};

TEST_F(TrgnwinTest, FilesNamesAndLocations) {
  const std::string db = program_.base();
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  const Case cases[] = {
      // Every analysed file once, in table order, without the pseudo file.
      {{db, "files"},
       "101|" + s_ + "init.f\n101|" + s_ + "main.f\n101|" + s_ + kOddName + "\n101|" + s_ +
           "solve.f\n101|" + s_ + "util.f\n100|\n"},
      {{db, "next-file-first"}, "101|" + s_ + "init.f\n"},
      // EXTLIB (a -LIB name) has no location; EXTRN is located at its first call.
      {{db, "names"},
       "101|ADDUP\n101|CLEAR\n101|EXTRN\n101|INIT\n101|MAIN\n101|NORM\n101|ODD\n101|REPORT\n"
       "101|SOLVE1\n101|SOLVE2\n101|SOLVE3\n101|STEP\n101|STEPB\n100|\n"},
      {{db, "defnames"},
       "101|ADDUP\n101|CLEAR\n101|INIT\n101|MAIN\n101|NORM\n101|ODD\n101|REPORT\n"
       "101|SOLVE1\n101|SOLVE2\n101|SOLVE3\n101|STEP\n101|STEPB\n100|\n"},
      {{db, "shared-names"}, "101|ADDUP\n101|CLEAR\n101|EXTRN\n"},
      {{db, "location", "report"}, "101|" + s_ + "solve.f 15\n"},
      // With a start pattern the last located match remains.
      {{db, "location", "solve*"}, "101|" + s_ + "solve.f 9\n"},
      {{db, "location", "nothing"}, "100|\n"},
      {{db, "location", ""}, "100|\n"},
      {{db, "location", "extlib"}, "100|\n"},
      {{db, "null-buffers"}, "0 0 0 0 0 0 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(client(c.arguments), c.out);
  }
}

TEST_F(TrgnwinTest, CalledAndCallingItems) {
  const std::string db = program_.base();
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  const Case cases[] = {
      // Each called item with its own definition; the -LIB name EXTLIB is left out.
      {{db, "called", "main"},
       "101|INIT|" + s_ + "init.f 1\n101|SOLVE1|" + s_ + "solve.f 1\n101|SOLVE2|" + s_ +
           "solve.f 6\n101|STEPB|" + s_ + "solve.f 12\n101|EXTRN|" + s_ + "main.f 7\n101|REPORT|" +
           s_ + "solve.f 15\n100||\n"},
      // REPORT calls nothing; its further definition (in util.f, file record 6) is no
      // call of INIT (item 6).
      {{db, "called", "REPORT"}, "100||\n"},
      {{db, "called", "nothing"}, "100||\n"},
      // SOLVE1 calls STEP twice, SOLVE2 once: two calling units.
      {{db, "calling", "step"}, "101|SOLVE1\n101|SOLVE2\n100|\n"},
      {{db, "calling", "REPORT"}, "101|MAIN\n101|ODD\n101|SOLVE3\n101|STEP\n100|\n"},
      {{db, "calling", "MAIN"}, "100|\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    EXPECT_EQ(client(c.arguments), c.out);
  }
}

// The same damages as trgn's (see trgn_process_test.cpp for the record numbers)
// give no answer at all; the library keeps its return codes.
TEST_F(TrgnwinTest, ADamagedDatabaseGivesNoAnswer) {
  const std::string db = program_.base();
  for (std::uint32_t n = 1; n <= 15; ++n) {
    trg::testing::patch_field(db + "FS.DBF", n, "ID_D", "#@!");
  }
  EXPECT_EQ(client({db, "location", "solve*"}), "100|\n");
  EXPECT_EQ(client({db, "names"}), "100|\n");
  // Every file record is whole: the file list stays.
  EXPECT_EQ(client({db, "next-file-first"}), "101|" + s_ + "init.f\n");
}

TEST_F(TrgnwinTest, DeletedRecordsAreNotThere) {
  const std::string db = program_.base();
  trg::testing::mark_deleted(db + "FS.DBF", 10);  // REPORT
  trg::testing::mark_deleted(db + "FE.DBF", 3);   // MAIN's call of INIT
  EXPECT_EQ(client({db, "location", "report"}), "100|\n");
  EXPECT_EQ(client({db, "calling", "INIT"}), "100|\n");
  // MAIN's call of REPORT now refers to a deleted item: damage, no answer.
  EXPECT_EQ(client({db, "called", "main"}),
            "101|SOLVE1|" + s_ + "solve.f 1\n101|SOLVE2|" + s_ + "solve.f 6\n101|STEPB|" + s_ +
                "solve.f 12\n101|EXTRN|" + s_ + "main.f 7\n100||\n");
}

TEST_F(TrgnwinTest, DatabaseNames) {
  const std::string found = "101|" + s_ + "solve.f 15\n";
  const std::string root = program_.root();
  struct Case {
    std::string database;
    std::vector<std::string> environment;
    std::string out;
  };
  const Case cases[] = {
      {program_.base(), {}, found},
      {program_.base() + "FS.DBF", {}, found},
      {program_.base() + "FN.DBF", {}, found},
      {root + "/", {}, found},  // the default tables in a directory
      {"", {}, found},          // ... in the working directory
      {"", {"TRGNBASE=" + program_.base()}, found},
      {"", {"TRGNBASE=" + root + "/none"}, "100|\n"},
      {root + "/noneFS.DBF", {}, "100|\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.database);
    EXPECT_EQ(client({c.database, "location", "REPORT"}, c.environment), c.out);
  }
}

// While a writer holds the database's lock beyond the wait, the library answers
// as for a database it cannot open.
TEST_F(TrgnwinTest, ALockedDatabaseIsNotFound) {
  platform::FileLock writer;
  ASSERT_EQ(writer.lock(program_.base() + "FX.LCK", platform::FileLock::Kind::exclusive, 0,
                        platform::system_clock()),
            platform::FileLock::Result::locked);
  EXPECT_EQ(client({program_.base(), "location", "REPORT"}, {"TRG_LOCK_WAIT=0"}), "100|\n");
}

// A host's own symbols can never be taken by the library's internals.
TEST(TrgnwinLibrary, ExportsOnlyItsFunctions) {
  const trg::testing::TempDir dir;
  const ProgramResult r = trg::testing::run_program(
      "nm", {"-D", "--defined-only", "--format=posix", TRGNWIN_LIBRARY}, dir.path());
  ASSERT_EQ(r.status, 0) << r.out;
  std::set<std::string> exported;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    const std::string symbol = line.substr(0, line.find(' '));
    if (line.find(" T ") != std::string::npos || line.find(" D ") != std::string::npos ||
        line.find(" B ") != std::string::npos || line.find(" W ") != std::string::npos) {
      exported.insert(symbol);
    }
  }
  const std::set<std::string> expected = {
      "trgnGetLocation",        "trgnGetFirstName",        "trgnGetNextName",
      "trgnGetFirstDefName",    "trgnGetNextDefName",      "trgnGetFirstCalledItem",
      "trgnGetNextCalledItem",  "trgnGetFirstCallingItem", "trgnGetNextCallingItem",
      "trgnGetFirstFile",       "trgnGetNextFile",         "trgnGetFirstPath",
      "trgnGetNextPath",        "trgnGetNextPathStep",     "trgnGetFirstUnreached",
      "trgnGetNextUnreached",   "trgnGetFirstCycle",       "trgnGetNextCycle",
      "trgnGetNextCycleMember", "trgnGetFirstImpact",      "trgnGetNextImpact"};
  EXPECT_EQ(exported, expected);
}

}  // namespace
}  // namespace trg
