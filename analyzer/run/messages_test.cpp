/*
 * Exercises Messages through an engine on a fake host, inside a temporary working directory so
 * that TRG.LOG and other outputs are written there. The tests cover how screen, message, log and
 * file texts are routed with no log, with a log and with '+'. They also check the warning and
 * error prefix, the 1000-character cut, filtering by the warning mask and the option-error prefix.
 * The last test checks that a failing log write gives one disk-full message, one dialog and an
 * unwind.
 */
#include "analyzer/run/messages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "analyzer/run/engine.h"
#include "analyzer/run/unwind.h"
#include "tests/support/fake_host.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace trg {
namespace {

using trg::testing::FakeHost;
using trg::testing::read_file;
using trg::testing::ScopedWorkingDirectory;
using trg::testing::TempDir;

// A fixed position makes the prefix predictable: "/src/" + "MAIN.F" + "(12): ".
class FixedPosition final : public PositionSource {
 public:
  MessagePosition message_position() const override { return {"/src/", "MAIN.F", 12}; }
};

class MessagesTest : public ::testing::Test {
 protected:
  TempDir dir_;
  // Declared after dir_, so the directory exists before it becomes the working directory, and
  // before engine_, so the log opens there.
  ScopedWorkingDirectory cwd_{dir_.path()};
  FakeHost host_;
  Engine engine_{host_};
  Messages& messages_ = engine_.messages;
};

TEST_F(MessagesTest, WithoutLogEverythingReachesTheScreen) {
  messages_.screen("processing %s\n", "a.f");
  messages_.message("result\n");
  messages_.log("log only\n");
  // With no log open, log() printed nothing, while the screen() and message() texts both reached
  // the screen.
  EXPECT_EQ(host_.screen_.take(), "processing a.f\nresult\n");
}

TEST_F(MessagesTest, LogTakesResultsAndScreenKeepsProgress) {
  ASSERT_TRUE(messages_.open_log(false, false));
  messages_.screen("processing %s\n", "a.f");
  messages_.message("result\n");
  messages_.log("log only\n");
  messages_.close_log();
  EXPECT_EQ(host_.screen_.take(), "processing a.f\n");
  // The screen() progress text is mirrored into the log, and the log() text appears only there.
  EXPECT_EQ(read_file(dir_ / "TRG.LOG"), "processing a.f\nresult\nlog only\n");
}

TEST_F(MessagesTest, LogPlusWritesBothAndAppendKeepsOldText) {
  dir_.write("TRG.LOG", "old\n");
  ASSERT_TRUE(messages_.open_log(true, true));
  messages_.message("result\n");
  messages_.close_log();
  // '+' keeps the result on the screen, and append mode leaves "old\n" in front of it in the log.
  EXPECT_EQ(host_.screen_.take(), "result\n");
  EXPECT_EQ(read_file(dir_ / "TRG.LOG"), "old\nresult\n");
}

TEST_F(MessagesTest, PrintFileGoesToScreenAndFileButNotLog) {
  ASSERT_TRUE(messages_.open_log(false, false));
  OutputFile out(engine_.fatal);
  ASSERT_TRUE(out.open(dir_ / "out.lst", OutputFile::Mode::replace, 100, nullptr));
  messages_.file(&out, "time %d\n", 5);
  out.close();
  messages_.close_log();
  EXPECT_EQ(host_.screen_.take(), "time 5\n");
  EXPECT_EQ(read_file(dir_ / "out.lst"), "time 5\n");
  // file() bypasses emit(), so its text is not mirrored into the open log.
  EXPECT_EQ(read_file(dir_ / "TRG.LOG"), "");
}

TEST_F(MessagesTest, WarningsCarryThePositionPrefixAndOneLineEnd) {
  FixedPosition position;
  messages_.set_position_source(&position);
  messages_.warning(kLevelMain, "function '%s' redefinition", "F");
  messages_.error(kLevelMain, "unclosed\n");
  EXPECT_EQ(host_.screen_.take(),
            "/src/MAIN.F(12): warning: function 'F' redefinition\n"
            "/src/MAIN.F(12): error: unclosed\n");
}

TEST_F(MessagesTest, WarningTextIsCutAtOneThousandCharacters) {
  messages_.warning(kLevelAlways, "%s", std::string(1500, 'x').c_str());
  // With no position source the prefix is "(0): "; the body is cut to 1000 characters and then a
  // line end is added.
  EXPECT_EQ(host_.screen_.take(), "(0): warning: " + std::string(1000, 'x') + "\n");
}

TEST_F(MessagesTest, LevelsAreFilteredByTheMask) {
  unsigned mask = 1;  // level 1: errors and main warnings only
  messages_.bind_warning_mask(&mask);
  messages_.warning(kLevelDetail, "detail");
  messages_.warning(kLevelMain, "main");
  // The mask is read through the pointer on each call, so changing the variable takes effect
  // without binding it again.
  mask = 0;
  messages_.warning(kLevelMain, "hidden");
  messages_.warning(kLevelAlways, "always");
  EXPECT_EQ(host_.screen_.take(), "(0): warning: main\n(0): warning: always\n");
}

TEST_F(MessagesTest, OptionErrorsHaveTheirPrefix) {
  messages_.option_error("'-S': no name specified");
  messages_.option_error("'-%c': x\n", 'Q');
  EXPECT_EQ(host_.screen_.take(),
            "error option '-S': no name specified\nerror option '-Q': x\n");
}

TEST_F(MessagesTest, FailingLogIsOneDiskFullMessageAndAnUnwind) {
  ASSERT_TRUE(messages_.open_log(false, false));
  {
    // A full disk: every write of the log fails.
    trg::testing::FileSizeLimit limit(100);
    try {
      // The text is far longer than the size limit, so writing it to the log fails.
      messages_.message("%s", std::string(10000, 'x').c_str());
      FAIL() << "expected an unwind";
    } catch (const RunUnwind& unwind) {
      EXPECT_EQ(unwind.reason, UnwindReason::disk_full);
    }
    // discard_log() closes the log without reporting again, so exactly one disk-full text and one
    // dialog are expected.
    messages_.discard_log();
  }
  EXPECT_EQ(host_.screen_.take(), "\ndisk full or disk writing error - execution stopped\n");
  ASSERT_EQ(host_.dialogs_.errors.size(), 1u);
  EXPECT_EQ(host_.dialogs_.errors[0], "Fatal Error: Disk full or disk writing error!");
}

}  // namespace
}  // namespace trg
