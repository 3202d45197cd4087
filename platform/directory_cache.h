// The listings behind the case-insensitive path lookup: each directory is read
// once and kept, so that looking up a name (present or missing) costs a hash
// probe and a status call instead of a pass over the whole directory.
// Invariant: a listing is used only while its directory is the one listed and
// unchanged (same device, inode and modification time), and is dropped when the
// run itself writes into the directory. Safe to call from several threads.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace trg::platform {

// The name of the entry of `directory` ("" or "." for the working directory)
// that equals `name` ignoring case, the first in byte order when several do.
// nullopt when there is none, or when the directory cannot be read.
std::optional<std::string> find_entry_ignoring_case(const std::string& directory,
                                                    std::string_view name);

// The run made, replaced or removed the entry `path`: the listing of its
// directory is read again when it is next needed.
void note_directory_changed(const std::string& path);

// Forgets every listing (a new run, another working directory).
void forget_directory_listings();

}  // namespace trg::platform
