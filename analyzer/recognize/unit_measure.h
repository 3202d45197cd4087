// The size counters of one program unit: lines from its header to its END (both
// included), and the bytes and comment bytes from the start of the header
// statement to the start of the END statement. Stored in the unit's body at the
// END; a unit cut off by the end of the input keeps zeros.
#pragma once

#include <cstddef>
#include <cstdint>

#include "analyzer/model/item.h"
#include "analyzer/model/model_recorder.h"
#include "analyzer/recognize/token_filter.h"

namespace trg::recognize {

struct RecognizerContext;

class UnitMeasure {
 public:
  using Point = StatementStart;
  // The start of the current token's statement.
  static Point here(RecognizerContext& context);

  // At the unit header (a token of the header statement): counts the unit in the
  // top file.
  void begin(RecognizerContext& context);
  // A unit that began at `start` and is counted in its file by the caller.
  void begin_at(const Point& start);
  // At the first token of the END statement.
  void mark_end(RecognizerContext& context);
  // The counters to store in the unit's body.
  model::UnitSize size(unsigned control_count) const;

 private:
  Point begin_;
  Point end_;
};

}  // namespace trg::recognize
