/*
 * Tells INCLUDE lines apart from other lines and gives the file name each one names. Both forms
 * first run a cheap test of the first letters. The fixed form then expands tabs into a 132-column
 * copy, removes blanks up to the first quote, strips six leading blanks and one '#', '$' or '%',
 * matches the keyword and parses the name. The free form works on the raw line and takes only a
 * quoted name, with doubled quotes made single.
 */
#include "analyzer/source/include_line.h"

#include <array>
#include <cstddef>

#include "platform/ignore_case.h"

namespace trg::source {
namespace {

constexpr std::size_t kLineLimit = 132;
constexpr std::string_view kKeyword = "INCLUDE";

bool blank_or_tab(char c) { return c == ' ' || c == '\t'; }

// Every include line starts, after blanks, with I, or with '#', '$' or '%' and
// then I; the next letter, after blanks, is N.
bool may_start_include(std::string_view line) {
  // Past the end, next() returns '\0', so an empty or all-blank line fails the 'I' test.
  std::size_t p = 0;
  auto next = [&]() -> char {
    while (p < line.size() && blank_or_tab(line[p])) ++p;
    return p < line.size() ? line[p++] : '\0';
  };
  char c = next();
  if (c == '#' || c == '$' || c == '%') c = next();
  if (c != 'I' && c != 'i') return false;
  c = next();
  return c == 'N' || c == 'n';
}

bool is_name_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}

// The text after the keyword of a fixed-form include line, blanks removed.
std::optional<std::string> name_after_keyword(std::string_view rest) {
  if (!rest.empty() && rest.front() == ':') rest.remove_prefix(1);  // $INCLUDE:'name'
  if (rest.empty()) return std::nullopt;
  char close = 0;
  switch (rest.front()) {
    case '"':
    case '\'':
      close = rest.front();
      break;
    case '<':
      close = '>';
      break;
    default:
      break;
  }
  // The name runs to the first closing character, so doubled quotes are not merged here. With no
  // closing character, the line is turned away.
  if (close != 0) {
    std::size_t end = rest.find(close, 1);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(rest.substr(1, end - 1));
  }
  // Blanks are already gone, so INCLUDE = 5 arrives as "=5" and INCLUDED = 1 as "D=1"; both hold
  // '=' and are turned away.
  std::string_view bare = rest.substr(0, rest.find('!'));
  if (bare.empty() || bare.front() == '(' || bare.find('=') != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(bare);
}

}  // namespace

std::optional<std::string> fixed_form_include_name(std::string_view line, unsigned tab_size) {
  if (!may_start_include(line)) return std::nullopt;
  // A tab writes blanks until (length + 1) is a multiple of the tab size, and the tab itself is
  // not stored. With size 8, a tab in column 1 writes seven blanks, so the next byte lands in
  // column 8.
  const std::size_t tab = tab_size == 0 ? 1 : tab_size;
  std::array<char, kLineLimit> expanded;
  std::size_t length = 0;
  for (char c : line) {
    if (length == kLineLimit) break;
    if (c == '\t') {
      while ((length + 1) % tab != 0 && length < kLineLimit) expanded[length++] = ' ';
      continue;
    }
    if (c == '\0' || c == '\x1a' || c == '\xff') c = ' ';
    expanded[length++] = c;
  }
  std::string_view text(expanded.data(), length);
  const bool directive = !text.empty() && text.front() == '#';
  // A line other than a '#' line needs text past column 6 to hold a statement.
  if (!directive && text.size() <= 6) return std::nullopt;

  // Columns 1 to 6 stay; blanks go from there up to the first quote.
  const std::size_t from = directive ? 0 : 6;
  // Blanks are kept inside quotes: "      include 'a b.f'" becomes "      include'a b.f'", and the
  // name read from it is "a b.f".
  std::size_t quote = text.find_first_of("'\"", from);
  if (quote == std::string_view::npos) quote = text.size();
  std::array<char, kLineLimit> kept;
  std::size_t kept_length = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i < from || i >= quote || text[i] != ' ') kept[kept_length++] = text[i];
  }
  std::string_view compressed(kept.data(), kept_length);

  std::string_view rest = compressed;
  // Only six blanks exactly are stripped, so a labelled line such as "  100 INCLUDE 'x'" does not
  // match the keyword.
  if (rest.substr(0, 6) == "      ") rest.remove_prefix(6);
  if (!rest.empty() && (rest.front() == '#' || rest.front() == '$' || rest.front() == '%')) {
    rest.remove_prefix(1);
  }
  if (!starts_with_ignoring_case(rest, kKeyword)) return std::nullopt;
  return name_after_keyword(rest.substr(kKeyword.size()));
}

std::optional<std::string> free_form_include_name(std::string_view line) {
  if (!may_start_include(line)) return std::nullopt;
  std::size_t p = 0;
  auto skip_blanks = [&] {
    while (p < line.size() && blank_or_tab(line[p])) ++p;
  };
  skip_blanks();
  // may_start_include has already found a non-blank byte here, so line[p] is inside the line.
  if (line[p] == '#' || line[p] == '$' || line[p] == '%') {
    ++p;
    skip_blanks();
  }
  if (!starts_with_ignoring_case(line.substr(p), kKeyword)) return std::nullopt;
  p += kKeyword.size();
  // A name character right after the keyword, '$' among them, makes it part of a longer name such
  // as INCLUDEX.
  if (p < line.size() && is_name_char(line[p])) return std::nullopt;
  skip_blanks();
  if (p == line.size() || (line[p] != '\'' && line[p] != '"')) return std::nullopt;
  const char quote = line[p++];
  std::string name;
  for (;;) {
    if (p == line.size()) return std::nullopt;
    char c = line[p++];
    if (c == quote) {
      // A doubled quote stands for one quote ('a''b' gives a'b); reaching the end of the line
      // without a closing quote gives nullopt.
      if (p < line.size() && line[p] == quote) {
        name += quote;
        ++p;
        continue;
      }
      return name;
    }
    name += c;
  }
}

}  // namespace trg::source
