// A host for tests: captures the screen, runs a controllable clock, answers
// questions from a script and records error boxes and hook calls.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "analyzer/run/analyzer_host.h"

namespace trg::testing {

class CaptureScreen final : public ScreenSink {
 public:
  void show(std::string_view text) override { text_ += text; }
  std::string take() { return std::exchange(text_, std::string()); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class FakeClock final : public platform::Clock {
 public:
  platform::WallTime wall_time() override {
    return platform::WallTime{static_cast<std::int64_t>(now_ms / 1000),
                              static_cast<unsigned>(now_ms % 1000)};
  }
  // Each reading moves the clock on by `step_ms`, so gated code makes progress.
  std::uint64_t monotonic_ms() override { return now_ms += step_ms; }
  void sleep_ms(unsigned ms) override { now_ms += ms; }

  std::uint64_t now_ms = 1000000;
  std::uint64_t step_ms = 0;
};

class ScriptedDialogs final : public platform::Dialogs {
 public:
  // The scripted answers in turn; none once they are used up.
  platform::Answer ask_yes_no(std::string_view text, std::string_view title) override {
    questions.push_back(std::string(title) + ": " + std::string(text));
    if (answers.empty()) return platform::Answer::none;
    bool answer = answers.front();
    answers.pop_front();
    return answer ? platform::Answer::yes : platform::Answer::no;
  }
  void show_error(std::string_view text, std::string_view title) override {
    errors.push_back(std::string(title) + ": " + std::string(text));
  }

  std::deque<bool> answers;
  std::vector<std::string> questions;
  std::vector<std::string> errors;
};

// Runs `on_dispatch` at every dispatch; it may set requests or advance the clock.
class ScriptedEvents final : public platform::EventPump {
 public:
  bool dispatch_pending() override {
    ++dispatches;
    return on_dispatch ? on_dispatch() : true;
  }
  void wait_for_events() override {
    ++waits;
    if (on_wait) on_wait();
  }

  std::function<bool()> on_dispatch;
  std::function<void()> on_wait;
  int dispatches = 0;
  int waits = 0;
};

class FakeHost final : public AnalyzerHost {
 public:
  ScreenSink& screen() override { return screen_; }
  platform::EventPump& events() override { return events_; }
  platform::Dialogs& dialogs() override { return dialogs_; }
  platform::Clock& clock() override { return clock_; }
  void on_scanning_over() override { ++scanning_over_calls; }
  // Not the machine's count: every test scans with the same number of threads.
  unsigned scan_threads() const override { return scan_thread_count; }

  CaptureScreen screen_;
  ScriptedEvents events_;
  ScriptedDialogs dialogs_;
  FakeClock clock_;
  int scanning_over_calls = 0;
  unsigned scan_thread_count = 2;
};

}  // namespace trg::testing
