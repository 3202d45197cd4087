// The two sets of 11 line-drawing characters: `frame_chars` for boxes and
// `tree_chars` for call trees. Each glyph is one screen column, however many
// bytes it takes in UTF-8.
#pragma once

#include <array>
#include <string>

namespace trg {

struct FrameChars {
  enum Position {
    kHorizontal = 0,
    kVertical,
    kTopLeft,
    kTopRight,
    kBottomLeft,
    kBottomRight,
    kTeeDown,
    kTeeUp,
    kTeeRight,
    kTeeLeft,
    kCross,
  };
  std::array<std::string, 11> glyph;

  const std::string& operator[](int position) const { return glyph[position]; }

  static FrameChars double_lines() {
    return FrameChars{{"═", "║", "╔", "╗", "╚", "╝", "╦", "╩", "╠", "╣", "╬"}};
  }
  static FrameChars single_lines() {
    return FrameChars{{"─", "│", "┌", "┐", "└", "┘", "┬", "┴", "├", "┤", "┼"}};
  }
  static FrameChars ascii() {
    return FrameChars{{"-", "|", "+", "+", "+", "+", "+", "+", "+", "+", "+"}};
  }
};

}  // namespace trg
