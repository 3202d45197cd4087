// Line markers "# N 'path'": the physical line after a marker is line N of the
// file `path`. The include copy writes them and every reader takes them out of the
// text it reads, so a marker never becomes a line, a token or a statement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace trg::source {

struct MarkerLine {
  std::uint32_t line = 0;
  std::string_view path;   // points into the parsed text
  std::size_t length = 0;  // bytes of the marker line, its line end included
};

// Parses a marker at the start of `text`: optional blanks or tabs, '#', blanks,
// the line number, blanks, the path in apostrophes or double quotes, optional
// blanks or digits (the flags a C preprocessor adds), then the line end or the
// end of the text. Returns false, leaving *marker alone, for anything else.
bool parse_marker_line(std::string_view text, MarkerLine* marker);

// The file a marker names, as every reader takes it: `path` itself when it is
// absolute; else `path` in `holding_directory` (the directory of the file that
// holds the marker, ending with '/', or empty), else `path` in the working
// directory. The first of these that names an existing file (not a directory),
// or nothing: such a marker is left in the text as an ordinary line.
std::optional<std::string> existing_marker_file(std::string_view holding_directory,
                                                std::string_view path);

// The warning for a marker that names no existing file (its position prefix is
// the marker's line).
inline constexpr const char* kMissingMarkerFileWarning =
    "line marker names file '%s', which does not exist - marker ignored";

// Appends "<indent># <line> '<path>'\r\n". The path is put in double quotes
// when it holds an apostrophe.
void append_marker_line(std::string& out, std::string_view indent, std::uint32_t line,
                        std::string_view path);

}  // namespace trg::source
