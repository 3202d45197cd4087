#include "analyzer/driver/parallel_file_pass.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

#include "analyzer/driver/run.h"
#include "analyzer/driver/scan_worker.h"
#include "analyzer/source/file_processor.h"

namespace trg {
namespace {

// How far the workers may scan ahead of the run's thread, in files: their
// journals wait in memory until their turn.
constexpr std::size_t kFilesAhead = 256;
// How often the run's thread pumps while it waits for a worker.
constexpr auto kPumpInterval = std::chrono::milliseconds(20);

// The expansion's texts wait in the list, in order with its files.
class RecordingExpansion {
 public:
  RecordingExpansion(Messages& messages, MessageRecorder& recorder) : messages_(messages) {
    messages_.set_recorder(&recorder);
  }
  ~RecordingExpansion() { messages_.set_recorder(nullptr); }
  RecordingExpansion(const RecordingExpansion&) = delete;
  RecordingExpansion& operator=(const RecordingExpansion&) = delete;

 private:
  Messages& messages_;
};

}  // namespace

bool file_pass_may_run_in_parallel(const Run& run, unsigned threads) {
  const AnalyzerOptions& options = run.options;
  return threads >= 2 && !options.include_scan && !options.read_database &&
         options.alias_texts.empty();
}

ParallelFilePass::ParallelFilePass(Run& run, unsigned threads)
    : run_(run), arguments_(run.engine.messages, run.engine.host.requests(), *this) {
  // The run's thread scans too, whenever it reaches a file no worker has taken.
  const unsigned workers = threads > 1 ? threads - 1 : 0;
  workers_.reserve(workers);
  for (unsigned i = 0; i < workers; ++i) {
    try {
      workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
      // No more threads to be had (a process limit): the run's thread scans what
      // the workers started so far do not.
      break;
    }
  }
}

ParallelFilePass::~ParallelFilePass() { stop_workers(); }

void ParallelFilePass::stop_workers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    // A file still being scanned is not needed any more (an interrupt, or a
    // stop): its scan ends at its next pump instead of holding up the join.
    for (ScanWorker* scanner : scanners_) scanner->abort();
  }
  work_ready_.notify_all();
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
  workers_.clear();
}

void ParallelFilePass::add(std::unique_ptr<Slot> slot) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    slots_.push_back(std::move(slot));
  }
  work_ready_.notify_one();
}

void ParallelFilePass::process_file(const std::string& path) {
  auto slot = std::make_unique<Slot>();
  slot->is_file = true;
  slot->text = path;
  // Such files get their record and no more: nothing for a worker to do.
  slot->scan_here = source::is_assembler_file(path);
  add(std::move(slot));
}

void ParallelFilePass::record(MessageChannel channel, std::string_view text) {
  auto slot = std::make_unique<Slot>();
  slot->channel = channel;
  slot->text.assign(text);
  add(std::move(slot));
}

void ParallelFilePass::work() {
  // A worker that cannot be set up scans nothing: the run's thread scans the
  // files no worker takes.
  std::unique_ptr<ScanWorker> worker;
  try {
    worker = std::make_unique<ScanWorker>(run_.options);
  } catch (...) {
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (stopping_) return;
  scanners_.push_back(worker.get());
  for (;;) {
    work_ready_.wait(lock, [this] {
      return stopping_ || claimable() || (expansion_over_ && next_to_claim_ >= slots_.size());
    });
    if (stopping_ || !claimable()) {
      scanners_.erase(std::find(scanners_.begin(), scanners_.end(), worker.get()));
      return;
    }
    Slot& slot = *slots_[next_to_claim_++];
    lock.unlock();
    scan_into_journal(*worker, slot);
    lock.lock();
    slot.scanned = true;
    slot_done_.notify_all();
  }
}

void ParallelFilePass::expand_arguments() {
  RecordingExpansion recording(run_.engine.messages, *this);
  for (std::size_t i = 0; i < run_.arguments.size(); ++i) {
    const std::string& argument = run_.arguments[i];
    run_.engine.pump.pump();
    if (argument.empty()) continue;
    if (run_.is_list_file(i)) {
      if (!arguments_.read_list_file(std::string_view(argument).substr(1),
                                     run_.options.argument_record)) {
        run_.engine.control.request_failed = true;
      }
    } else {
      arguments_.expand(argument);
    }
    if (run_.engine.host.requests().stop) break;
  }
}

bool ParallelFilePass::claimable() const {
  return next_to_claim_ < slots_.size() && next_to_claim_ < taken_ + kFilesAhead;
}

ParallelFilePass::Slot& ParallelFilePass::wait_for(std::size_t index) {
  std::unique_lock<std::mutex> lock(mutex_);
  Slot& slot = *slots_[index];
  if (next_to_claim_ <= index) {
    // No worker has come this far: this thread scans the file itself.
    next_to_claim_ = index + 1;
    slot.scan_here = true;
    slot.scanned = true;
    return slot;
  }
  while (!slot.scanned) {
    // Rather than wait, scan a file further on, as the workers do.
    if (next_to_claim_ < slots_.size() && next_to_claim_ < index + kFilesAhead) {
      Slot& ahead = *slots_[next_to_claim_++];
      lock.unlock();
      scan_ahead(ahead);
      lock.lock();
      continue;
    }
    if (!slot_done_.wait_for(lock, kPumpInterval, [&slot] { return slot.scanned; })) {
      lock.unlock();
      run_.engine.pump.pump();
      lock.lock();
    }
  }
  return slot;
}

void ParallelFilePass::scan_ahead(Slot& slot) {
  try {
    if (own_worker_ == nullptr) own_worker_ = std::make_unique<ScanWorker>(run_.options);
    scan_into_journal(*own_worker_, slot);
  } catch (...) {
    slot.error = std::current_exception();
  }
  std::lock_guard<std::mutex> lock(mutex_);
  slot.scanned = true;
}

void ParallelFilePass::scan_into_journal(ScanWorker& worker, Slot& slot) {
  if (!slot.is_file || slot.scan_here) return;
  try {
    // Made here: a long list waits in memory, its journals only as far ahead as scanned.
    slot.journal = std::make_unique<ScanJournal>();
    worker.scan(slot.text, *slot.journal);
  } catch (...) {
    slot.error = std::current_exception();
  }
}

void ParallelFilePass::take(Slot& slot) {
  Engine& engine = run_.engine;
  if (!slot.is_file) {
    engine.messages.emit(slot.channel, slot.text);
    return;
  }
  if (slot.error) std::rethrow_exception(slot.error);
  source::FileSet& files = run_.sources->files;
  if (slot.scan_here || !slot.journal->fits(run_.model)) {
    files.processor().process_file(slot.text);
    return;
  }

  source::Scanner& scanner = files.scanner();
  scanner.set_global_line(
      slot.journal->replay(run_.model, engine.messages, scanner.global_line()));
  engine.lap_into(Phase::analysis);
}

void ParallelFilePass::run() {
  expand_arguments();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    expansion_over_ = true;
  }
  work_ready_.notify_all();
  run_.engine.lap_into(Phase::misc);

  for (std::size_t index = 0;; ++index) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (index >= slots_.size()) break;
    }
    run_.engine.pump.pump();
    Slot& slot = wait_for(index);
    take(slot);
    const bool was_file = slot.is_file;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      taken_ = index + 1;
      slots_[index].reset();
    }
    work_ready_.notify_all();
    // As on one thread: a stop request ends the pass after the file being read.
    if (was_file && run_.engine.host.requests().stop) break;
  }
  stop_workers();
}

}  // namespace trg
