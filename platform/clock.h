// Clocks: a wall clock with millisecond resolution (the lap timer) and a
// monotonic millisecond tick (the pump's gate). Tests substitute FakeClock-like
// implementations of the interface.
#pragma once

#include <cstdint>

namespace trg::platform {

struct WallTime {
  std::int64_t seconds = 0;
  unsigned milliseconds = 0;  // 0..999
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual WallTime wall_time() = 0;
  virtual std::uint64_t monotonic_ms() = 0;
  virtual void sleep_ms(unsigned milliseconds) = 0;
};

// The process's real clock; lives for the whole program.
Clock& system_clock();

}  // namespace trg::platform
