/*
 * Measures wall-clock laps: start() sets the reference time, and each lap() returns the
 * milliseconds since that reference and then moves it to now.
 */
#include "analyzer/run/lap_timer.h"

namespace trg {

void LapTimer::start() { reference_ = clock_.wall_time(); }

unsigned LapTimer::lap() {
  platform::WallTime now = clock_.wall_time();
  long long seconds = now.seconds - reference_.seconds;
  long long millis = static_cast<long long>(now.milliseconds) - reference_.milliseconds;
  if (millis < 0) {  // borrow a second when the milliseconds went down
    millis += 1000;
    seconds -= 1;
  }
  reference_ = now;
  long long total = seconds * 1000 + millis;
  // If the clock went backwards, the result is 0 rather than a negative number wrapped into a huge
  // unsigned value.
  return total < 0 ? 0u : static_cast<unsigned>(total);
}

}  // namespace trg
