#include "analyzer/driver/analyzer_main.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/file_system.h"
#include "tests/support/fake_host.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace trg {
namespace {

using trg::testing::FakeHost;
using trg::testing::TempDir;

class AnalyzerMainTest : public ::testing::Test {
 protected:
  RunOutcome run(std::vector<const char*> args) {
    args.insert(args.begin(), "trg");
    return run_analyzer(static_cast<int>(args.size()), args.data(), host_);
  }
  std::string screen() { return host_.screen_.take(); }

  TempDir dir_;
  trg::testing::ScopedWorkingDirectory cwd_{dir_.path()};
  FakeHost host_;
};

TEST_F(AnalyzerMainTest, NoArgumentsShowsBannerAndHelpAndCompletes) {
  RunOutcome outcome = run({});
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.ending, RunEnding::completed);
  std::string text = screen();
  EXPECT_EQ(text.rfind("TRG 1.0 - FORTRAN source code analyzer\n"
                       "Syntax: TRGWIN [options [$cmdfile]] <[+]file> <@filelist>\n",
                       0),
            0u);
  EXPECT_FALSE(platform::file_status("TRG.LST").exists);
}

TEST_F(AnalyzerMainTest, OnlyOptionsIsNothingToDoWithoutOutputFile) {
  RunOutcome outcome = run({"-time"});
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.ending, RunEnding::ended_early);
  std::string text = screen();
  EXPECT_EQ(text.rfind("TRG 1.0 - FORTRAN source code analyzer\nnothing to do!\n", 0), 0u);
  EXPECT_NE(text.find("\nRuntime information [min:sec.msec]"), std::string::npos);
  EXPECT_FALSE(platform::file_status("TRG.LST").exists);
}

TEST_F(AnalyzerMainTest, IllegalOptionAndHelpUnwindWithoutRunTimeReport) {
  RunOutcome outcome = run({"-time", "-A"});
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.ending, RunEnding::unwound);
  EXPECT_EQ(screen(),
            "TRG 1.0 - FORTRAN source code analyzer\n"
            "illegal option 'A' (use option -? for help)\n");
  EXPECT_EQ(run({"-??"}).result, 1);
  EXPECT_EQ(screen().find("----"), std::string::npos);
}

