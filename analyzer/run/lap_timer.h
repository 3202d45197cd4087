// The lap timer: milliseconds of wall-clock time since its previous call, which
// the driver adds to one of the six phase counters.
#pragma once

#include "platform/clock.h"

namespace trg {

class LapTimer {
 public:
  explicit LapTimer(platform::Clock& clock) : clock_(clock) {}

  // Sets the reference point; the next lap counts from here.
  void start();
  // Milliseconds since the previous call (or start), then moves the reference.
  unsigned lap();

 private:
  platform::Clock& clock_;
  platform::WallTime reference_{};
};

}  // namespace trg
