// The message pump, called from the engine's inner loops. At most every 200 ms it
// lets the host dispatch its events; it holds the run while a pause is requested
// and unwinds it when an abort is requested (never during the final clean-up).
#pragma once

#include <cstdint>

#include "analyzer/run/run_control.h"
#include "platform/clock.h"
#include "platform/event_pump.h"

namespace trg {

class Pump {
 public:
  static constexpr std::uint64_t kGateMs = 200;

  Pump(RunRequests& requests, const RunControl& control, platform::EventPump& events,
       platform::Clock& clock)
      : requests_(requests), control_(control), events_(events), clock_(clock) {}

  // May throw RunUnwind{abort_requested}.
  void pump();
  // Dispatches events once (under the same gate) and never unwinds.
  void pump_quiet();
  // Pumps until `ms` milliseconds have passed.
  void wait_pumping(unsigned ms);
  // Unwinds at once, without waiting for the gate, when an abort is requested
  // (never during the final clean-up): for a wait that a signal has cut short.
  void unwind_if_aborted();

  // True once the host asked to stop (the file pass ends; a report in progress
  // may end early). Read without pumping.
  bool stop_requested() const { return requests_.stop; }

  // Starts the gate again, so that the next call dispatches (a new run).
  void reset() { last_tick_ = 0; gate_open_ = true; }

 private:
  bool gate_due();

  RunRequests& requests_;
  const RunControl& control_;
  platform::EventPump& events_;
  platform::Clock& clock_;
  std::uint64_t last_tick_ = 0;
  bool gate_open_ = true;
};

}  // namespace trg
