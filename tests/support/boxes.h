// Box lines as the output file draws them (80 columns, frame glyphs counted as
// one column each), for writing expected outputs by hand.
#pragma once

#include <string>

namespace trg::testing {

struct Frame {
  std::string h, v, tl, tr, bl, br;
};

inline Frame double_frame() { return {"═", "║", "╔", "╗", "╚", "╝"}; }
inline Frame ascii_frame() { return {"-", "|", "+", "+", "+", "+"}; }

inline std::string box_top(const Frame& f) {
  std::string s = f.tl;
  for (int i = 0; i < 78; ++i) s += f.h;
  return s + f.tr;
}

inline std::string box_bottom(const Frame& f) {
  std::string s = f.bl;
  for (int i = 0; i < 78; ++i) s += f.h;
  return s + f.br;
}

// A text line: centred by its own length, or after `blanks` blanks.
inline std::string box_text(const Frame& f, const std::string& text, int blanks = -1) {
  int lead = blanks < 0 ? (78 - static_cast<int>(text.size())) / 2 : blanks;
  return f.v + std::string(lead, ' ') + text +
         std::string(78 - lead - static_cast<int>(text.size()), ' ') + f.v;
}

// A section heading: one line end, the boxed centred text, two line ends.
inline std::string heading(const Frame& f, const std::string& text, int after = 2) {
  return "\n" + box_top(f) + "\n" + box_text(f, text) + "\n" + box_bottom(f) +
         std::string(after, '\n');
}

}  // namespace trg::testing
