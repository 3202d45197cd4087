/*
 * Scans one file apart from the run. Each scan empties the journal and the model, then sends every
 * message and model change to the journal while the file is processed. It then closes the journal
 * with where the scanner's line counter stopped.
 */
#include "analyzer/driver/scan_worker.h"

namespace trg {
namespace {

// The recorders are set for one scan, however it ends.
class Recording {
 public:
  // The journal takes the texts and the changes only while this object lives; the destructor
  // detaches both, even when process_file throws.
  Recording(Messages& messages, model::Model& model, ScanJournal& journal)
      : messages_(messages), model_(model) {
    messages_.set_recorder(&journal);
    model_.set_recorder(&journal);
  }
  ~Recording() {
    model_.set_recorder(nullptr);
    messages_.set_recorder(nullptr);
  }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

 private:
  Messages& messages_;
  model::Model& model_;
};

}  // namespace

ScanWorker::ScanWorker(const AnalyzerOptions& options)
    : engine_(host_), model_(engine_.messages), sources_(options, engine_, model_) {
  engine_.messages.bind_warning_mask(&options.warning_mask);
}

void ScanWorker::scan(const std::string& path, ScanJournal& journal) {
  journal.clear();
  model_.reset();
  source::Scanner& scanner = sources_.files.scanner();
  // The counter starts at the journal's own base, and finish() below gets where it ended, so
  // replay can set the scan's counters against the run's counter.
  scanner.set_global_line(ScanJournal::kWorkerLineBase);
  // Cleared so that a failure from an earlier scan is not noted in this scan's journal.
  engine_.control.request_failed = false;
  {
    // The block ends before finish(), so nothing recorded reaches the journal after it is closed.
    Recording recording(engine_.messages, model_, journal);
    sources_.files.processor().process_file(path);
  }
  journal.finish(scanner.global_line());
  if (engine_.control.request_failed) journal.note_request_failed();
}

}  // namespace trg
