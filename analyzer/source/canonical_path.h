// The one spelling of a file path that the file table keys on: '/' separators,
// absolute once a directory is given, "." and ".." resolved, and every component
// in the letter case the file system stores. A plain file name stays relative.
#pragma once

#include <string>
#include <string_view>

namespace trg::source {

// A path cut into its parts. Backslashes are taken as '/' before cutting. The
// drive ("C:") is recognised so that arguments written for drive-letter systems
// still split, but nothing here produces one.
struct PathParts {
  std::string drive;      // "" or a letter and ':'
  std::string directory;  // "" or ending with '/'
  std::string name;       // name with extension; may hold wildcards
};
PathParts split_path(std::string_view path);

// Backslashes become '/', repeated '/' collapse, "." segments go and a segment
// followed by ".." goes with it. A leading '/' stays; ".." that cannot be resolved
// stays at the start of a relative path. The empty path stays empty.
std::string normalize_path(std::string_view path);

// The canonical form of `path`: a path starting with two backslashes is returned
// unchanged; a trailing separator is dropped; a plain name (no drive, no
// directory) stays relative but takes the case found on disk; anything else is
// made absolute against the working directory, its "." and "name/.." segments
// resolved and repeated '/' collapsed (a leading pair is kept). A drive is
// dropped. Components that do not exist keep the case they were written in.
std::string canonical_path(std::string_view path);

// canonical_path() of a path that names an existing entry as written. When the
// path holds no backslash, no drive and no ".." segment, its canonical form
// names that same entry, so it exists and its case needs no look-up.
std::string canonical_path_of_existing(std::string_view path);

}  // namespace trg::source
