#include "platform/clock.h"

#include <time.h>

#include <cerrno>

namespace trg::platform {

namespace {

class SystemClock final : public Clock {
 public:
  WallTime wall_time() override {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return WallTime{static_cast<std::int64_t>(ts.tv_sec),
                    static_cast<unsigned>(ts.tv_nsec / 1000000)};
  }

  // The coarse clock is read without a system call and costs a few nanoseconds;
  // its resolution of a few milliseconds is ample for the pump's 200 ms gate,
  // which reads it at every line and token.
  std::uint64_t monotonic_ms() override {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
           static_cast<std::uint64_t>(ts.tv_nsec / 1000000);
  }

  void sleep_ms(unsigned milliseconds) override {
    timespec ts{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
  }
};

}  // namespace

Clock& system_clock() {
  static SystemClock clock;
  return clock;
}

}  // namespace trg::platform
