// Where trgn writes its results and messages: standard output, or the file named
// by -o. Every write is checked; a failure throws OutputFailure, which trgn turns
// into its disk-full message and the end of the run. The -o file replaces an
// earlier one whole when trgn closes it; a run that fails leaves the earlier one.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/file_writer.h"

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

  // Starts a file that replaces `name` and writes there from now on. Returns
  // false, and keeps the current output, when it cannot be created.
  bool redirect(const std::string& name);

  void write(std::string_view text);
  // Writes out what is buffered (before a key is read or a command runs).
  void flush();
  // Flushes, and puts a redirected file in place; a failure throws like a write.
  void close();

 private:
  platform::FileWriter file_;  // standard output while it is not open
  std::string pending_;        // text for the file, written out in blocks
};

}  // namespace trg::nav
