// Runs a program of ours as a separate process in a directory and collects its
// standard output and exit status, for whole-program tests.
#pragma once

#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/support/temp_dir.h"

namespace trg::testing {

struct ProgramResult {
  int status = -1;
  std::string out;
};

// `program` and `arguments` are quoted for the shell; `input` is fed to standard input.
inline ProgramResult run_program(const std::string& program, const std::vector<std::string>& arguments,
                                 const std::string& directory, const std::string& input = "") {
  TempDir scratch;
  std::string in = scratch.write("stdin", input);
  std::string command = "cd " + platform::shell_quote(directory) + " && " + platform::shell_quote(program);
  for (const std::string& a : arguments) command += " " + platform::shell_quote(a);
  command += " <" + platform::shell_quote(in) + " >" + platform::shell_quote(scratch / "stdout") + " 2>&1";
  ProgramResult result;
  result.status = platform::run_shell_command(command);
  result.out = read_file(scratch / "stdout");
  return result;
}

}  // namespace trg::testing
