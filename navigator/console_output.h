// Where trgn writes its results and messages: standard output, or the file named
// by -o. Every write is checked; a failure throws OutputFailure, which trgn turns
// into its disk-full message and the end of the run.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace trg::nav {

class OutputFailure : public std::runtime_error {
 public:
  OutputFailure() : std::runtime_error("output write failed") {}
};

class ConsoleOutput {
 public:
  // Standard output until redirect() succeeds.
  ConsoleOutput() = default;
  ~ConsoleOutput();
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  // Creates (truncates) `name` and writes there from now on. Returns false, and
  // keeps the current output, when it cannot be opened.
  bool redirect(const std::string& name);

  void write(std::string_view text);
  // Writes out what is buffered (before a key is read or a command runs).
  void flush();
  // Flushes and closes a redirected file; a failure throws like a write.
  void close();

 private:
  std::FILE* file_ = nullptr;  // owned; nullptr means standard output
};

}  // namespace trg::nav
