/*
 * Prints the boxed legend that explains each part of an item line, one framed text line per entry
 * between a top and a bottom box line.
 */
#include "analyzer/reports/legend.h"

#include "analyzer/run/box.h"

namespace trg::reports {

void print_legend(OutputFile& file, const FrameChars& frame) {
  static constexpr const char* kLines[] = {
      "EXAMPLE: INTEGER FUNCTION TEST  (9999) <IDECPA> <TEST.FOR, 100>",
      "- INTEGER        : function return type",
      "- TEST           : function name",
      "- (9999)         : function cross reference number",
      "- <IDECPAL>      : function found as I=intrinsic, D=definition, E=entry,",
      "                   C=function call, P=prototype, A=assembler function,",
      "                   L=library function",
      "- <TEST.FOR, 100>: filename, line number",
  };
  draw_box_line(file, frame, true, 0, 1);
  for (const char* line : kLines) draw_box_text(file, frame, line, 3, true);
  draw_box_line(file, frame, false, 0, 2);
}

}  // namespace trg::reports
