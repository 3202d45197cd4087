// File-system services of the engine: status, listing with case-insensitive
// wildcards, working directory, case-insensitive path resolution, whole-file reads.
// Paths use '/' separators; nothing here changes the working directory except
// change_directory(). Everything read as input must be a regular file: a FIFO or a
// device is refused before it could block a read or never end one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace trg::platform {

struct FileStatus {
  bool exists = false;
  bool is_directory = false;
  bool is_regular = false;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // seconds since the epoch
};

// Status of `path` (following symbolic links). A missing path has exists == false.
FileStatus file_status(const std::string& path);

// The current working directory without a trailing '/', or "" when it cannot be read.
std::string current_directory();

// Changes the working directory; on failure returns false and sets *error to the
// system's error text.
bool change_directory(const std::string& path, std::string* error);

struct DirectoryEntry {
  std::string name;
  bool is_directory = false;
  bool is_hidden = false;  // the name starts with '.'
};

// Entries of `directory` ("" means the working directory) whose names match
// `pattern` (see wildcard_match), sorted by name in byte order. "." and ".." are
// never listed. An unreadable directory lists nothing.
std::vector<DirectoryEntry> list_directory(const std::string& directory, std::string_view pattern);

// Matches `name` against `pattern` with '*' (any run) and '?' (one byte), ignoring
// case. "*.*" matches every name, also names without a dot.
bool wildcard_match(std::string_view pattern, std::string_view name);

// Returns `path` itself when it exists; otherwise resolves it component by
// component to existing entries whose names equal the components ignoring case
// (the first match in byte order wins). Components that cannot be resolved are
// kept as written, so a missing file yields a path that still does not exist.
// Each directory is listed once (directory_cache.h): a lookup costs a few status
// calls, however many entries the directory holds.
std::string resolve_case(const std::string& path);

// The identity of an existing file or directory (device and inode number), so
// that a walk through symbolic links can tell a directory it has entered before.
struct FileKey {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileKey&) const = default;
};
// False when `path` cannot be examined.
bool file_key(const std::string& path, FileKey* key);

// The directory entry a path names: its directory's identity and its last
// component. A writer that replaces files whole (rename) writes the same file for
// two paths exactly when their entries are equal, whether the file exists or not.
struct EntryKey {
  FileKey directory;
  std::string name;
  bool operator==(const EntryKey&) const = default;
};
// False when the path's directory cannot be examined.
bool entry_key(const std::string& path, EntryKey* key);

// Deletes a file; returns false when it could not be removed. The listing of
// its directory is read again when next needed.
bool remove_file(const std::string& path);

// Reads a whole regular file into *contents. On failure returns false and sets
// *error_number: EISDIR for a directory, not_regular_file_error() for any other
// file that is not regular (FIFO, device, socket), which is refused without
// waiting for a writer. `status`, when given, receives the status of the opened
// file, as file_status() would give it, without another look-up of the path.
bool read_whole_file(const std::string& path, std::string* contents, int* error_number,
                     FileStatus* status = nullptr);

// Opens the existing regular file `path` as an unbuffered C stream, for reading
// and writing when `writable` (mode "r+b"), else for reading ("rb"). Refuses
// other files as read_whole_file() does. Returns nullptr and sets *error_number
// on failure. The caller owns the stream (fclose).
std::FILE* open_regular_stream(const std::string& path, bool writable, int* error_number);

// The error number that stands for "not a regular file"; no errno has its value.
int not_regular_file_error();

// Why `path` could not be read, as a message line says it: "<path> is not a
// regular file", or the system's text for the error.
std::string read_error_text(const std::string& path, int error_number);

// The system's text for an errno value ("No such file or directory"), and "not a
// regular file" for not_regular_file_error().
std::string error_text(int error_number);

// errno value for "too many open files", for callers that must recognise it.
int too_many_open_files_error();

}  // namespace trg::platform
