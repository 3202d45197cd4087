// What every report reads and writes: the main output file, the options, the
// program model, the printers and the pump. The report stage builds one for the
// run; reports keep no state of their own beyond a pass except the counters in
// ReportState.
#pragma once

#include "analyzer/model/model.h"
#include "analyzer/run/messages.h"
#include "analyzer/run/options.h"
#include "analyzer/run/output_file.h"
#include "analyzer/run/pump.h"

namespace trg::reports {

// Counters the call tree gives and later reports print.
struct ReportState {
  unsigned xref_counter = 0;        // last cross reference number given
  unsigned referenced_counter = 0;  // full item lines written
};

struct ReportContext {
  OutputFile& out;
  const AnalyzerOptions& options;
  model::Model& model;
  Messages& messages;
  Pump& pump;
  ReportState& state;
};

}  // namespace trg::reports
