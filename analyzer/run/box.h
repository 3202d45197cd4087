// Boxes of 80 columns at the head of the output file and around section
// headings. Column arithmetic counts each frame glyph as one column; texts are
// written as their bytes.
#pragma once

#include <string_view>

#include "analyzer/run/frame_chars.h"
#include "analyzer/run/output_file.h"

namespace trg {

inline constexpr int kBoxWidth = 80;
inline constexpr int kBoxCentred = -1;

// A top or bottom box line, preceded and followed by the given numbers of line ends.
void draw_box_line(OutputFile& file, const FrameChars& frame, bool top, int line_ends_before,
                   int line_ends_after);

// One box line per line of `text` ('\n' separates them): the text centred when
// `column` is kBoxCentred, else after `column` blanks; cut where it would reach
// column 80. Line ends go between the lines, and after the last one only when
// `trailing_line_end` is set.
void draw_box_text(OutputFile& file, const FrameChars& frame, std::string_view text, int column,
                   bool trailing_line_end);

// A section heading: top line, the text centred, bottom line; `line_ends_before`
// before the top line and `line_ends_after` after the bottom line.
void draw_box_heading(OutputFile& file, const FrameChars& frame, std::string_view text,
                      int line_ends_before, int line_ends_after);

}  // namespace trg
