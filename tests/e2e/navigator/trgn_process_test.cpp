// trgn as a user or a tool meets it: exact output lines and exit codes over the
// fixture program's database, the editor started through the shell, the output
// file and the base-name settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "tests/e2e/navigator/navigator_program.h"
#include "tests/support/run_program.h"
#include "tests/support/table_patch.h"

namespace trg {
namespace {

using trg::testing::kOddName;
using trg::testing::NavigatorProgram;
using trg::testing::ProgramResult;
using trg::testing::read_file;

// Runs trgn in `directory` with a clean navigator environment plus `environment`
// ("NAME=value" entries).
ProgramResult trgn(const std::vector<std::string>& arguments, const std::string& directory,
                   const std::string& input = "",
                   const std::vector<std::string>& environment = {}) {
  // Each "-u NAME" pair makes env drop that variable from the inherited environment, so a database
  // or editor setting in the shell that runs the tests cannot change which database or editor trgn
  // picks. env reads options, then NAME=value words, then takes the first other word as the
  // program, so the order built here matters.
  std::vector<std::string> command = {"-u", "TRGNBASE", "-u", "TRGNEDIT",
                                      "-u", "VISUAL",   "-u", "EDITOR"};
  // The caller's entries come after the removals, so one of them can set TRGNBASE, TRGNEDIT,
  // VISUAL or EDITOR again. This is how DatabaseNames and EditorCommandFromTheEnvironment supply
  // exactly the variables each case needs.
  command.insert(command.end(), environment.begin(), environment.end());
  command.push_back(TRGN_BINARY);
  command.insert(command.end(), arguments.begin(), arguments.end());
  // env is the program that runs, with trgn as its argument; `input` is fed to trgn's standard
  // input, which the -e tests use to answer the edit questions.
  return trg::testing::run_program("env", command, directory, input);
}

class TrgnTest : public ::testing::Test {
 protected:
  // Every test reads the database that the fixture's analysis built. If that analysis failed, this
  // stops the test and prints the analyzer's output, instead of letting each case fail on its own.
  void SetUp() override { ASSERT_EQ(program_.analysis().status, 0) << program_.analysis().out; }

  // trgn on the fixture database (-f db/PROJ).
  ProgramResult query(std::vector<std::string> arguments, const std::string& input = "",
                      const std::vector<std::string>& environment = {}) {
    // The -f option and the base are one word with no space between them. base() is a name prefix:
    // the damage tests append "FS.DBF" and the other table suffixes to it directly.
    arguments.insert(arguments.begin(), "-f" + program_.base());
    // trgn runs in the fixture root, so its relative names resolve there, such as the default
    // output file TRGN.OUT in OutputFile.
    return trgn(arguments, program_.root(), input, environment);
  }

  // A fake editor that appends each of its arguments, one per line, to editor.log.
  std::string editor() {
    const std::string script = program_ / "editor";
    // "$@" in double quotes keeps each argument whole, so a path with spaces still fills exactly
    // one log line. The log is appended to, so several editor starts in one run are logged in
    // order; for the same reason the tests delete editor.log between cases.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '"
                          << (program_ / "editor.log") << "'\n";
    // The shell can start the script only if it has execute permission; owner_all grants read,
    // write and execute to the owner.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
  }
  // Holds every argument the fake editor received since editor.log was last removed, one per line.
  std::string editor_log() { return read_file(program_ / "editor.log"); }

  void append_to(const std::string& file) {
    // The line begins with C, which fixed-form Fortran reads as a comment, so the program stays
    // valid. The file's size and contents no longer match the analysis, which is the change that
    // trgn reports.
    std::ofstream(file, std::ios::app) << "C     CHANGED\n";
  }

