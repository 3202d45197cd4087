/*
 * Lets the host dispatch events from long loops at most once per kGateMs. The gate opens on the
 * first call after construction or reset(), then only after 200 ms since the last tick.
 */
#include "analyzer/run/pump.h"

#include "analyzer/run/unwind.h"

namespace trg {

bool Pump::gate_due() {
  std::uint64_t now = clock_.monotonic_ms();
  if (gate_open_ || now - last_tick_ >= kGateMs) {
    gate_open_ = false;
    return true;
  }
  return false;
}

void Pump::pump() {
  if (!gate_due()) return;
  for (;;) {
    // A false return from dispatch_pending, meaning a quit request, becomes an abort. While a
    // pause holds without an abort, the loop waits and dispatches again.
    if (!requests_.abort && !events_.dispatch_pending()) requests_.abort = true;
    if (requests_.abort || !requests_.pause) break;
    events_.wait_for_events();
  }
  last_tick_ = clock_.monotonic_ms();
  if (requests_.abort && control_.cleanup_depth == 0) {
    throw RunUnwind{UnwindReason::abort_requested};
  }
}

void Pump::pump_quiet() {
  if (!gate_due()) return;
  events_.dispatch_pending();
  last_tick_ = clock_.monotonic_ms();
}

void Pump::unwind_if_aborted() {
  if (requests_.abort && control_.cleanup_depth == 0) {
    throw RunUnwind{UnwindReason::abort_requested};
  }
}

void Pump::wait_pumping(unsigned ms) {
  std::uint64_t until = clock_.monotonic_ms() + ms;
  while (clock_.monotonic_ms() < until) {
    pump();
    clock_.sleep_ms(5);
  }
}

}  // namespace trg
