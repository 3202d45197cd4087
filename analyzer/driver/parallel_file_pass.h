// The file pass on several threads. The file arguments are expanded first, on
// the run's thread, into a list of files and of the texts the expansion printed;
// worker threads scan the files ahead, each into a journal of its own, while the
// run's thread takes the list in order: it prints the texts, and replays each
// journal into the run's model, or scans the file itself when the journal does
// not fit (the file depends on the files before it). The run ends as the pass on
// one thread would end it: the same model, the same texts in the same order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "analyzer/driver/scan_journal.h"
#include "analyzer/run/messages.h"
#include "analyzer/source/file_arguments.h"

namespace trg {

struct Run;
class ScanWorker;

// Whether the run's file pass may use worker threads: not when the include files
// are expanded or a database or -D names fill the model before the pass (the
// files would then depend on what is there), nor with fewer than two threads.
bool file_pass_may_run_in_parallel(const Run& run, unsigned threads);

class ParallelFilePass final : public source::FileSink, public MessageRecorder {
 public:
  // Starts `threads` workers, which wait for files.
  ParallelFilePass(Run& run, unsigned threads);
  // Stops and joins the workers, whatever state the pass is in.
  ~ParallelFilePass() override;
  ParallelFilePass(const ParallelFilePass&) = delete;
  ParallelFilePass& operator=(const ParallelFilePass&) = delete;

  // Expands the run's file arguments and list files, then takes the list in order
  // until it ends or a stop is requested.
  void run();

  // source::FileSink: a file of the expansion, for the workers.
  void process_file(const std::string& path) override;
  // MessageRecorder: a text of the expansion, printed in its turn.
  void record(MessageChannel channel, std::string_view text) override;

 private:
  struct Slot {
    bool is_file = false;
    MessageChannel channel = MessageChannel::screen;
    std::string text;  // the path of a file
    bool scanned = false;
    bool scan_here = false;  // left to the run's thread
    std::unique_ptr<ScanJournal> journal;  // made by the scan
    std::exception_ptr error;
  };

  void add(std::unique_ptr<Slot> slot);
  void expand_arguments();
  void work();
  // A slot waits for a worker, and is not too far ahead of the run's thread (the
  // mutex is held).
  bool claimable() const;
  // Returns the slot at `index` once it is scanned, scanning files further on
  // (or pumping) while a worker scans it.
  Slot& wait_for(std::size_t index);
  // Scans a slot's file into its journal on the run's thread.
  void scan_ahead(Slot& slot);
  // Scans a slot's file, when it has one for a worker, into a new journal; an
  // exception is kept in the slot for its turn. Any thread, without the mutex.
  static void scan_into_journal(ScanWorker& worker, Slot& slot);
  void take(Slot& slot);
  void stop_workers();

  Run& run_;
  source::FileArguments arguments_;

  std::mutex mutex_;
  std::condition_variable work_ready_;  // for the workers
  std::condition_variable slot_done_;   // for the run's thread
  std::deque<std::unique_ptr<Slot>> slots_;
  std::size_t next_to_claim_ = 0;
  std::size_t taken_ = 0;  // slots the run's thread is done with
  bool expansion_over_ = false;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
  std::vector<ScanWorker*> scanners_;       // the workers' scanners, while they run
  std::unique_ptr<ScanWorker> own_worker_;  // the run's thread's, made when first needed
};

}  // namespace trg
