/*
 * Draws 80-column boxes into the output file. Each call builds its lines in one string and writes
 * that string at once. Frame glyphs are strings, possibly several UTF-8 bytes long, but the column
 * arithmetic counts each glyph as one column. draw_box_heading builds a heading out of the two
 * other functions.
 */
#include "analyzer/run/box.h"

#include <string>

namespace trg {

namespace {

void line_ends(std::string& out, int count) { out.append(static_cast<std::size_t>(count), '\n'); }

}  // namespace

void draw_box_line(OutputFile& file, const FrameChars& frame, bool top, int line_ends_before,
                   int line_ends_after) {
  std::string out;
  line_ends(out, line_ends_before);
  out += frame[top ? FrameChars::kTopLeft : FrameChars::kBottomLeft];
  // Indexes 2 to 79 give 78 horizontal glyphs, which with the two corners make 80 columns.
  for (int i = 2; i < kBoxWidth; ++i) out += frame[FrameChars::kHorizontal];
  out += frame[top ? FrameChars::kTopRight : FrameChars::kBottomRight];
  line_ends(out, line_ends_after);
  file.write(out);
}

void draw_box_text(OutputFile& file, const FrameChars& frame, std::string_view text, int column,
                   bool trailing_line_end) {
  constexpr int kInner = kBoxWidth - 2;  // positions 2 to 79
  std::string out;
  std::size_t start = 0;
  for (bool first = true;; first = false) {
    std::size_t end = text.find('\n', start);
    std::string_view piece =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // A line end goes between box lines only, never before the first one.
    if (!first) out += '\n';
    // The integer division puts the odd blank after the text. Example: 78 - 5 = 73 gives 36 blanks
    // before and 37 after. A text longer than 78 makes the lead negative, and it is clamped to 0.
    int lead = column == kBoxCentred ? (kInner - static_cast<int>(piece.size())) / 2 : column;
    if (lead < 0) lead = 0;
    if (lead > kInner) lead = kInner;
    int room = kInner - lead;
    // Example: with a column of 3 and 100 characters, the room is 75, so 75 characters are kept.
    if (static_cast<int>(piece.size()) > room) piece = piece.substr(0, static_cast<std::size_t>(room));
    out += frame[FrameChars::kVertical];
    out.append(static_cast<std::size_t>(lead), ' ');
    out += piece;
    // Pads to the right frame so the line is always 80 columns wide.
    out.append(static_cast<std::size_t>(room - static_cast<int>(piece.size())), ' ');
    out += frame[FrameChars::kVertical];
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (trailing_line_end) out += '\n';
  file.write(out);
}

void draw_box_heading(OutputFile& file, const FrameChars& frame, std::string_view text,
                      int line_ends_before, int line_ends_after) {
  // The top line ends its own row, and the bottom line opens with the line end that closes the
  // text row, because the text is drawn without a trailing one.
  draw_box_line(file, frame, true, line_ends_before, 1);
  draw_box_text(file, frame, text, kBoxCentred, false);
  draw_box_line(file, frame, false, 1, line_ends_after);
}

}  // namespace trg
