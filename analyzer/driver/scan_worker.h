// What a worker thread scans source files with: a model, printers and a file set
// of its own, so that nothing it touches is shared. Each file is scanned into a
// fresh model, its texts and changes going to a ScanJournal for the run to replay.
#pragma once

#include <string>

#include "analyzer/driver/scan_journal.h"
#include "analyzer/driver/source_phase.h"
#include "analyzer/model/model.h"
#include "analyzer/run/analyzer_host.h"
#include "analyzer/run/engine.h"

namespace trg {

class ScanWorker {
 public:
  // `options` are the run's; they must outlive the worker and stay unchanged.
  explicit ScanWorker(const AnalyzerOptions& options);
  ScanWorker(const ScanWorker&) = delete;
  ScanWorker& operator=(const ScanWorker&) = delete;

  // Scans the file at `path` (canonical) as the run's file pass would, into `journal`.
  void scan(const std::string& path, ScanJournal& journal);
  // The model the last scan made, until the next scan.
  const model::Model& model() const { return model_; }
  // Ends a scan in progress at its next pump (it throws RunUnwind), and every
  // later one: for a pass that is over or interrupted. Any thread.
  void abort() { host_.requests().abort = true; }

 private:
  // Nothing reaches a screen (every text is recorded) and nobody is asked.
  class Host final : public AnalyzerHost {
   public:
    ScreenSink& screen() override { return screen_; }
    platform::EventPump& events() override { return events_; }
    platform::Dialogs& dialogs() override { return dialogs_; }

   private:
    class NoScreen final : public ScreenSink {
     public:
      void show(std::string_view) override {}
    };
    class NoDialogs final : public platform::Dialogs {
     public:
      platform::Answer ask_yes_no(std::string_view, std::string_view) override {
        return platform::Answer::none;
      }
      void show_error(std::string_view, std::string_view) override {}
    };
    NoScreen screen_;
    platform::NullEventPump events_;
    NoDialogs dialogs_;
  };

  Host host_;
  Engine engine_;
  model::Model model_;
  SourcePhase sources_;
};

}  // namespace trg
