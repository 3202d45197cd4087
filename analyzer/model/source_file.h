// One record per distinct file seen (source or include) and the include tree of a
// top-level file. A file's identity (directory and name) never changes after it
// is created; the counters are filled by the file pass and the report stage.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trg::model {

struct SourceFile;

// The directory text of the pseudo file that holds -D aliases, -LIB names and
// everything entered while no source file is open.
inline constexpr std::string_view kPseudoDirectory = "user defined name";

// SourceFile::flags
inline constexpr unsigned kFileSource = 0x1;    // named by the user and scanned
inline constexpr unsigned kFileInclude = 0x2;   // met as an include file
inline constexpr unsigned kFileSameName = 0x4;  // another file has this name, or pseudo

// A node of an include tree. Children are kept in order of entry.
struct IncludeNode {
  IncludeNode* parent = nullptr;  // null for the root
  std::vector<IncludeNode*> children;
  SourceFile* file = nullptr;
  // Sequence number within the tree of its top-level file: root 0, then 1, 2, ...
  // in the order the includes were entered. A parent's number is below its children's.
  unsigned number = 0;
  // The file whose tree this node belongs to (the root's file).
  SourceFile* top_file = nullptr;
};

struct IncludedFile {
  SourceFile* file = nullptr;
  unsigned count = 0;   // times included
  bool direct = false;  // included directly (set by the include-relation completion)
};

struct SourceFile {
  SourceFile(std::string_view directory_in, std::string_view name_in)
      : name(name_in), directory(directory_in) {}

  bool is_pseudo() const { return directory == kPseudoDirectory; }
  std::string path() const { return directory + name; }

  // The entry for `included` in included_files, appended with count 0 when new.
  IncludedFile& note_included(SourceFile* included);
  // Null when `included` has no entry.
  IncludedFile* find_included(const SourceFile* included);
  // The node of this file's include tree with that number, or null.
  IncludeNode* include_node(unsigned number) const {
    return number < include_nodes.size() ? include_nodes[number] : nullptr;
  }

  const std::string name;       // without directory
  const std::string directory;  // with its trailing '/', or kPseudoDirectory

  std::vector<SourceFile*> included_by;      // files that include this one directly
  std::vector<IncludedFile> included_files;  // in order of first inclusion
  IncludeNode* include_tree = nullptr;       // root; its file is this file
  std::vector<IncludeNode*> include_nodes;   // the tree's nodes by number

  std::uint32_t time = 0;  // FTIME
  unsigned long size = 0;
  unsigned long comment_bytes = 0;
  unsigned lines = 0;
  unsigned loc = 0;
  unsigned unit_count = 0;
  unsigned redefinition_count = 0;
  unsigned flags = 0;
  unsigned file_number = 0;  // 1-based after the file table is sorted
  unsigned scratch = 0;      // for report passes
  bool shown_in_html = false;
  bool shown_in_rtf = false;
  unsigned long size_with_includes = 0;
  unsigned long lines_with_includes = 0;
  unsigned included_file_count = 0;
  unsigned include_occurrences = 0;
  unsigned include_depth = 0;
};

// The counters the file pass gives a file named by the user (sizes, lines, units,
// time), from a record of another model; `from`'s flags are added to `to`'s.
void copy_scan_counts(const SourceFile& from, SourceFile& to);

}  // namespace trg::model
