// The file pass and its completion: file arguments and list files in command-line
// order, then the finished file table and the scan totals.
#include "analyzer/driver/phases.h"

namespace trg {

void file_pass(Run& run) {
  for (const std::string& argument : run.arguments) {
    run.engine.pump.pump();
    if (argument.empty()) continue;
    if (run.engine.host.requests().stop) break;
  }
}

bool has_source_files(const Run& run) {
  for (const model::SourceFile* file : run.model.files()) {
    if (file->flags & model::kFileSource) return true;
  }
  return false;
}

void finish_file_phase(Run&) {}

}  // namespace trg
