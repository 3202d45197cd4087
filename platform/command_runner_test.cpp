/*
 * Checks the three steps of a command in turn: splitting a template into words, filling its
 * placeholders inside those words, and starting the result with run_command. Each table case is
 * wrapped in SCOPED_TRACE, so a failure names the input that caused it. The run tests create and
 * remove real files in a temporary directory. They then check that no injected command left a file
 * behind.
 */
#include "platform/command_runner.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/file_system.h"
#include "tests/support/temp_dir.h"

namespace trg::platform {
namespace {

using Words = std::vector<std::string>;

TEST(SplitCommandWords, HonoursTheTemplatesOwnQuotesAndNothingElseOfAShell) {
  struct Case {
    const char* command;
    Words words;
  };
  // Includes shell syntax that must come through as plain words, and empty or blank input that
  // must give no words.
  const Case kCases[] = {
      {"vi +%d %s", {"vi", "+%d", "%s"}},
      {"vi \"%s\" +%d", {"vi", "%s", "+%d"}},
      {"code -g '%s:%d'", {"code", "-g", "%s:%d"}},
      {"  a \t b\nc  ", {"a", "b", "c"}},
      {"\"\" x ''", {"", "x", ""}},
      {"a\\ b", {"a b"}},
      {"\"a\\\"b\\\\c\\$d\\e\"", {"a\"b\\c$d\\e"}},
      {"'it'\"'\"'s'", {"it's"}},
      {"x 'open to the end", {"x", "open to the end"}},
      {"$(touch X) ; `y` > z", {"$(touch", "X)", ";", "`y`", ">", "z"}},
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(split_command_words(c.command), c.words);
  }
}

TEST(FillCommandTemplate, PlaceholdersAreFilledInsideWordsAndNeverSplitAgain) {
  struct Case {
    const char* form;
    const char* path;
    Words words;
  };
  const Case kCases[] = {
      {"vi +%d %s", "/a b.f", {"vi", "+12", "/a b.f"}},
      {"vi \"%s\" +%d", "y$(touch X).f", {"vi", "y$(touch X).f", "+12"}},
      {"code -g %s:%d", "/x.f", {"code", "-g", "/x.f:12"}},
      {"e %d", "/x.f", {"e", "12"}},
      {"open", "/it's.f", {"open", "/it's.f"}},  // no placeholder: the path follows
      {"e 100%% %s", "/x.f", {"e", "100%", "/x.f"}},
      {"e %x %s", "/x.f", {"e", "%x", "/x.f"}},
      {"e %s", "/a%d%s.f", {"e", "/a%d%s.f"}},  // the path is not read again
      {"", "/x.f", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(fill_command_template(c.form, c.path, 12), c.words);
  }
}

TEST(RunCommand, StartsTheProgramWithoutAShell) {
  trg::testing::TempDir dir;
  // Whatever the name holds reaches the program as one argument, run by nobody.
  const std::string names[] = {"y$(touch INJECTED).f", "`touch INJECTED`.f",
                               "a\"; touch INJECTED; \".f", "x;touch INJECTED.f", "it's.f"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string path = dir / name;
    // Each form has to create exactly the named file, whether the placeholder is bare,
    // double-quoted or single-quoted.
    for (const char* form : {"touch %s", "touch \"%s\"", "touch '%s'"}) {
      EXPECT_EQ(run_command(fill_command_template(form, path, 1)), 0);
      EXPECT_TRUE(file_status(path).is_regular);
      EXPECT_TRUE(remove_file(path));
    }
  }
  // Both the temporary directory and the working directory are checked, since either could receive
  // an injected touch.
  EXPECT_FALSE(file_status(dir / "INJECTED").exists);
  EXPECT_FALSE(file_status("INJECTED").exists);
}

TEST(RunCommand, ReportsExitStatusSignalsAndProgramsThatCannotStart) {
  EXPECT_EQ(run_command({"true"}), 0);
  EXPECT_EQ(run_command({"sh", "-c", "exit 7"}), 7);
  // The shell kills itself with signal 9, and run_command maps that to 128 + 9.
  EXPECT_EQ(run_command({"sh", "-c", "kill -9 $$"}), 128 + 9);
  int error = 0;
  EXPECT_EQ(run_command({"/nonexistent/editor", "x"}, &error), -1);
  EXPECT_EQ(error, ENOENT);
  error = 0;
  // A name without '/' is looked up on PATH, and ENOENT comes back through the report pipe.
  EXPECT_EQ(run_command({"no-such-editor-anywhere"}, &error), -1);
  EXPECT_EQ(error, ENOENT);
  error = 0;
  // No words at all fails before any fork.
  EXPECT_EQ(run_command({}, &error), -1);
  EXPECT_EQ(error, ENOENT);
}

}  // namespace
}  // namespace trg::platform
