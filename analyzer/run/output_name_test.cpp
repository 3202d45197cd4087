/*
 * Tests accept_output_name in a temporary working directory, with a FakeHost whose screen text is
 * read back and whose dialog answers are scripted. Each case checks both the result and the exact
 * text printed.
 */
#include "analyzer/run/output_name.h"

#include <gtest/gtest.h>

#include "analyzer/run/engine.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace trg {
namespace {

class OutputNameTest : public ::testing::Test {
 protected:
  bool accept(const std::string& name) { return check(name) == OutputNameCheck::accepted; }
  OutputNameCheck check(const std::string& name) {
    return accept_output_name(name, "TRG.LST", engine_.messages, host_.dialogs_);
  }
  trg::testing::TempDir dir_;
  trg::testing::ScopedWorkingDirectory cwd_{dir_.path()};
  trg::testing::FakeHost host_;
  Engine engine_{host_};
};

TEST_F(OutputNameTest, NewNamesAndTheDefaultNameAreAccepted) {
  EXPECT_TRUE(accept("new.lst"));
  dir_.write("trg.lst", "old");
  // "trg.lst" exists, but it matches the default "TRG.LST" ignoring case, so it is accepted with
  // no question and no screen text.
  EXPECT_TRUE(accept("trg.lst"));
  EXPECT_EQ(host_.screen_.text(), "");
  EXPECT_TRUE(host_.dialogs_.questions.empty());
}

TEST_F(OutputNameTest, DirectoryIsRefused) {
  dir_.make_dir("out");
  EXPECT_FALSE(accept("out"));
  EXPECT_EQ(host_.screen_.take(), "output file out is a directory name, using default output file\n");
}

TEST_F(OutputNameTest, ExistingFileAsksAndFollowsTheAnswer) {
  dir_.write("x.lst", "old");
  // Answers are used in order: the first call gets No and falls back to the default name, and the
  // second gets Yes.
  host_.dialogs_.answers = {false, true};
  EXPECT_FALSE(accept("x.lst"));
  EXPECT_EQ(host_.screen_.take(),
            "output file x.lst exists - overwrite? [Y/N] N\nusing default output file TRG.LST\n\n");
  EXPECT_TRUE(accept("x.lst"));
  EXPECT_EQ(host_.screen_.take(), "output file x.lst exists - overwrite? [Y/N] Y\n\n");
  ASSERT_EQ(host_.dialogs_.questions.size(), 2u);
  // The dialog records each question as its title, a colon, then the question text.
  EXPECT_EQ(host_.dialogs_.questions[0], "Warning: Output file exists - overwrite?");
}

// Nobody to answer (no terminal, end of input): neither Yes nor the default name;
// the prompt only gets its line end, and the caller ends the run.
TEST_F(OutputNameTest, UnansweredQuestionIsNeitherYesNorNo) {
  dir_.write("x.lst", "old");
  // With no answers scripted the dialog gives none, so the result is unanswered rather than
  // refused.
  EXPECT_EQ(check("x.lst"), OutputNameCheck::unanswered);
  EXPECT_EQ(host_.screen_.take(), "output file x.lst exists - overwrite? [Y/N] \n");
}

}  // namespace
}  // namespace trg
