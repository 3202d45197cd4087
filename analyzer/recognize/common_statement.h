// The COMMON blocks of one declaration statement, seen as calls of the unit when
// -COMMON asks for them: each block named between slashes is a call of "/NAME/",
// and a COMMON statement that names no block puts its names in blank common, "//".
#pragma once

#include <string_view>

#include "analyzer/recognize/recognizer_context.h"

namespace trg::recognize {

class CommonStatement {
 public:
  // `active`: the statement is a COMMON statement and blocks are wanted. The
  // statement's line is taken now, at its first token.
  CommonStatement(RecognizerContext& context, model::Item* unit, bool active);

  // True for a slash of an active statement: the caller passes over it.
  bool slash(std::string_view text);
  // A name of the statement; between slashes it names a block.
  void name(std::string_view text);
  // At the statement's end: blank common, if no block was named.
  void finish();

 private:
  // `line`: where the block's name stands (0: the current line).
  model::Item* add_block(std::string_view callee, unsigned line);

  RecognizerContext& context_;
  model::Item* unit_;
  bool active_;
  bool between_slashes_ = false;
  bool named_block_ = false;
  unsigned line_;
};

}  // namespace trg::recognize
