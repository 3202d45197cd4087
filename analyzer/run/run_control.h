// The control state of one analyzer run: result, requests from the host, clean-up
// depth, phase timers and totals. The host owns RunRequests (it sets them from its
// Stop, Pause and Abort commands or from signals); the run only reads them, except
// that the pump sets `abort` when it meets a quit request.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace trg {

struct RunRequests {
  std::atomic<bool> stop{false};
  std::atomic<bool> pause{false};
  std::atomic<bool> abort{false};

  void clear() {
    stop = false;
    pause = false;
    abort = false;
  }
};

enum class Phase : int {
  preprocessing = 0,
  analysis,
  output,
  database_read,
  database_write,
  misc,
};

struct PhaseTimes {
  std::array<unsigned long, 6> ms{};
  unsigned long& operator[](Phase phase) { return ms[static_cast<int>(phase)]; }
  unsigned long operator[](Phase phase) const { return ms[static_cast<int>(phase)]; }
  unsigned long total() const {
    unsigned long sum = 0;
    for (unsigned long v : ms) sum += v;
    return sum;
  }
};

// How a run ended, beyond its 0/1 result: a run that stopped early in order
// ("nothing to do!", colliding or unopenable output files) still has result 0.
enum class RunEnding {
  completed,
  ended_early,
  unwound,
};

struct RunControl {
  int result = 0;
  RunEnding ending = RunEnding::completed;
  int cleanup_depth = 0;
  std::string saved_directory;
  std::string work_directory;
  PhaseTimes phase_times;
  std::uint32_t lines_total = 0;
  std::uint32_t bytes_total = 0;
  std::array<unsigned, 3> number_base{};
  // The run went on past a problem the user must fix: a requested output that
  // could not be created or written, or a named source that could not be read.
  // The run completes as far as it can, and trg then exits 2.
  bool request_failed = false;
};

}  // namespace trg
