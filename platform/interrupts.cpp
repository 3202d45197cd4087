#include "platform/interrupts.h"

#include <unistd.h>

#include <csignal>

#include "platform/file_writer.h"

namespace trg::platform {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<bool>* quit_flag = nullptr;
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

// Only async-signal-safe calls from here on: unlinkat, sigaction, sigprocmask,
// raise, _exit.
[[noreturn]] void end_process(int signal_number) {
  remove_temporary_files_now();
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal_number, &standard, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal_number);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // not reached: the default action of these signals ends
}

extern "C" void on_quit_signal(int signal_number) {
  if (quit_flag == nullptr || quit_flag->exchange(true, std::memory_order_relaxed)) {
    end_process(signal_number);
  }
}

extern "C" void on_cleanup_signal(int signal_number) { end_process(signal_number); }

void install(void (*handler)(int)) {
  for (int signal_number : kSignals) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) != 0) continue;
    // A program started in the background keeps its interrupts ignored.
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (int other : kSignals) sigaddset(&action.sa_mask, other);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read returns with EINTR
    sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace

void install_quit_handlers(std::atomic<bool>* flag) {
  quit_flag = flag;
  install(on_quit_signal);
}

void install_cleanup_handlers() { install(on_cleanup_signal); }

}  // namespace trg::platform
