/*
 * Records where a unit's header statement and its END statement start, taking the position and the
 * token byte counters from the recognizer context, and derives the unit's line, byte and
 * comment-byte counts from those two points.
 */
#include "analyzer/recognize/unit_measure.h"

#include "analyzer/recognize/recognizer_context.h"

namespace trg::recognize {

UnitMeasure::Point UnitMeasure::here(RecognizerContext& context) {
  Point point;
  point.file = context.position.file();
  point.line = context.position.line();
  point.global_line = context.position.global_line();
  point.bytes = context.tokens.statement_bytes();
  point.comment_bytes = context.tokens.statement_comment_bytes();
  return point;
}

void UnitMeasure::begin(RecognizerContext& context) {
  // Only begin counts the unit in its file; begin_at leaves the counting to its caller.
  if (context.top_file != nullptr) ++context.top_file->unit_count;
  begin_ = here(context);
  end_ = begin_;
}

void UnitMeasure::begin_at(const Point& start) {
  begin_ = start;
  end_ = begin_;
}

void UnitMeasure::mark_end(RecognizerContext& context) { end_ = here(context); }

model::UnitSize UnitMeasure::size(unsigned control_count) const {
  unsigned lines;
  if (end_.file == begin_.file && end_.line >= begin_.line) {
    lines = end_.line - begin_.line + 1;
  } else {
    // The unit ended in another file (an include): the run-wide counter spans both.
    lines = end_.global_line >= begin_.global_line ? end_.global_line - begin_.global_line + 1 : 1;
  }
  model::UnitSize size;
  size.line_count = lines == 0 ? 1 : lines;
  // A counter that went backwards gives 0 instead of wrapping the unsigned difference.
  size.byte_count = end_.bytes >= begin_.bytes ? end_.bytes - begin_.bytes : 0;
  size.comment_byte_count =
      end_.comment_bytes >= begin_.comment_bytes ? end_.comment_bytes - begin_.comment_bytes : 0;
  size.control_count = control_count;
  return size;
}

}  // namespace trg::recognize
