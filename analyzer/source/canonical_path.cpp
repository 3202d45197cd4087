/*
 * Turns written paths into one spelling. Backslashes become '/'. split_path cuts off the drive,
 * directory and name. normalize_path resolves ".", ".." and repeated '/' purely as text.
 * canonical() joins these with the working directory and, when asked, the letter case the file
 * system reports. canonical_path_of_existing skips that case look-up when the path as written
 * needs none.
 */
#include "analyzer/source/canonical_path.h"

#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace trg::source {
namespace {

std::string with_slashes(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool has_drive(std::string_view path) {
  return path.size() >= 2 && is_letter(path[0]) && path[1] == ':';
}

}  // namespace

std::string normalize_path(std::string_view path) {
  std::string text(path);
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  const bool absolute = !text.empty() && text.front() == '/';
  std::vector<std::string_view> segments;
  std::string_view all = text;
  std::size_t pos = 0;
  while (pos <= all.size()) {
    std::size_t slash = all.find('/', pos);
    if (slash == std::string_view::npos) slash = all.size();
    std::string_view segment = all.substr(pos, slash - pos);
    pos = slash + 1;
    if (segment.empty() || segment == ".") continue;
    // ".." cancels the previous real segment, but after another ".." it must stay: "a/../../x"
    // becomes "../x".
    if (segment == ".." && !segments.empty() && segments.back() != "..") {
      segments.pop_back();
      continue;
    }
    // In an absolute path a ".." above the root just drops: "/.." becomes "/".
    if (segment == ".." && absolute) continue;  // nothing above the root
    segments.push_back(segment);
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) out += '/';
    out += segments[i];
  }
  return out;
}

PathParts split_path(std::string_view path) {
  std::string text = with_slashes(path);
  PathParts parts;
  std::string_view rest = text;
  if (has_drive(rest)) {
    parts.drive = std::string(rest.substr(0, 2));
    rest.remove_prefix(2);
  }
  std::size_t slash = rest.rfind('/');
  if (slash != std::string_view::npos) {
    parts.directory = std::string(rest.substr(0, slash + 1));
    rest.remove_prefix(slash + 1);
  }
  parts.name = std::string(rest);
  return parts;
}

namespace {

// canonical_path(), asking the file system for the case of the result only when
// `resolve` is set.
std::string canonical(std::string_view path, bool resolve) {
  auto resolved = [resolve](std::string text) {
    return resolve ? platform::resolve_case(text) : text;
  };
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') return std::string(path);
  std::string text = with_slashes(path);
  // size() > 1 keeps a lone "/" as the root. "sub/" becomes "sub", which the next test then treats
  // as a plain name.
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  std::string_view rest = text;
  bool drive = has_drive(rest);
  if (drive) rest.remove_prefix(2);
  // A drive rules out the plain-name case, so "C:x.f" is made absolute against the working
  // directory, and the drive is dropped.
  if (!drive && rest.find('/') == std::string_view::npos) {
    // A plain name stays relative, in the case the directory holds it.
    return resolved(std::string(rest));
  }

  std::string absolute;
  // A bare "C:" leaves rest empty and gives the working directory plus '/'; normalize_path then
  // drops the trailing '/'.
  if (rest.empty() || rest.front() != '/') {
    absolute = platform::current_directory();
    absolute += '/';
  }
  absolute += rest;
  // A leading pair of separators names a network share where those exist; keep it.
  bool leading_pair =
      absolute.size() >= 3 && absolute[0] == '/' && absolute[1] == '/' && absolute[2] != '/';

  std::string joined = normalize_path(absolute);
  // normalize_path collapses the pair to one '/', so one is put back: "//srv/x" stays "//srv/x".
  if (leading_pair) joined.insert(0, 1, '/');
  return resolved(std::move(joined));
}

bool has_parent_segment(std::string_view path) {
  // Matches only a whole ".." segment; "..x" or "a.." do not count.
  for (std::size_t pos = 0; pos <= path.size();) {
    std::size_t slash = path.find('/', pos);
    if (slash == std::string_view::npos) slash = path.size();
    if (path.substr(pos, slash - pos) == "..") return true;
    pos = slash + 1;
  }
  return false;
}

}  // namespace

std::string canonical_path(std::string_view path) { return canonical(path, true); }

std::string canonical_path_of_existing(std::string_view path) {
  // Any backslash, drive or ".." segment makes canonical() look up the case. Otherwise `resolve`
  // is false and the written case is kept.
  const bool same_entry = path.find('\\') == std::string_view::npos && !has_drive(path) &&
                          !has_parent_segment(path);
  return canonical(path, !same_entry);
}

}  // namespace trg::source