TEST_F(AnalyzerMainTest, CollidingOutputNamesEndEarly) {
  struct Case {
    std::vector<const char*> args;
    const char* message;
  };
  const Case cases[] = {
      {{"-ox.htm", "-HTMLPREX", "a.f"},
       "error: identical names for output file and HTML-output file\n"},
      {{"-oout/trg.htm", "-HTMLout//", "a.f"},
       "error: identical names for output file and HTML-output file\n"},
      {{"-oX.RTF", "-RTFX.RTF", "a.f"},
       "error: identical names for output file and RTF-output file\n"},
      {{"-HTML", "-RTFtrg.htm", "a.f"},
       "error: identical names for HTML-output file and RTF-output file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    RunOutcome outcome = run(c.args);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.ending, RunEnding::ended_early);
    EXPECT_NE(screen().find(c.message), std::string::npos);
  }
}

// The system's reason ends its line, as every message does: what follows (here
// the run-time report) starts a line of its own.
TEST_F(AnalyzerMainTest, AnOutputFileThatCannotBeOpenedIsNamedOnALineOfItsOwn) {
  dir_.write("a.f", "      END\n");
  RunOutcome outcome = run({"-time", "-omissing/out.lst", "a.f"});
  EXPECT_EQ(outcome.ending, RunEnding::ended_early);
  EXPECT_NE(screen().find("\nerror opening output file missing/out.lst: No such file or "
                          "directory\n\nRuntime information"),
            std::string::npos);
}

// "--" ends the options: what follows are file names, whatever they begin with,
// on one scanning thread or several.
TEST_F(AnalyzerMainTest, DoubleDashEndsTheOptions) {
  dir_.write("-dash.f", "      SUBROUTINE DASH\n      END\n");
  dir_.write("@at.f", "      SUBROUTINE AT\n      END\n");
  dir_.write("$cmd.f", "      SUBROUTINE CMD\n      END\n");
  for (unsigned threads : {1u, 2u}) {
    SCOPED_TRACE(threads);
    host_.scan_thread_count = threads;
    RunOutcome outcome = run({"-N", "--", "-dash.f", "@at.f", "$cmd.f", "--"});
    EXPECT_EQ(outcome.ending, RunEnding::completed);
    const std::string text = screen();
    EXPECT_NE(text.find("processing -dash.f\nprocessing @at.f\nprocessing $cmd.f\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("error opening --: No such file or directory\n"), std::string::npos);
  }
  // Without it the name is taken for an option, and nothing is left to do.
  EXPECT_EQ(run({"-N", "-dash.f"}).ending, RunEnding::ended_early);
  EXPECT_NE(screen().find("nothing to do!\n"), std::string::npos);
}

// The log and the output file as one file, however spelled (-o before -L, so that
// the log does not exist yet when -o is read): the run ends before writing and the
// log holds the message, ungarbled.
TEST_F(AnalyzerMainTest, OutputFileThatIsTheLogEndsEarly) {
  dir_.make_dir("sub");
  for (const char* output : {"-oTRG.LOG", "-o./sub/../TRG.LOG"}) {
    SCOPED_TRACE(output);
    platform::remove_file("TRG.LOG");
    RunOutcome outcome = run({output, "-L+", "a.f"});
    EXPECT_EQ(outcome.ending, RunEnding::ended_early);
    EXPECT_NE(screen().find("error: identical names for output file and logging file\n"),
              std::string::npos);
    std::string log = trg::testing::read_file(dir_.path() + "/TRG.LOG");
    EXPECT_NE(log.find("error: identical names for output file and logging file\n"),
              std::string::npos);
    EXPECT_EQ(log.find("output file : "), std::string::npos);
  }
}

TEST_F(AnalyzerMainTest, AbortDuringTheRunUnwinds) {
  // The host's Abort arrives while the banner is shown; the pump acts on it at
  // its next turn, once 200 ms have passed.
  host_.clock_.step_ms = 100;
  host_.events_.on_dispatch = [this] {
    host_.requests().abort = true;
    return true;
  };
  RunOutcome outcome = run({"-time", "a.f"});
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(screen().find("nothing to do!"), std::string::npos);
}

// An abort (an interrupt) while the listing is written: the run unwinds, and the
// listing of the run before stays, whole; no temporary file is left behind.
TEST_F(AnalyzerMainTest, AbortWhileTheListingIsWrittenKeepsThePreviousOne) {
  std::string source;
  for (int i = 0; i < 200; ++i) {
    source += "      SUBROUTINE S" + std::to_string(i) + "\n      CALL S" + std::to_string(i + 1) +
              "\n      END\n";
  }
  dir_.write("a.f", source);
  dir_.write("TRG.LST", "previous\n");
  auto temporary_files = [this] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      count += entry.path().filename().string().front() == '.';
    }
    return count;
  };
  bool listing_was_open = false;
  host_.clock_.step_ms = 100;
  host_.events_.on_dispatch = [&] {
    if (temporary_files() > 0) {
      listing_was_open = true;
      host_.requests().abort = true;
    }
    return true;
  };
  RunOutcome outcome = run({"a.f"});
  EXPECT_TRUE(listing_was_open);
  EXPECT_EQ(outcome.ending, RunEnding::unwound);
  EXPECT_NE(screen().find("writing output file TRG.LST"), std::string::npos);
  EXPECT_EQ(trg::testing::read_file(dir_ / "TRG.LST"), "previous\n");
  EXPECT_EQ(temporary_files(), 0);
}

TEST_F(AnalyzerMainTest, FullDiskUnderTheLogIsOneMessageAndResultOne) {
  RunOutcome outcome;
  {
    trg::testing::FileSizeLimit full_disk(1);
    outcome = run({"-L", "-time"});
  }
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.ending, RunEnding::unwound);
  std::string text = screen();
  std::string message = "\ndisk full or disk writing error - execution stopped\n";
  ASSERT_NE(text.find(message), std::string::npos);
  EXPECT_EQ(text.find(message), text.rfind(message));
  EXPECT_EQ(text.find("Runtime information"), std::string::npos);
  EXPECT_EQ(host_.dialogs_.errors, (std::vector<std::string>{"Fatal Error: Disk full or disk writing error!"}));

  // The next run in the same process starts clean: no log, default options.
  ::unlink("TRG.LOG");
  host_.dialogs_.errors.clear();
  outcome = run({"-u"});
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(screen(), "TRG 1.0 - FORTRAN source code analyzer\nnothing to do!\n");
  EXPECT_FALSE(platform::file_status("TRG.LOG").exists);
  EXPECT_TRUE(host_.dialogs_.errors.empty());
}

// The GUI keeps its 0/1 result; trg's exit status also says whether something
// asked for is missing although the run went on (2).
TEST_F(AnalyzerMainTest, ExitStatusFollowsTheOutcome) {
  struct Case {
    RunOutcome outcome;
    int status;
  };
  const Case cases[] = {
      {{0, RunEnding::completed, false}, 0}, {{0, RunEnding::ended_early, false}, 2},
      {{1, RunEnding::unwound, false}, 1},   {{0, RunEnding::completed, true}, 2},
      {{1, RunEnding::unwound, true}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(exit_status(c.outcome), c.status);
  }
  dir_.write("a.f", "      PROGRAM A\n      END\n");
  RunOutcome outcome = run({"-N", "missing.f", "a.f"});
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.ending, RunEnding::completed);
  EXPECT_TRUE(outcome.request_failed);
  EXPECT_FALSE(run({"-N", "a.f"}).request_failed);
}

TEST_F(AnalyzerMainTest, WorkDirectoryIsRestoredAfterTheRun) {
  std::string before = platform::current_directory();
  dir_.make_dir("work");
  run({"-WD=work", "-u"});
  EXPECT_EQ(platform::current_directory(), before);
}

}  // namespace
}  // namespace trg
