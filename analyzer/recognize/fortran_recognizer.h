// The FORTRAN statement recognizer of one run, as the per-file processing sees
// it: the fixed form's name pre-pass and the recognition of a file's units in
// either form. It keeps what lives from file to file (the first PROGRAM's name).
#pragma once

#include "analyzer/recognize/recognizer_context.h"
#include "analyzer/source/language_recognizer.h"

namespace trg::recognize {

class FortranRecognizer final : public source::LanguageRecognizer {
 public:
  // Everything given must outlive the recognizer.
  FortranRecognizer(source::Scanner& scanner, model::Model& model, const AnalyzerOptions& options,
                    Messages& messages, const model::CurrentPosition& position)
      : context_(scanner, model, options, messages, position) {}

  bool collect_function_names() override;
  void recognize(source::SourceForm form, model::SourceFile& top_file) override;

  // The names the last pre-pass collected.
  const model::NameList& file_function_names() const { return context_.file_function_names; }

 private:
  RecognizerContext context_;
};

}  // namespace trg::recognize
