/*
 * Turns the block names of a COMMON statement into calls of the unit. slash flips whether the next
 * name stands between slashes. name adds a call of "/NAME/" on the current line and marks the
 * callee a common block. finish adds "//" at the statement's first line when no block was named.
 * An inactive statement does none of this.
 */
#include "analyzer/recognize/common_statement.h"

#include <string>

namespace trg::recognize {

CommonStatement::CommonStatement(RecognizerContext& context, model::Item* unit, bool active)
    : context_(context), unit_(unit), active_(active), line_(context.position.line()) {}

bool CommonStatement::slash(std::string_view text) {
  if (!active_ || text != "/") return false;
  between_slashes_ = !between_slashes_;
  return true;
}

void CommonStatement::name(std::string_view text) {
  if (!active_ || !between_slashes_) return;
  std::string block = "/";
  block += text;
  block += '/';
  add_block(block, context_.tokens.line());
  named_block_ = true;
}

void CommonStatement::finish() {
  if (active_ && !named_block_) context_.model().set_body_line(add_block("//", 0), line_);
}

model::Item* CommonStatement::add_block(std::string_view callee, unsigned line) {
  model::Item* block = context_.model().add_call(callee, unit_, line).callee;
  context_.model().make_common_block(block);
  return block;
}

}  // namespace trg::recognize
