/*
 * Constructs the scanner, then the processor that uses it, then the argument expansion that feeds
 * the processor; member declaration order makes this valid.
 */
#include "analyzer/source/file_set.h"

#include "analyzer/run/engine.h"

namespace trg::source {

FileSet::FileSet(const AnalyzerOptions& options, Engine& engine, model::Model& model)
    : scanner_(options, engine.messages, &engine.pump),
      processor_(options, engine, model, scanner_),
      arguments_(engine.messages, engine.host.requests(), processor_) {}

}  // namespace trg::source
