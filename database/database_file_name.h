// The rule that turns a database base name into the name of one table or text
// file: the base's file-name part is cut to 6 characters and the file's suffix
// put after it; without a usable base the default name stands in the current directory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "database/table_layouts.h"

namespace trg::dbf {

struct PathParts {
  std::string drive;      // "C:" when the path starts with a letter and ':'
  std::string directory;  // up to and including the last separator, with '/'
  std::string name;       // the last component without its extension
  std::string extension;  // from the last '.' of the last component on
};

// Splits `path` into drive, directory, file name and extension. Backslashes are
// read as '/'. A leading drive is recognised so that names written for other
// systems split sensibly, but nothing here produces one.
PathParts split_path(std::string_view path);

// The file name for `names` under `base_name` ("" when none was given): the
// default name when the base's file-name part is empty; otherwise directory +
// the first 6 characters of the file-name part + suffix (the base's drive and
// extension are dropped). "C:\PRJ\MYAPP.X" gives "/PRJ/MYAPPFN.DBF" for the type table.
std::string database_file_name(std::string_view base_name, const DatabaseFileNames& names);

// When the file-name part of `base_name` is longer than 6 characters: the base
// that the file names are built from (directory + the first 6 characters), which
// the user is told, since two long bases may so name the same tables. nullopt
// for a base that is used as it stands.
std::optional<std::string> cut_base_name(std::string_view base_name);

}  // namespace trg::dbf
