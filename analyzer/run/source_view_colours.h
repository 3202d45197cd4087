// The colours and styles of the source view, read from a font colour
// description file (-font@file). Colours are kept as the text "0xBBGGRR" and as
// its number; styles as upper-case letters from B, I, S and U.
#pragma once

#include <cstdint>
#include <string>

namespace trg {

struct SourceViewColour {
  std::string text;       // "0x238E23"
  std::uint32_t value = 0;

  static SourceViewColour of(const char* text) {
    return SourceViewColour{text, static_cast<std::uint32_t>(std::stoul(text, nullptr, 16))};
  }
};

struct SourceViewColours {
  SourceViewColour comment = SourceViewColour::of("0x238E23");
  SourceViewColour keyword = SourceViewColour::of("0x0000FF");
  SourceViewColour library = SourceViewColour::of("0x236B8E");
  SourceViewColour preprocessor = SourceViewColour::of("0x0080FF");
  SourceViewColour string = SourceViewColour::of("0xFF0000");
  SourceViewColour character = SourceViewColour::of("0xFF0000");
  SourceViewColour number = SourceViewColour::of("0x002080");
  SourceViewColour parentheses = SourceViewColour::of("0xFF00FF");
  SourceViewColour braces = SourceViewColour::of("0x9830DB");
  SourceViewColour brackets = SourceViewColour::of("0x781F87");
  SourceViewColour separator = SourceViewColour::of("0xCD3299");
  SourceViewColour delimiter = SourceViewColour::of("0xCA8030");
  SourceViewColour background = SourceViewColour::of("0xFFFFFF");

  std::string style_comment = "I";
  std::string style_keyword;
  std::string style_library;
  std::string style_preprocessor;
  std::string style_string;
  std::string style_character;
  std::string style_number;
  std::string style_parentheses;
  std::string style_braces;
  std::string style_brackets;
  std::string style_separator = "B";
  std::string style_delimiter;
};

}  // namespace trg
