// What the analyzer needs from the program that runs it: a screen, an event loop
// for the pump, dialogs, a clock, the request flags, and the hooks a GUI uses
// (progress display, end of scanning, the finished item index). Every hook does
// nothing by default, which is the console's behaviour.
#pragma once

#include <span>
#include <string_view>
#include <thread>

#include "analyzer/run/run_control.h"
#include "analyzer/run/screen.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/event_pump.h"

namespace trg {

namespace model {
struct Item;
}

class AnalyzerHost {
 public:
  virtual ~AnalyzerHost() = default;

  virtual ScreenSink& screen() = 0;
  virtual platform::EventPump& events() = 0;
  virtual platform::Dialogs& dialogs() = 0;
  virtual platform::Clock& clock() { return platform::system_clock(); }
  RunRequests& requests() { return requests_; }

  // Progress labels such as "PP-File: " and "PP-Line: " with the current values.
  virtual void show_progress_file(std::string_view /*label*/, std::string_view /*name*/) {}
  virtual void show_progress_line(std::string_view /*label*/, unsigned /*line*/) {}
  // The file pass is over (a GUI greys its Stop command).
  virtual void on_scanning_over() {}
  // How many threads the file pass may scan with (one: no worker threads).
  virtual unsigned scan_threads() const {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
  }
  // True when the host wants the item index for its views (a browse run).
  virtual bool wants_item_index() const { return false; }
  // The sorted item index, valid only during the call.
  virtual void on_item_index_ready(std::span<model::Item* const> /*index*/) {}

 private:
  RunRequests requests_;
};

// Standard output, no events, questions answered from standard input.
class ConsoleHost final : public AnalyzerHost {
 public:
  ScreenSink& screen() override { return screen_; }
  platform::EventPump& events() override { return events_; }
  platform::Dialogs& dialogs() override { return dialogs_; }

 private:
  StdoutScreen screen_;
  platform::NullEventPump events_;
  platform::ConsoleDialogs dialogs_;
};

}  // namespace trg
