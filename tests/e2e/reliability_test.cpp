// trg where a hostile user or a busy machine would meet it: special files where a
// source, a list or a table belongs, outputs that must be replaced whole, and the
// runs that must not exit 0 although something asked for is missing. Each run is
// bounded by `timeout`, so that a read that blocks fails the test instead of
// hanging it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "platform/file_system.h"
#include "tests/support/run_program.h"

namespace trg {
namespace {

using trg::testing::ProgramResult;
using trg::testing::read_file;
using trg::testing::TempDir;

const std::string kBanner = "TRG 1.0 - FORTRAN source code analyzer\n";
const std::string kSource = "      PROGRAM A\n      CALL B\n      END\n";

// trg in `dir` with `environment` ("NAME=value") and at most 20 seconds.
ProgramResult trg(const TempDir& dir, std::vector<std::string> arguments,
                  const std::vector<std::string>& environment = {}, const std::string& input = "") {
  std::vector<std::string> command = {"-u", "TRG", "-u", "TRG_LOCK_WAIT"};
  command.insert(command.end(), environment.begin(), environment.end());
  command.insert(command.end(), {"timeout", "20", TRG_BINARY});
  command.insert(command.end(), arguments.begin(), arguments.end());
  return trg::testing::run_program("env", command, dir.path(), input);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Hidden names: the temporary files of outputs.
std::vector<std::string> hidden_files(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.front() == '.') names.push_back(name);
  }
  return names;
}

void make_fifo(const TempDir& dir, const std::string& name) {
  ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0);
}

// Every input must be a regular file: a FIFO, a device or /dev/zero is refused
// at once with a message that says so, and the run goes on without it.
TEST(Reliability, SpecialFilesAreRefusedAtOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::function<void(const TempDir&)> setup;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"FIFO as source",
       {"-N", "a.f", "fifo.f"},
       [](const TempDir& d) { make_fifo(d, "fifo.f"); },
       2,
       "processing a.f\nerror: fifo.f is not a regular file\n"},
      {"device as source",
       {"-N", "/dev/zero", "a.f"},
       {},
       2,
       "error: /dev/zero is not a regular file\nprocessing a.f\n"},
      {"FIFO as include",
       {"-N", "-I", "inc.f"},
       [](const TempDir& d) {
         make_fifo(d, "fifo.inc");
         d.write("inc.f", "      PROGRAM X\n      INCLUDE 'fifo.inc'\n      END\n");
       },
       0,
       "processing inc.f\nerror: include file fifo.inc is not a regular file\n"},
      {"FIFO as list file",
       {"-N", "@fifo.lst", "a.f"},
       [](const TempDir& d) { make_fifo(d, "fifo.lst"); },
       2,
       "error option '@': can't open listfile fifo.lst\nfifo.lst is not a regular file\n"},
      {"FIFO as command file",
       {"-N", "$fifo.cmd", "a.f"},
       [](const TempDir& d) { make_fifo(d, "fifo.cmd"); },
       2,
       "error option '$': can't open command file fifo.cmd\nfifo.cmd is not a regular file\n"},
      {"FIFO as name list",
       {"-N", "-S@fifo.nam", "a.f"},
       [](const TempDir& d) { make_fifo(d, "fifo.nam"); },
       0,
       "error option '-S': can't open listfile fifo.nam\nfifo.nam is not a regular file\n"},
      {"FIFO as table",
       {"-N", "-g"},
       [](const TempDir& d) { make_fifo(d, "KMBFS.DBF"); },
       1,
       "reading database KMB\nerror: database file KMBFS.DBF is not a regular file\n"
       "error opening database - execution stopped\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("a.f", kSource);
    if (c.setup) c.setup(dir);
    const ProgramResult r = trg(dir, c.arguments);
    EXPECT_EQ(r.status, c.status) << r.out;
    EXPECT_TRUE(contains(r.out, kBanner + c.message)) << r.out;
  }
}

