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

class StdoutScreen final : public ScreenSink {
 public:
  void show(std::string_view text) override;
};

}  // namespace trg
