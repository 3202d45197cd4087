#include "analyzer/model/source_file.h"

namespace trg::model {

// Include lists are short (a file's distinct includes), so a linear search is the
// right tool; the whole-table completion uses its own index.
IncludedFile* SourceFile::find_included(const SourceFile* included) {
  for (IncludedFile& entry : included_files) {
    if (entry.file == included) return &entry;
  }
  return nullptr;
}

IncludedFile& SourceFile::note_included(SourceFile* included) {
  if (IncludedFile* entry = find_included(included)) return *entry;
  return included_files.emplace_back(IncludedFile{included, 0, false});
}

void copy_scan_counts(const SourceFile& from, SourceFile& to) {
  to.time = from.time;
  to.size = from.size;
  to.comment_bytes = from.comment_bytes;
  to.lines = from.lines;
  to.loc = from.loc;
  to.unit_count = from.unit_count;
  to.flags |= from.flags;
}

}  // namespace trg::model
