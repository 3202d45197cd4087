// Base-name splitting and the 6-character cut.
#include "database/database_file_name.h"

#include <algorithm>

namespace trg::dbf {

namespace {

// Bytes kept of the base's file-name part; cut() may keep fewer to stay on a UTF-8 character
// boundary.
constexpr std::size_t kBaseNameLength = 6;

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The first `count` bytes of `name`, moved back so that a multi-byte UTF-8
// character is never cut in two.
std::string_view cut(std::string_view name, std::size_t count) {
  // A name that already fits is returned whole, which also keeps name[count] in range for the loop
  // below.
  if (name.size() <= count) return name;
  while (count > 0 && (static_cast<unsigned char>(name[count]) & 0xC0) == 0x80) --count;
  // Bytes of the form 10xxxxxx continue a character, so the loop steps back to a lead byte: in
  // "abcde\xC3\xA9z" with count 6, index 6 is \xA9, count drops to 5 and "abcde" is kept.
  return name.substr(0, count);
}

}  // namespace

PathParts split_path(std::string_view path) {
  std::string text(path);
  // Backslashes become '/' first, so the directory part always uses '/': "C:\PRJ\MYAPP.X" yields
  // directory "/PRJ/".
  std::replace(text.begin(), text.end(), '\\', '/');
  PathParts parts;
  std::string_view rest = text;
  if (rest.size() >= 2 && is_letter(rest[0]) && rest[1] == ':') {
    parts.drive = std::string(rest.substr(0, 2));
    rest.remove_prefix(2);
  }
  // The last separator ends the directory; a path that ends in '/' leaves an empty name.
  const std::size_t slash = rest.rfind('/');
  if (slash != std::string_view::npos) {
    parts.directory = std::string(rest.substr(0, slash + 1));
    rest.remove_prefix(slash + 1);
  }
  // Only the last dot of the last component starts the extension: "proj.v1.dbf" keeps the name
  // "proj.v1".
  const std::size_t dot = rest.rfind('.');
  if (dot != std::string_view::npos) {
    parts.extension = std::string(rest.substr(dot));
    rest = rest.substr(0, dot);
  }
  parts.name = std::string(rest);
  return parts;
}

std::optional<std::string> cut_base_name(std::string_view base_name) {
  const PathParts parts = split_path(base_name);
  const std::string_view kept = cut(parts.name, kBaseNameLength);
  // Equal lengths mean nothing was cut; this also covers an empty name, which is never reported.
  if (kept.size() == parts.name.size()) return std::nullopt;
  return parts.directory + std::string(kept);
}

std::string database_file_name(std::string_view base_name, const DatabaseFileNames& names) {
  const PathParts parts = split_path(base_name);
  // No file-name part ("", "db/", "C:", "/db/.x") gives the default name, and any directory is
  // dropped with it.
  if (parts.name.empty()) return std::string(names.default_name);
  std::string result = parts.directory;
  result += cut(parts.name, kBaseNameLength);
  result += names.suffix;
  return result;
}

}  // namespace trg::dbf
