// A profile (INI) file held in memory: named sections of "key=value" lines, read
// and written whole. Section and key names compare ignoring case; values are
// texts of at most kProfileValueLimit characters. Lines this reader does not
// understand, comments and sections nobody asks for are kept and written back,
// so that rewriting a file never loses what another program or a hand put there.
// Errors follow the platform's convention: bool and an error number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trg::shell {

// The longest value a key holds, counted in characters (UTF-8 sequences).
inline constexpr std::size_t kProfileValueLimit = 260;

// A line that is neither a section header, a key nor a comment.
struct ProfileLineProblem {
  unsigned line = 0;  // 1-based
  std::string text;
};

class Profile {
 public:
  // Reads `text`: lines end with LF or CR LF (a lone CR too); blanks around
  // names and values are dropped, as are blank lines and a UTF-8 byte order
  // mark. Lines that cannot be read are kept as they stand and listed in
  // *problems when it is given.
  static Profile parse(std::string_view text, std::vector<ProfileLineProblem>* problems);

  // Reads the file at `path`. Returns false and sets *error_number (ENOENT for a
  // missing file) when it cannot be read; *this is then left empty.
  bool load(const std::string& path, int* error_number, std::vector<ProfileLineProblem>* problems);

  // Replaces the file at `path` with text(): written beside it under a temporary
  // name and renamed into place, so that a failed write (a full disk) leaves the
  // previous file as it was. False and *error_number on failure.
  bool save(const std::string& path, int* error_number) const;

  // The file's text: sections in their order, a blank line between two of them,
  // every line ending in LF.
  std::string text() const;

  enum class Lookup {
    found,
    missing,   // no such section or key
    too_long,  // longer than kProfileValueLimit; the value is cut to the limit
  };
  // The value of the first `key` in the first section named `section`.
  Lookup get_string(std::string_view section, std::string_view key, std::string* value) const;

  enum class Number { found, missing, malformed };
  // An integer key: optional sign and decimal digits, fitting an int.
  Number get_int(std::string_view section, std::string_view key, int* value) const;

  // Sets the first `key` of `section`, or adds it at the end of the section,
  // which is created at the end of the file when missing. A line end inside
  // `value` becomes a blank, and blanks around it are not kept (they are read
  // back without them).
  void set_string(std::string_view section, std::string_view key, std::string_view value);
  void set_int(std::string_view section, std::string_view key, int value);

  // Removes every section named `section` with all its lines.
  void delete_section(std::string_view section);
  bool has_section(std::string_view section) const;

 private:
  struct Line {
    enum class Kind { entry, other } kind = Kind::other;
    std::string key;   // entry
    std::string text;  // entry: the value; other: the line as read (comment or unreadable)
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };

  const Section* find_section(std::string_view name) const;
  const Line* find_entry(std::string_view section, std::string_view key) const;

  std::vector<Line> preamble_;  // lines before the first section header
  std::vector<Section> sections_;
};

// `text` without the blanks and tabs around it.
std::string_view trim_blanks(std::string_view text);

// The number of characters in `text`, counting each UTF-8 sequence (and each
// byte that starts none) as one.
std::size_t character_count(std::string_view text);

}  // namespace trg::shell