// A symbolic link where an output goes is replaced by the output, never written
// through; the appended log refuses one. -time's report still ends the listing
// that -WD= put in the work directory.
TEST(Reliability, OutputsReplaceWhatStandsAtTheirNames) {
  TempDir dir;
  dir.write("a.f", kSource);
  dir.write("victim", "precious\n");
  std::filesystem::create_symlink("victim", dir / "TRG.LST");
  std::filesystem::create_symlink("victim", dir / "TRG.LOG");
  ProgramResult r = trg(dir, {"-L", "a.f"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(read_file(dir / "victim"), "precious\n");
  for (const char* name : {"TRG.LST", "TRG.LOG"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(std::filesystem::is_symlink(dir / name));
  }
  EXPECT_EQ(read_file(dir / "TRG.LST").rfind("╔", 0), 0u);
  EXPECT_TRUE(contains(read_file(dir / "TRG.LOG"), "processing a.f\n"));

  std::filesystem::remove(dir / "TRG.LOG");
  std::filesystem::create_symlink("victim", dir / "TRG.LOG");
  r = trg(dir, {"-LL", "a.f"});
  EXPECT_EQ(r.status, 2) << r.out;  // the log asked for is missing
  EXPECT_TRUE(contains(r.out, "error option '-L': cannot open logging file, write to screen\n"));
  EXPECT_EQ(read_file(dir / "victim"), "precious\n");

  dir.make_dir("work");
  dir.write("work/a.f", kSource);
  r = trg(dir, {"-WD=work", "-time", "a.f"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(read_file(dir / "work/TRG.LST"), "\nRuntime information [min:sec.msec]"));
  EXPECT_FALSE(contains(read_file(dir / "TRG.LST"), "Runtime information"));
  EXPECT_TRUE(hidden_files(dir).empty());
}

// A full disk while the listing is written: the run stops with the disk-full
// message, and the listing of the run before is still there, whole.
TEST(Reliability, AFullDiskLeavesThePreviousListing) {
  TempDir dir;
  dir.write("a.f", kSource);
  dir.write("TRG.LST", "the previous listing\n");
  // A file size limit of 4 blocks, its signal ignored so that writes fail instead.
  const ProgramResult r = trg::testing::run_program(
      "sh", {"-c", "trap '' XFSZ; ulimit -f 4; exec \"$0\" \"$@\"", TRG_BINARY, "a.f"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "\ndisk full or disk writing error - execution stopped\n")) << r.out;
  EXPECT_EQ(read_file(dir / "TRG.LST"), "the previous listing\n");
  EXPECT_TRUE(hidden_files(dir).empty());
}

// Runs that cannot do all that was asked end with exit status 2: early, when
// going on would do the wrong thing; at the end, after what can still be done.
TEST(Reliability, MissingRequestsExitTwo) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;
    bool listing;  // TRG.LST is written
  };
  const Case cases[] = {
      {"work directory that cannot be entered",
       {"-WD=missing", "a.f"},
       "error option '-WD=': can't change to directory missing: No such file or directory\n",
       false},
      {"named source that cannot be read",
       {"missing.f", "a.f"},
       "error opening missing.f: No such file or directory\nprocessing a.f\n",
       true},
      {"existing -o file and nobody to answer",
       {"-oold.lst", "a.f"},
       "output file old.lst exists - overwrite? [Y/N] \n"
       "error: output file old.lst exists and nobody answered whether to overwrite it"
       " - nothing written\n",
       false},
      {"database in a directory that does not exist",
       {"-Gmissing/dir/HEAT", "a.f"},
       "writing database missing/dir/HEAT\n"
       "error: cannot create database file missing/dir/HEATFS.DBF\nerror opening database\n",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write("a.f", kSource);
    dir.write("old.lst", "old\n");
    const ProgramResult r = trg(dir, c.arguments);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_TRUE(contains(r.out, c.message)) << r.out;
    EXPECT_EQ(platform::file_status(dir / "TRG.LST").exists, c.listing);
    EXPECT_EQ(read_file(dir / "old.lst"), "old\n");
  }
}

// Another run holds the database: a writer and a reader give up after the wait
// (TRG_LOCK_WAIT) with exit status 2, and the database stays as it was. A run
// that reads and writes one base takes the two locks in turn.
TEST(Reliability, ALockedDatabaseIsLeftAlone) {
  TempDir dir;
  dir.write("a.f", kSource);
  ASSERT_EQ(trg(dir, {"-G", "-N", "a.f"}).status, 0);
  const std::string table = read_file(dir / "KMBFS.DBF");
  {
    platform::FileLock other_run;
    ASSERT_EQ(other_run.lock(dir / "KMBFX.LCK", platform::FileLock::Kind::exclusive, 0,
                             platform::system_clock()),
              platform::FileLock::Result::locked);
    dir.write("a.f", "      PROGRAM B\n      END\n");
    ProgramResult r = trg(dir, {"-G", "-N", "a.f"}, {"TRG_LOCK_WAIT=0"});
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_TRUE(contains(r.out, "writing database KMB\ndatabase KMB is locked by another run\n"));
    r = trg(dir, {"-g", "-N"}, {"TRG_LOCK_WAIT=0"});
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_EQ(r.out, kBanner + "reading database KMB\ndatabase KMB is locked by another run\n");
    EXPECT_EQ(read_file(dir / "KMBFS.DBF"), table);
  }
  const ProgramResult r = trg(dir, {"-g", "-G", "-N"}, {"TRG_LOCK_WAIT=0"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "writing database KMB\nPhase 1 of 3\n")) << r.out;
  EXPECT_TRUE(hidden_files(dir).empty());
}

}  // namespace
}  // namespace trg
