/*
 * Reads, resolves and writes line markers. parse_marker_line walks the text with one index,
 * accepts only the exact marker shape, and reports how many bytes the marker took so that a reader
 * can skip it. existing_marker_file resolves the marker's path, first against the holding
 * directory and then against the working directory. append_marker_line writes a marker in the
 * shape the parser accepts.
 */
#include "analyzer/source/marker_line.h"

#include <charconv>

#include "platform/file_system.h"

namespace trg::source {

bool parse_marker_line(std::string_view text, MarkerLine* marker) {
  const std::size_t end = text.size();
  std::size_t p = 0;
  // Both tests are false past the end, so the walk never reads outside `text`.
  auto blank = [&](std::size_t i) { return i < end && (text[i] == ' ' || text[i] == '\t'); };
  auto digit = [&](std::size_t i) { return i < end && text[i] >= '0' && text[i] <= '9'; };
  while (blank(p)) ++p;
  if (p >= end || text[p] != '#') return false;
  ++p;
  if (!blank(p)) return false;
  while (blank(p)) ++p;
  std::uint64_t number = 0;
  std::size_t digits = 0;
  // At most ten digits are read, so `number` stays below 10^10 and cannot overflow. An eleventh
  // digit then stands where a blank is required, and the line is refused.
  while (digit(p) && digits < 10) {
    number = number * 10 + static_cast<unsigned>(text[p] - '0');
    ++p;
    ++digits;
  }
  // "4294967296" has only ten digits but exceeds 32 bits, so it is refused here.
  if (digits == 0 || number > 0xffffffffu || !blank(p)) return false;
  while (blank(p)) ++p;
  if (p >= end || (text[p] != '\'' && text[p] != '"')) return false;
  const char quote = text[p++];
  const std::size_t path_begin = p;
  while (p < end && text[p] != quote && text[p] != '\n' && text[p] != '\r') ++p;
  if (p >= end || text[p] != quote) return false;
  std::string_view path = text.substr(path_begin, p - path_begin);
  ++p;
  while (blank(p) || digit(p)) ++p;
  // The end of the text counts as a line end. "\r\n" is taken as one line end, and a lone '\r'
  // ends the marker too.
  if (p < end) {
    if (text[p] == '\r') {
      ++p;
      if (p < end && text[p] == '\n') ++p;
    } else if (text[p] == '\n') {
      ++p;
    } else {
      return false;
    }
  }
  // *marker is written only on success, so a refused line leaves it as it was.
  marker->line = static_cast<std::uint32_t>(number);
  marker->path = path;
  marker->length = p;
  return true;
}

std::optional<std::string> existing_marker_file(std::string_view holding_directory,
                                                std::string_view path) {
  auto is_file = [](const std::string& candidate) {
    const platform::FileStatus status = platform::file_status(candidate);
    return status.exists && !status.is_directory;
  };
  if (path.empty()) return std::nullopt;
  std::string candidate;
  // The holding directory already ends with '/', so plain concatenation gives the candidate path;
  // an absolute path skips this step.
  if (path.front() != '/' && !holding_directory.empty()) {
    candidate.assign(holding_directory);
    candidate += path;
    if (is_file(candidate)) return candidate;
  }
  candidate.assign(path);
  if (is_file(candidate)) return candidate;
  return std::nullopt;
}

void append_marker_line(std::string& out, std::string_view indent, std::uint32_t line,
                        std::string_view path) {
  char digits[16];
  // The 16-byte buffer holds the at most ten digits of any uint32, so the result of to_chars is
  // not checked.
  auto [last, error] = std::to_chars(digits, digits + sizeof digits, line);
  (void)error;
  const char quote = path.find('\'') == std::string_view::npos ? '\'' : '"';
  out += indent;
  out += "# ";
  out.append(digits, last);
  out += ' ';
  out += quote;
  out += path;
  out += quote;
  out += "\r\n";
}

}  // namespace trg::source
