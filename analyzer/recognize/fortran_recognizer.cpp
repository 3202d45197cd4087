#include "analyzer/recognize/fortran_recognizer.h"

#include "analyzer/recognize/top_level.h"
#include "analyzer/source/scanner.h"

namespace trg::recognize {
namespace {

// The scanner consults the unit's names while the file is read, and must not
// keep a pointer to them afterwards, however the reading ends.
class UnitLocalsInScanner {
 public:
  UnitLocalsInScanner(source::Scanner& scanner, const model::NameList& names) : scanner_(scanner) {
    scanner_.set_unit_locals(&names);
  }
  ~UnitLocalsInScanner() { scanner_.set_unit_locals(nullptr); }
  UnitLocalsInScanner(const UnitLocalsInScanner&) = delete;
  UnitLocalsInScanner& operator=(const UnitLocalsInScanner&) = delete;

 private:
  source::Scanner& scanner_;
};

}  // namespace

bool FortranRecognizer::collect_function_names() {
  context_.file_function_names.clear();
  // Most files define no function: their statements need not be read twice.
  if (!context_.scanner.has_reader() ||
      !may_define_functions(context_.scanner.reader().contents())) {
    return false;
  }
  context_.tokens.start_file(source::SourceForm::fixed_form);
  context_.unit_locals.clear();
  recognize::collect_function_names(context_);
  return true;
}

void FortranRecognizer::recognize(source::SourceForm form, model::SourceFile& top_file) {
  // Free form has no pre-pass; names collected in another file mean nothing here.
  if (form == source::SourceForm::free_form) context_.file_function_names.clear();
  context_.top_file = &top_file;
  context_.unit_locals.clear();
  context_.unit_arrays.clear();
  context_.tokens.start_file(form);
  UnitLocalsInScanner locals(context_.scanner, context_.unit_locals);
  TopLevel(context_).run();
  context_.unit_locals.clear();
  context_.unit_arrays.clear();
  context_.top_file = nullptr;
}

}  // namespace trg::recognize
