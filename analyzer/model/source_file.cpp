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

}  // namespace trg::model
