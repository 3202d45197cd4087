#include "platform/interrupts.h"

#include <csignal>

namespace trg::platform {

namespace {

std::atomic<bool>* quit_flag = nullptr;
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

extern "C" void on_quit_signal(int) {
  if (quit_flag != nullptr) quit_flag->store(true, std::memory_order_relaxed);
}

}  // namespace

void install_quit_handlers(std::atomic<bool>* flag) {
  quit_flag = flag;
  struct sigaction action {};
  action.sa_handler = on_quit_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace trg::platform
