// One analyzer run: everything it creates, owned in one place. Destroying the Run
// is the clean-up, so nothing of a run survives into the next one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analyzer/documents/html_file_names.h"
#include "analyzer/driver/source_phase.h"
#include "analyzer/model/model.h"
#include "analyzer/reports/report_context.h"
#include "analyzer/run/engine.h"
#include "analyzer/run/options.h"
#include "analyzer/run/output_file.h"

namespace trg {

inline constexpr std::size_t kOutputBufferSize = 50000;

struct Run {
  explicit Run(AnalyzerHost& host)
      : engine(host), model(engine.messages, nullptr, &engine.pump), output(engine.fatal) {
    engine.messages.bind_warning_mask(&options.warning_mask);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  Engine engine;
  AnalyzerOptions options;
  model::Model model;
  OutputFile output;  // the main output file ("TRG.LST")
  // The command line without argv[0]; options and command files are emptied once
  // they have been processed, so that the file pass skips them.
  std::vector<std::string> arguments;
  // Arguments from this index on followed "--": file names as they stand, never
  // options, command files or list files.
  std::size_t first_plain_file = static_cast<std::size_t>(-1);
  // True when arguments[index] names a list file ("@name") to be read.
  bool is_list_file(std::size_t index) const {
    return index < first_plain_file && !arguments[index].empty() && arguments[index].front() == '@';
  }
  documents::HtmlFileNames html_names;
  reports::ReportState report_state;
  // Made by the file pass; destroyed before the model it reports positions to.
  std::unique_ptr<SourcePhase> sources;
};

}  // namespace trg
