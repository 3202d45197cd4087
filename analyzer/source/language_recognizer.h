// The seam between the per-file processing and the statement recognizers, which
// sit above the scanner: the processing opens the file and decides the language,
// the recognizer reads the tokens of the scanner's top reader.
#pragma once

#include "analyzer/source/token.h"

namespace trg::model {
struct SourceFile;
}

namespace trg::source {

class LanguageRecognizer {
 public:
  virtual ~LanguageRecognizer() = default;
  // The FORTRAN 77 name pre-pass: keeps the names that follow FUNCTION, for the
  // main pass over the same file. Returns true when it read the top reader (to
  // its end), false when the file cannot define a function and was not read.
  virtual bool collect_function_names() = 0;
  // Reads the top reader to its end and records its program units. `top_file` is
  // the file named by the user whose processing is under way (even while an
  // included text is read); its unit count grows by the units found.
  virtual void recognize(SourceForm form, model::SourceFile& top_file) = 0;
};

}  // namespace trg::source
