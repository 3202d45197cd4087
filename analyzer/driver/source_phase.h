// What the file pass of a run builds and the run keeps until its end: the file
// set (scanner, per-file processing, argument expansion) and the FORTRAN
// recognizer attached to it. Made once the options are known.
#pragma once

#include "analyzer/recognize/fortran_recognizer.h"
#include "analyzer/run/engine.h"
#include "analyzer/source/file_set.h"

namespace trg {

struct SourcePhase {
  SourcePhase(const AnalyzerOptions& options, Engine& engine, model::Model& model)
      : files(options, engine, model),
        fortran(files.scanner(), model, options, engine.messages, files.processor()) {
    files.set_recognizer(&fortran);
  }
  SourcePhase(const SourcePhase&) = delete;
  SourcePhase& operator=(const SourcePhase&) = delete;

  source::FileSet files;
  recognize::FortranRecognizer fortran;
};

}  // namespace trg