  NavigatorProgram program_;
  // Members are initialized in declaration order, so program_ already exists here. src() ends with
  // a separator, since the tests build paths as s_ + "util.f".
  const std::string s_ = program_.src();
};

TEST_F(TrgnTest, UsageAndMissingPattern) {
  const std::string usage =
      "\n"
      "TRGN 1.57 - FORTRAN source code navigator\n"
      "\n"
      "Syntax: TRGN [options] pattern\n"
      "-Eedit    editor invocation command 'edit'\n"
      "-F        display all source filenames\n"
      "-a        print all functions\n"
      "-B        print all functions and their record #\n"
      "-b[form]  batch mode, display location: 'file line' (or user defined 'form')\n"
      "-e        start editor and go to item (if found)\n"
      "-fname    assume database 'name'\n"
      "-r#       print location for record # (-r# pattern)\n"
      "-Ritem    print cross reference list (file line) for 'item'\n"
      "-Dfile    print contents list for 'file'\n"
      "-PATHS=FROM,TO[,maxlength[,maxcount]]\n"
      "          print the call paths from FROM to TO, shortest first\n"
      "          (default: at most 10 paths of at most 20 calls each)\n"
      "-UNREACHED[=start]\n"
      "          print the units that no main program (or 'start') reaches, by file\n"
      "-CYCLES   print the recursion cycles and the self calls\n"
      "-IMPACT=name\n"
      "          print the units that a change of include file 'name' or of COMMON\n"
      "          block '/name/' affects: those that use it and all their callers\n"
      "-o[name]  print output to file 'name' (default: TRGN.OUT)\n"
      "pattern   search item, *pattern = substring, pattern* = startstring,\n"
      "          if pattern contains spaces, it must be 'quoted' like \"x y\"\n"
      "TRGN belongs to the TRG tools: trg analyzes, trgn and libtrgnwin navigate its database\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  // Every case exits 0. An unknown option such as -h shows the usage even when other options and a
  // pattern come with it, and an empty pattern after -b counts as no pattern at all.
  const Case cases[] = {
      {{}, usage},
      {{"-?"}, usage},
      {{"-a", "-h", "REPORT"}, usage},
      {{"-a"}, "no search pattern specified\n"},
      {{"-b", ""}, "no search pattern specified\n"},
  };
  for (const Case& c : cases) {
    // c.arguments[0] would be out of range for the empty case, so that case is labelled "(none)".
    SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments[0]);
    const ProgramResult r = trgn(c.arguments, program_.root());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST_F(TrgnTest, SearchListAndBatchModes) {
  const std::string util = s_ + "util.f", solve = s_ + "solve.f", main = s_ + "main.f";
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;
  };
  const Case cases[] = {
      {{"report"}, 101, "SUBROUTINE REPORT: " + solve + "(15)\n"},
      {{"norm"}, 101, "INTEGER FUNCTION NORM: " + util + "(1)\n"},
      {{"solve*"},
       101,
       "SUBROUTINE SOLVE1: " + solve + "(1)\nSUBROUTINE SOLVE2: " + solve +
           "(6)\nSUBROUTINE SOLVE3: " + solve + "(9)\n"},
      {{"*OLVE2"}, 101, "SUBROUTINE SOLVE2: " + solve + "(6)\n"},
      // Only called: located at its first call, without a type.
      {{"extrn"}, 101, "EXTRN: " + main + "(7)\n"},
      // A -LIB name is found but has no location.
      {{"EXTLIB"}, 101, ""},
      {{"nothing"}, 100, "'NOTHING' not found\n"},
      {{"-b", "nothing"}, 100, ""},
      {{"", "report", "-a"}, 101, "SUBROUTINE REPORT: " + solve + "(15)\n"},
      {{"-a", "*"},
       101,
       "ADDUP\nCLEAR\nEXTLIB\nEXTRN\nINIT\nMAIN\nNORM\nODD\nREPORT\nSOLVE1\nSOLVE2\nSOLVE3\n"
       "STEP\nSTEPB\n"},
      {{"-B", "s*"}, 101, "SOLVE1\t11\nSOLVE2\t12\nSOLVE3\t13\nSTEP\t14\nSTEPB\t14\n"},
      {{"-b", "s*"},
       101,
       solve + " 1\n" + solve + " 6\n" + solve + " 9\n" + solve + " 12\n" + solve + " 12\n"},
      {{"-r12", "-b", "S*"}, 101, solve + " 6\n"},
      {{"-r14", "-b", "S*"}, 101, solve + " 12\n" + solve + " 12\n"},
      {{"-r12", "S*"},
       101,
       "SUBROUTINE SOLVE1: " + solve + "(1)\nSUBROUTINE SOLVE2: " + solve +
           "(6)\nSUBROUTINE SOLVE3: " + solve + "(9)\nSUBROUTINE STEP: " + solve +
           "(12)\nSUBROUTINE STEPB: " + solve + "(12)\n"},
      {{"-bTAGS:%d:%s", "report"}, 101, "TAGS:15:" + solve + "\n"},
      {{"-b%s(%d)", "report"}, 101, solve + "(15)\n"},
      {{"-bopen", "report"}, 101, "open " + solve + "\n"},
      {{"-b%d", "report"}, 101, "15\n"},
  };
  for (const Case& c : cases) {
    // PrintToString shows the whole argument vector, because several cases begin with the same
    // option.
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const ProgramResult r = query(c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST_F(TrgnTest, FilesCrossReferenceAndContents) {
  const std::string util = s_ + "util.f", solve = s_ + "solve.f", main = s_ + "main.f";
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;
  };
  // -R lists file and line separated by a tab, and an item with no calls exits 100 with no output.
  // -D matches the file name whatever its case, and also when the path has a doubled slash or a
  // backslash. It lists only the items defined in that file, each with its line number.
  const Case cases[] = {
      {{"-F"},
       101,
       s_ + "init.f\n" + main + "\n" + s_ + kOddName + "\n" + solve + "\n" + util + "\n"},
      // In main.f the name stands on the continuation line 10 of a CALL statement.
      {{"-RREPORT"},
       101,
       main + "\t10\n" + s_ + kOddName + "\t2\n" + solve + "\t10\n" + solve + "\t13\n"},
      // STEPB shares STEP's definition: its call counts too, after STEP's own.
      {{"-R\"step\""}, 101, solve + "\t2\n" + solve + "\t3\n" + solve + "\t7\n" + main + "\t6\n"},
      // The further definition of REPORT in util.f (file record 6) is no call of INIT
      // (item 6).
      {{"-RINIT"}, 101, main + "\t3\n"},
      {{"-REXTLIB"}, 101, main + "\t8\n"},
      {{"-RNORM"}, 100, ""},
      {{"-RNOTHING"}, 100, ""},
      {{"-D" + s_ + "SOLVE.F"},
       101,
       "REPORT\t15\nSOLVE1\t1\nSOLVE2\t6\nSOLVE3\t9\nSTEP\t12\nSTEPB\t12\n"},
      {{"-D" + program_.root() + "//src\\util.f"}, 101, "ADDUP\t4\nCLEAR\t6\nNORM\t1\n"},
      {{"-D" + main}, 101, "MAIN\t1\n"},  // EXTRN is only called there
      {{"-Dnope.f"}, 100, ""},
      {{"-Duser defined name"}, 100, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const ProgramResult r = query(c.arguments);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST_F(TrgnTest, BatchReportsChangedFilesWithItsOwnExitCode) {
  // util.f is changed and init.f removed before any query runs, so every query below sees both
  // changes.
  append_to(s_ + "util.f");
  std::filesystem::remove(s_ + "init.f");
  // Exit code 102 replaces 101 when the file holding a found item has changed. "*" also finds
  // items in util.f, so it gets 102 too, while SOLVE1 lives in the unchanged solve.f and stays at
  // 101.
  EXPECT_EQ(query({"-b", "norm"}).status, 102);
  EXPECT_EQ(query({"-b", "*"}).status, 102);
  EXPECT_EQ(query({"-b", "solve1"}).status, 101);
  EXPECT_EQ(query({"-b", "init"}).status, 101);  // a vanished file is not reported
  EXPECT_EQ(query({"norm"}).status, 101);        // only batch mode checks
}

TEST_F(TrgnTest, DatabaseNames) {
  const std::string found = "SUBROUTINE REPORT: " + s_ + "solve.f(15)\n";
  const std::string root = program_.root();
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int status;
    std::string out;
  };
  // -f wins over TRGNBASE. A base that ends in "/" names a directory, and the default base name is
  // used inside it. The error names the file trgn tried to open: with -f ".../src/" it is
  // ".../src/KMBFS.DBF", which shows the name appended to a directory.
  const Case cases[] = {
      {"TRGNBASE", {"report"}, {"TRGNBASE=" + program_.base()}, 101, found},
      {"-f before TRGNBASE",
       {"-f" + root + "/none", "report"},
       {"TRGNBASE=" + program_.base()},
       100,
       "error: cannot open database file " + root + "/noneFS.DBF\nerror opening database\n"},
      {"directory", {"-f" + root + "/", "report"}, {}, 101, found},
      {"TRGNBASE directory", {"report"}, {"TRGNBASE=" + root + "/"}, 101, found},
      {"default names", {"report"}, {}, 101, found},
      {"no database",
       {"-f" + root + "/src/", "report"},
       {},
       100,
       "error: cannot open database file " + root + "/src/KMBFS.DBF\nerror opening database\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // These cases call trgn directly rather than query, so no -f is added and each case decides
    // alone where the database comes from.
    const ProgramResult r = trgn(c.arguments, root, "", c.environment);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
  }
}

// The fixture's tables: FS holds, in name order, 1 <possible error?>, 2 ADDUP,
// 3 CLEAR, 4 EXTLIB, 5 EXTRN, 6 INIT, 7 MAIN, 8 NORM, 9 ODD, 10 REPORT, 11 SOLVE1,
// ..., 15 STEPB; STEPB shares STEP's body, so FD holds 14 records of 50 bytes
// after a header of 290 bytes. FE 1 and 2 are INIT's calls, 3 to 9 MAIN's (REPORT
// last).
TEST_F(TrgnTest, ADamagedDatabaseIsReportedNeverFound) {
  const std::string db = program_.base();
  struct Case {
    std::string name;
    std::function<void()> damage;
    std::vector<std::string> arguments;
    std::string out;
  };
  // Every one of the 15 FS records gets an invalid ID_D. The error names the first record that the
  // query reads: record 11 (SOLVE1) for "solve*" and record 10 for REPORT. So damage is found when
  // a record is read, not when the file is opened.
  auto garbage_in_every_item = [db] {
    for (std::uint32_t n = 1; n <= 15; ++n) {
      trg::testing::patch_field(db + "FS.DBF", n, "ID_D", "#@!");
    }
  };
  const Case cases[] = {
      {"garbage in the ID fields",
       garbage_in_every_item,
       {"solve*"},
       "error: " + db +
           "FS.DBF is damaged: record 11 holds no valid number in ID_D\n"
           "error reading database\n"},
      {"garbage met in batch mode",
       garbage_in_every_item,
       {"-b", "report"},
       "error: " + db +
           "FS.DBF is damaged: record 10 holds no valid number in ID_D\n"
           "error reading database\n"},
      {"a call from a definition beyond the table",
       [db] { trg::testing::patch_field(db + "FE.DBF", 9, "ID_D", "999"); },
       {"-RREPORT"},
       "error: " + db + "FE.DBF is damaged: record 9 refers in ID_D to record 999, " + db +
           "FD.DBF holds 14\nerror reading database\n"},
      {"a table shorter than its header says",
       [db] {
         // The header says 290 + 14 * 50 = 990 bytes. Cutting 30 leaves 960 bytes, that is (960 -
         // 290) / 50 = 13 whole records and 20 bytes more. The error therefore counts 13, and it
         // is reported while opening the database.
         const std::string table = db + "FD.DBF";
         std::filesystem::resize_file(table, std::filesystem::file_size(table) - 30);
       },
       {"report"},
       "error: " + db +
           "FD.DBF is damaged: the header counts 14 records, the file holds 13\n"
           "error opening database\n"},
      {"a deleted item",
       [db] { trg::testing::mark_deleted(db + "FS.DBF", 10); },
       {"report"},
       "'REPORT' not found\n"},
  };
  // All five tables are copied before any damage is done, so every case can start again from the
  // database the analysis built.
  std::vector<std::pair<std::string, std::string>> pristine;
  for (const char* table : {"FS", "FD", "FE", "FF", "FN"}) {
    const std::string path = db + table + ".DBF";
    pristine.emplace_back(path, read_file(path));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tables are rewritten in binary mode before each damage, so damage from an earlier case
    // never carries over into the next one.
    for (const auto& [path, bytes] : pristine) std::ofstream(path, std::ios::binary) << bytes;
    c.damage();
    const ProgramResult r = query(c.arguments);
    // Every kind of damage, including a record marked deleted, ends with exit code 100, the same
    // code as an item not found.
    EXPECT_EQ(r.status, 100);
    EXPECT_EQ(r.out, c.out);
  }
}

TEST_F(TrgnTest, OutputFile) {
  const std::string found = "SUBROUTINE REPORT: " + s_ + "solve.f(15)\n";
  // Only the first -o counts.
  ProgramResult r = query({"-o" + (program_ / "one"), "-o" + (program_ / "two"), "report"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(read_file(program_ / "one"), found);
  EXPECT_FALSE(platform::file_status(program_ / "two").exists);

  // "-o" with nothing attached uses the default name TRGN.OUT. The word that follows it is read as
  // the pattern, not as a file name.
  r = query({"-o", "nothing"});
  EXPECT_EQ(r.status, 100);
  EXPECT_EQ(read_file(program_ / "TRGN.OUT"), "'NOTHING' not found\n");

  r = query({"-o/nonexistent/x", "report"});
  // When the output file cannot be opened, trgn prints an error and then writes its results to
  // standard output.
  EXPECT_EQ(r.out, "error - cannot open file '/nonexistent/x'\n" + found);

  r = query({"-o/dev/full", "report"});
  EXPECT_EQ(r.status, 101);
  // /dev/full can be opened, but every write to it fails, so the error only appears when trgn
  // writes its results; the exit code still reports the item as found.
  EXPECT_EQ(r.out, "\ndisk full or disk writing error - execution stopped\n");

  // A symbolic link at the name is replaced, never written through.
  std::ofstream(program_ / "elsewhere") << "kept\n";
  // The link points at a file with known contents. After the query that file must be unchanged,
  // and the link must have become a plain file holding the results.
  std::filesystem::create_symlink(program_ / "elsewhere", program_ / "link");
  r = query({"-o" + (program_ / "link"), "report"});
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(read_file(program_ / "elsewhere"), "kept\n");
  EXPECT_FALSE(std::filesystem::is_symlink(program_ / "link"));
  EXPECT_EQ(read_file(program_ / "link"), found);
}

// A writer at work holds the database's lock: trgn waits (TRG_LOCK_WAIT bounds
// it), then names the database and answers 100, as for one it cannot open.
TEST_F(TrgnTest, ALockedDatabaseIsNotFound) {
  platform::FileLock writer;
  // The test holds the exclusive lock on the database's FX.LCK file, which is the lock that trgn
  // checks before it reads the database.
  ASSERT_EQ(writer.lock(program_.base() + "FX.LCK", platform::FileLock::Kind::exclusive, 0,
                        platform::system_clock()),
            platform::FileLock::Result::locked);
  // TRG_LOCK_WAIT=0 keeps trgn from waiting, so the test gets its answer at once.
  ProgramResult r = query({"report"}, "", {"TRG_LOCK_WAIT=0"});
  EXPECT_EQ(r.status, 100);
  EXPECT_EQ(r.out, "database " + program_.base() + " is locked by another run\n");
  writer.release();
  // After the release the same query finds REPORT, which shows that the lock alone caused the
  // earlier 100.
  r = query({"report"}, "", {"TRG_LOCK_WAIT=0"});
  EXPECT_EQ(r.status, 101);
}

TEST_F(TrgnTest, EditorGetsTheQuotedPathAndTheLine) {
  // %d becomes the line and %s the path. Because the fake editor logs each argument on its own
  // line, the log shows "+1" and the path of the oddly named file as two separate arguments.
  const std::string form = "-E" + editor() + " +%d %s";
  const std::string question = "' found - edit? (Y[es] N[o] Q[uit]) ";
  ProgramResult r = query({"-e", form, "odd"}, "y");
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(r.out, "'ODD" + question + "Y\n");
  // The answer "y" is echoed in upper case after the question, and the editor gets the line and
  // the path of ODD's file.
  EXPECT_EQ(editor_log(), "+1\n" + s_ + kOddName + "\n");
  std::filesystem::remove(program_ / "editor.log");

  // Other keys are passed over; N goes on, Q ends.
  r = query({"-e", form, "solve*"}, "x n?Yq");
  EXPECT_EQ(r.out,
            "'SOLVE1" + question + "N\n'SOLVE2" + question + "Y\n'SOLVE3" + question + "Q\n");
  EXPECT_EQ(editor_log(), "+6\n" + s_ + "solve.f\n");
  std::filesystem::remove(program_ / "editor.log");

  // An exact name asks once; the end of input answers Q.
  r = query({"-e", form, "step"}, "yy");
  EXPECT_EQ(r.out, "'STEP" + question + "Y\n");
  r = query({"-e", form, "solve*"}, "");
  EXPECT_EQ(r.out, "'SOLVE1" + question + "Q\n");
  EXPECT_EQ(r.status, 101);
  EXPECT_EQ(editor_log(), "+12\n" + s_ + "solve.f\n");
}

TEST_F(TrgnTest, EditorAsksAgainForChangedFilesAndStartsForMissingOnes) {
  const std::string form = "-E" + editor() + " %s:%d";
  const std::string question = "' found - edit? (Y[es] N[o] Q[uit]) ";
  const std::string changed = "file '" + s_ +
                              "solve.f' has changed, database may be not up-to-date - continue? "
                              "(Y[es] N[o] Q[uit]) ";
  append_to(s_ + "solve.f");
  ProgramResult r = query({"-e", form, "solve*"}, "ynyyq");
  EXPECT_EQ(r.out, "'SOLVE1" + question + "Y\n" + changed + "N\n'SOLVE2" + question + "Y\n" +
                       changed + "Y\n'SOLVE3" + question + "Q\n");
  EXPECT_EQ(editor_log(), s_ + "solve.f:6\n");

  std::filesystem::remove(s_ + "init.f");
  r = query({"-e", form, "init"}, "y");
  // For a file that no longer exists, an error is printed, yet the log below shows that the editor
  // is still started with that path.
  EXPECT_EQ(r.out, "'INIT" + question + "Y\nerror, file '" + s_ + "init.f' not found\n");
  EXPECT_EQ(editor_log(), s_ + "solve.f:6\n" + s_ + "init.f:1\n");
}

// The editor template is split into words before the path goes in: a file name
// full of shell syntax reaches the editor as one argument and runs nothing, also
// when the template puts %s in quotes of its own.
TEST_F(TrgnTest, EditorTemplatesNeverReachAShell) {
  const trg::testing::TempDir dir;
  const std::string name = "y$(touch INJECTED).f";
  dir.write(name, "      SUBROUTINE Y\n      END\n");
  // trg analyzes the file in the temporary directory and builds the database that -fP opens there.
  ASSERT_EQ(trg::testing::run_program(TRG_BINARY, {"-GP", name}, dir.path()).status, 0);
  const std::string script = editor();
  // The placeholder is tried in double quotes, in single quotes and bare, because each kind of
  // quote could let the shell expand $(...) in a different way.
  for (const std::string& form :
       {script + " \"%s\" +%d", script + " '%s' +%d", script + " %s +%d"}) {
    SCOPED_TRACE(form);
    const ProgramResult r = trgn({"-fP", "-e", "-E" + form, "y"}, dir.path(), "y");
    EXPECT_EQ(r.status, 101);
    EXPECT_EQ(r.out, "'Y' found - edit? (Y[es] N[o] Q[uit]) Y\n");
    // The editor gets the file name as one argument, with no quotes left in it and nothing
    // expanded.
    EXPECT_EQ(editor_log(), name + "\n+1\n");
    // The fake editor writes its log under the fixture, not in the temporary directory, so that is
    // where the log is removed.
    std::filesystem::remove(program_ / "editor.log");
  }
  // If a shell had ever expanded $(touch INJECTED), this file would exist in the directory where
  // trgn ran.
  EXPECT_FALSE(std::filesystem::exists(dir / "INJECTED"));

  // An editor that cannot be started is named.
  const ProgramResult r = trgn({"-fP", "-e", "-E/nonexistent/vi +%d %s", "y"}, dir.path(), "y");
  // The error includes the system's text for why the editor could not be started.
  EXPECT_EQ(r.out,
            "'Y' found - edit? (Y[es] N[o] Q[uit]) Y\n"
            "error - cannot start '/nonexistent/vi': No such file or directory\n");
}

TEST_F(TrgnTest, EditorCommandFromTheEnvironment) {
  const std::string script = editor();
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string log;
  };
  const std::string odd = s_ + kOddName;
  // The choice order is -E, then TRGNEDIT, then VISUAL, then EDITOR. A value of false in a lower
  // place would start no logging editor, so an empty log would show a wrong choice. VISUAL and
  // EDITOR get "+line path", while an -E form without placeholders gets only the path.
  const Case cases[] = {
      {"TRGNEDIT", {}, {"TRGNEDIT=" + script + " %s %d", "VISUAL=false"}, odd + "\n1\n"},
      {"-E over TRGNEDIT", {"-E" + script + " %d"}, {"TRGNEDIT=false"}, "1\n"},
      {"VISUAL", {}, {"VISUAL=" + script, "EDITOR=false"}, "+1\n" + odd + "\n"},
      {"EDITOR", {}, {"EDITOR=" + script}, "+1\n" + odd + "\n"},
      {"form without placeholders", {"-E" + script}, {}, odd + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> arguments = {"-f" + program_.base(), "-e"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    arguments.push_back("ODD");
    // The exit status is not checked; the editor log alone shows which command was started and
    // with which arguments.
    trgn(arguments, program_.root(), "y", c.environment);
    EXPECT_EQ(editor_log(), c.log);
    std::filesystem::remove(program_ / "editor.log");
  }
}

}  // namespace
}  // namespace trg
