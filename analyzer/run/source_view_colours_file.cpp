/*
 * Reads a font colour description file line by line into a SourceViewColours. Each non-blank line
 * that does not start with '#' is "descriptor = value". Two name tables of member pointers pick
 * the colour or style field, and the value is parsed into it. A bad line is reported and skipped
 * and leaves its field as it was, so defaults and earlier lines survive. Only a file that cannot
 * be read makes the call return false.
 */
#include "analyzer/run/source_view_colours_file.h"

#include <cctype>
#include <string_view>

#include "analyzer/run/text_lines.h"
#include "platform/file_system.h"

namespace trg {

namespace {

// Longer lines are cut to this many bytes before trimming, so an overlong value is judged on its
// first part.
constexpr std::size_t kLineLimit = 400;

bool is_hex_digit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// "#RRGGBB" becomes "0xBBGGRR" in upper case; anything else is refused.
bool parse_colour(std::string_view value, SourceViewColour* colour) {
  if (value.size() != 7 || value.front() != '#') return false;
  for (char c : value.substr(1)) {
    if (!is_hex_digit(c)) return false;
  }
  std::string text = "0x";
  // Indexes of the blue, green and red pairs in "#RRGGBB": "#112233" yields "0x332211", the order
  // the stored colours use.
  for (std::size_t pair : {5u, 3u, 1u}) {
    text += static_cast<char>(std::toupper(static_cast<unsigned char>(value[pair])));
    text += static_cast<char>(std::toupper(static_cast<unsigned char>(value[pair + 1])));
  }
  // Every digit was checked as hex above, so stoul sees only "0x" and six hex digits, and the
  // value fits in 24 bits.
  colour->value = static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
  colour->text = std::move(text);
  return true;
}

// A style is up to four of the letters B, I, S and U, kept in upper case.
bool parse_style(std::string_view value, std::string* style) {
  // Only the length is checked, not repeats: "BB" is accepted, and "BISUB" is refused for its five
  // letters. An empty value passes and clears the style.
  if (value.size() > 4) return false;
  std::string upper;
  for (char c : value) {
    char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u != 'B' && u != 'I' && u != 'S' && u != 'U') return false;
    upper += u;
  }
  *style = std::move(upper);
  return true;
}

// Pairs a descriptor name with a pointer to the member it sets, so one lookup routine serves every
// field of a type.
template <class T>
struct Descriptor {
  const char* name;
  T SourceViewColours::*field;
};

constexpr Descriptor<SourceViewColour> kColours[] = {
    {"color_comment", &SourceViewColours::comment},
    {"color_keyword", &SourceViewColours::keyword},
    {"color_library", &SourceViewColours::library},
    {"color_preprocessor", &SourceViewColours::preprocessor},
    {"color_string", &SourceViewColours::string},
    {"color_character", &SourceViewColours::character},
    {"color_number", &SourceViewColours::number},
    {"color_parentheses", &SourceViewColours::parentheses},
    {"color_braces", &SourceViewColours::braces},
    {"color_brackets", &SourceViewColours::brackets},
    {"color_separator", &SourceViewColours::separator},
    {"color_delimiter", &SourceViewColours::delimiter},
    {"color_background", &SourceViewColours::background},
};

constexpr Descriptor<std::string> kStyles[] = {
    {"style_comment", &SourceViewColours::style_comment},
    {"style_keyword", &SourceViewColours::style_keyword},
    {"style_library", &SourceViewColours::style_library},
    {"style_preprocessor", &SourceViewColours::style_preprocessor},
    {"style_string", &SourceViewColours::style_string},
    {"style_character", &SourceViewColours::style_character},
    {"style_number", &SourceViewColours::style_number},
    {"style_parentheses", &SourceViewColours::style_parentheses},
    {"style_braces", &SourceViewColours::style_braces},
    {"style_brackets", &SourceViewColours::style_brackets},
    {"style_separator", &SourceViewColours::style_separator},
    {"style_delimiter", &SourceViewColours::style_delimiter},
};

// The field a descriptor names (compared case-sensitively), or null.
template <class T, std::size_t N>
T* field_named(SourceViewColours& colours, const Descriptor<T> (&table)[N], std::string_view name) {
  for (const Descriptor<T>& d : table) {
    // Exact comparison: "Color_comment" matches nothing and is reported as unknown.
    if (name == d.name) return &(colours.*d.field);
  }
  return nullptr;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

bool read_source_view_colours(const std::string& path, SourceViewColours& colours,
                              Messages& messages) {
  std::string contents;
  int error = 0;
  if (!platform::read_whole_file(path, &contents, &error)) {
    messages.message("error option '-font@': can't open file %s\n", path.c_str());
    return false;
  }
  for_each_line(contents, [&](std::string_view line) {
    if (line.size() > kLineLimit) line = line.substr(0, kLineLimit);
    line = trim(line);
    // Blank lines and '#' lines are checked after trimming, so an indented '#' line is also
    // ignored, with no message.
    if (line.empty() || line.front() == '#') return;
    // Kept as std::string because the messages take a NUL-terminated %s, which a string_view does
    // not give.
    std::string line_text(line);
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      messages.message("error option -font@... : missing '=' in '%s'\n", line_text.c_str());
      return;
    }
    std::string_view descriptor = trim(line.substr(0, equals));
    // Only the first '=' splits the line, so the value may itself contain '='.
    std::string_view value = trim(line.substr(equals + 1));
    std::string value_text(value);
    // Colour names are tried first, then style names. The tables share no name ("color_" and
    // "style_" prefixes), so the order decides nothing.
    if (SourceViewColour* colour = field_named(colours, kColours, descriptor)) {
      if (!parse_colour(value, colour)) {
        messages.message("error option -font@... : color value '%s'\n", value_text.c_str());
      }
    } else if (std::string* style = field_named(colours, kStyles, descriptor)) {
      if (!parse_style(value, style)) {
        messages.message("error option -font@... : style value '%s'\n", value_text.c_str());
      }
    } else {
      messages.message("error option -font@... : unknown font descriptor '%s'\n",
                       std::string(descriptor).c_str());
    }
  });
  return true;
}

}  // namespace trg
