// How the navigators show the paths that the file table stores: '/' separators,
// repeated separators collapsed, and the pseudo file of user-defined names told
// apart by its directory text.
#pragma once

#include <string>
#include <string_view>

namespace trg::nav {

// The PATH of the file record that holds -D aliases and -LIB names. That record
// is never reported as a file.
inline constexpr std::string_view kPseudoDirectory = "user defined name";

// Backslashes become '/' and each run of separators collapses to one. A path
// that starts with two backslashes (a network name written elsewhere) is left as
// it is.
std::string normalise_path(std::string_view path);

// The directory of a file record: PATH itself for the pseudo file, otherwise
// DRIVE with ':' when it is not blank, then PATH (not yet normalised).
std::string record_directory(std::string_view drive, std::string_view path);

}  // namespace trg::nav
