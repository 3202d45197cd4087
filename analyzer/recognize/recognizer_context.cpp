#include "analyzer/recognize/recognizer_context.h"

namespace trg::recognize {

bool RecognizerContext::in_statement() {
  return free_form() ? !tokens.ends_statement() : tokens.statement_has_more();
}

void RecognizerContext::start_unit(std::string_view unit_name) {
  unit_locals.clear();
  unit_arrays.clear();
  unit_externals.clear();
  unit_locals.append(unit_name);
}

void RecognizerContext::call(std::string_view callee, model::Item* caller, bool intrinsic) {
  model::Item* called = model.add_call(callee, caller).callee;
  if (intrinsic) model.mark_body(called, model::kStatusIntrinsic);
}

}  // namespace trg::recognize
