/*
 * Tests that run_shell_command reports exit statuses and deaths by signal, and that shell_quote
 * keeps hostile file names as one literal word.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "tests/support/temp_dir.h"

namespace trg::platform {
namespace {

TEST(RunShellCommand, ReturnsExitStatus) {
  EXPECT_EQ(run_shell_command("exit 0"), 0);
  EXPECT_EQ(run_shell_command("exit 7"), 7);
  // kill -9 $$ kills the shell itself, so the result is 128 plus signal 9, that is 137.
  EXPECT_EQ(run_shell_command("kill -9 $$"), 128 + 9);
}

TEST(ShellQuote, HostileNamesStayOneWordAndRunNothing) {
  trg::testing::TempDir dir;
  const std::string names[] = {"a b.f", "it's.f", "x;touch INJECTED.f", "$(touch INJECTED).f",
                               "`touch INJECTED`.f", "\"q\".f", "back\\slash.f"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::string path = dir / name;
    dir.write(name, "content");
    std::string command = "cat " + shell_quote(path) + " > " + shell_quote(dir / "out");
    ASSERT_EQ(run_shell_command(command), 0);
    EXPECT_EQ(trg::testing::read_file(dir / "out"), "content");
    // Each name tries to create INJECTED or INJECTED.f by a semicolon or a command substitution,
    // and neither file may exist afterwards.
    EXPECT_FALSE(file_status(dir / "INJECTED").exists);
    EXPECT_FALSE(file_status(dir / "INJECTED.f").exists);
  }
}

}  // namespace
}  // namespace trg::platform
