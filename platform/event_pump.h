// The host's event loop as the engine's message pump sees it. A console host has
// nothing to dispatch; a GUI host processes its pending events here.
#pragma once

namespace trg::platform {

class EventPump {
 public:
  virtual ~EventPump() = default;
  // Dispatches every pending event. Returns false when a quit request was met.
  virtual bool dispatch_pending() = 0;
  // Called while the engine waits (paused): give the host time to produce events.
  virtual void wait_for_events() {}
};

class NullEventPump final : public EventPump {
 public:
  bool dispatch_pending() override { return true; }
};

}  // namespace trg::platform
