// Where screen text goes: the console's standard output, the GUI's message
// window, or a test's capture buffer.
#pragma once

#include <string_view>

namespace trg {

class ScreenSink {
 public:
  virtual ~ScreenSink() = default;
  virtual void show(std::string_view text) = 0;
};

// Flushed after every text on a terminal, where progress must show at once; into
// a file or a pipe the stream's buffer gathers the texts (the error box flushes
// it before it writes to standard error, and so does the exit).
class StdoutScreen final : public ScreenSink {
 public:
  StdoutScreen();
  void show(std::string_view text) override;

 private:
  bool flush_each_text_;
};

}  // namespace trg
