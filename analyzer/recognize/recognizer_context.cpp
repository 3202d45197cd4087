#include "analyzer/recognize/recognizer_context.h"

#include "analyzer/run/options.h"
#include "analyzer/source/parenthesized.h"

namespace trg::recognize {

bool RecognizerContext::in_statement() {
  return free_form() ? !tokens.ends_statement() : tokens.statement_has_more();
}

bool RecognizerContext::not_a_reference(bool name_starts_statement) {
  source::ParenthesisRules rules;
  rules.free_form = free_form();
  rules.quote_escapes = !rules.free_form;
  rules.apostrophe_escapes = !rules.free_form && options.backslash_escapes;
  // An argument list is read ahead once per statement for its target, and only a
  // little way for a ':' elsewhere, so that a long line of references stays linear.
  rules.limit = name_starts_statement ? (1u << 20) : 512;
  const std::string_view text = tokens.text_after();
  // Most argument lists hold no ':' at all, nor does the text after them.
  if (!name_starts_statement && text.substr(0, rules.limit).find(':') == std::string_view::npos) {
    return false;
  }
  const source::Parenthesized list = source::scan_parenthesized(text, rules);
  if (list.top_level_colon) return true;
  if (!name_starts_statement || !list.closed) return false;
  return (list.next == '=' && list.after_next != '=') || list.next == '%' || list.next == '(';
}

void RecognizerContext::start_unit(std::string_view unit_name) {
  unit_locals.clear();
  unit_arrays.clear();
  unit_externals.clear();
  unit_locals.append(unit_name);
}

void RecognizerContext::call(std::string_view callee, model::Item* caller, bool intrinsic,
                             unsigned line) {
  model::Item* called = model().add_call(callee, caller, line).callee;
  if (intrinsic) model().mark_body(called, model::kStatusIntrinsic);
}

}  // namespace trg::recognize
