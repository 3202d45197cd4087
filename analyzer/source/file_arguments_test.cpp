/*
 * Runs file-argument expansion over a fixed tree in a temporary directory that is made the working
 * directory. Each test checks what a recording sink received and what the fake host's screen
 * shows. The cases cover names and patterns, the no-match report, a link leading back up the tree,
 * a stop request and list files.
 */
#include "analyzer/source/file_arguments.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "analyzer/run/engine.h"
#include "platform/file_system.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace trg::source {
namespace {

using trg::testing::ScopedWorkingDirectory;
using trg::testing::TempDir;

// Records the files it is given; may ask to stop after a number of them.
class RecordingSink final : public FileSink {
 public:
  // The sink sets the stop flag in the same requests object that FileArguments reads, which is how
  // a test can end an expansion from inside the sink.
  explicit RecordingSink(RunRequests& requests) : requests_(requests) {}
  void process_file(const std::string& path) override {
    paths.push_back(path);
    // After the push the size is at least 1, so the default of 0 never stops. With 2, the second
    // path sets stop and no third path follows.
    if (paths.size() == stop_after) requests_.stop = true;
  }
  std::vector<std::string> paths;
  std::size_t stop_after = 0;

 private:
  RunRequests& requests_;
};

// The tree has a trap for each rule: X.F is a directory that matches *.F, .hidden.f and .git are
// hidden, and a.f differs only in case from *.F.
class FileArgumentsTest : public ::testing::Test {
 protected:
  FileArgumentsTest() {
    dir_.write("a.f", "");
    dir_.write("B.F", "");
    dir_.write("c.f90", "");
    dir_.write(".hidden.f", "");
    dir_.write("X.F/inner.f", "");
    dir_.write("sub/d.f", "");
    dir_.write("sub/deep/e.F", "");
    dir_.write("zsub/f.f", "");
    dir_.write(".git/g.f", "");
    // This is read in the body, after cwd_ has moved into the temporary directory, so it spells
    // that directory as the platform reports it.
    here_ = platform::current_directory();
  }

  std::vector<std::string> expand(const std::string& argument) {
    sink_.paths.clear();
    arguments_.expand(argument);
    return sink_.paths;
  }

  TempDir dir_;
  // Members are built in declaration order, so this follows dir_, whose path it needs. host_
  // likewise comes before the engine, sink and arguments that are built on it.
  ScopedWorkingDirectory cwd_{dir_.path()};
  std::string here_;
  trg::testing::FakeHost host_;
  Engine engine_{host_};
  RecordingSink sink_{host_.requests()};
  FileArguments arguments_{engine_.messages, host_.requests(), sink_};
};

using Paths = std::vector<std::string>;

// Files of the working directory come back bare and the others come back under here_. "*.F" gives
// B.F before a.f because 'B' sorts below 'a' in byte order.
TEST_F(FileArgumentsTest, NamesAndPatterns) {
  struct Case {
    std::string argument;
    Paths paths;
  };
  const Case cases[] = {
      // Matched ignoring case, in byte order; no directories, no hidden files.
      {"*.F", {"B.F", "a.f"}},
      {"?.f90", {"c.f90"}},
      {"X*", {}},
      // The directory part is found ignoring case too.
      {"SUB/*.F", {here_ + "/sub/d.f"}},
      {"sub/?.f", {here_ + "/sub/d.f"}},
      // Files first, then each subdirectory depth first; hidden ones are left.
      {"+*.f",
       {"B.F", "a.f", here_ + "/X.F/inner.f", here_ + "/sub/d.f", here_ + "/sub/deep/e.F",
        here_ + "/zsub/f.f"}},
      {"+sub/*.F", {here_ + "/sub/d.f", here_ + "/sub/deep/e.F"}},
      // A plain name, found ignoring case, or passed on to fail at its open.
      {"A.F", {"a.f"}},
      {"missing.f", {"missing.f"}},
      {"sub/D.F", {here_ + "/sub/d.f"}},
      // Passed over: the names "." and "..", directories, wildcards in directories.
      {".", {}},
      {"..", {}},
      {"sub", {}},
      {"s*/*.f", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(expand(c.argument), c.paths);
  }
  EXPECT_EQ(host_.screen_.take(), "");
}

TEST_F(FileArgumentsTest, NoMatchIsReportedExceptInASearch) {
  EXPECT_EQ(expand("*.q"), Paths{});
  EXPECT_EQ(host_.screen_.take(), "no matching files found for '*.q'\n");
  EXPECT_EQ(expand("+*.q"), Paths{});
  EXPECT_EQ(host_.screen_.take(), "");
}

TEST_F(FileArgumentsTest, ADirectoryReachedTwiceThroughALinkIsSearchedOnce) {
  // sub/deep/up points back at sub, so the search reaches sub twice, yet d.f and e.F still arrive
  // once each.
  ASSERT_EQ(::symlink("..", (dir_ / "sub/deep/up").c_str()), 0);
  EXPECT_EQ(expand("+sub/*.f"), (Paths{here_ + "/sub/d.f", here_ + "/sub/deep/e.F"}));
}

TEST_F(FileArgumentsTest, AStopRequestEndsTheExpansionAtTheNextFile) {
  sink_.stop_after = 2;
  EXPECT_EQ(expand("+*.f"), (Paths{"B.F", "a.f"}));
}

TEST_F(FileArgumentsTest, ListFiles) {
  dir_.write("files.lst",
             "a.f # b.f is left out\n"
             "#comment c.f90\n"
             "  sub/d.f\tC.F90\n");
  std::vector<std::string> record{"earlier"};
  sink_.paths.clear();
  // The list file is named in capitals and is still found. The record keeps each word as written
  // (C.F90), while the sink gets the file that was found (c.f90).
  arguments_.read_list_file("FILES.LST", record);
  EXPECT_EQ(sink_.paths, (Paths{"a.f", here_ + "/sub/d.f", "c.f90"}));
  EXPECT_EQ(record, (std::vector<std::string>{"earlier", "a.f", "sub/d.f", "C.F90"}));
  EXPECT_EQ(host_.screen_.take(), "");

  arguments_.read_list_file("", record);
  arguments_.read_list_file("none.lst", record);
  EXPECT_EQ(host_.screen_.take(),
            "error option '@': no listfile specified\n"
            "error option '@': can't open listfile none.lst\n"
            "No such file or directory\n");
}

}  // namespace
}  // namespace trg::source
