#include "analyzer/source/file_table.h"

#include "analyzer/model/model.h"
#include "platform/file_system.h"
#include "platform/file_time_value.h"
#include "platform/ignore_case.h"

namespace trg::source {

void finish_file_table(model::Model& model, bool by_directory) {
  for (model::SourceFile* file : model.files()) {
    if (file->name.empty()) continue;
    const std::string path = file->path();
    // A record read from a database keeps the time of the text it was made from:
    // the time on disk now would make a stale analysis look up to date.
    if (file->time == 0) file->time = platform::file_time_value_of_path(path);
    if (file->size == 0) file->size = static_cast<unsigned long>(platform::file_status(path).size);
  }
  model.sort_files([by_directory](const model::SourceFile& a, const model::SourceFile& b) {
    int first = by_directory ? compare_ignoring_case(a.directory, b.directory)
                             : compare_ignoring_case(a.name, b.name);
    if (first != 0) return first < 0;
    int second = by_directory ? compare_ignoring_case(a.name, b.name)
                              : compare_ignoring_case(a.directory, b.directory);
    return second < 0;
  });
  const auto& files = model.files();
  for (std::size_t i = 0; i < files.size(); ++i) {
    model::SourceFile* file = files[i];
    file->file_number = static_cast<unsigned>(i + 1);
    if (file->is_pseudo()) file->flags |= model::kFileSameName;
    // Names are compared as the file system's names are: ignoring case.
    if (i + 1 < files.size() && equal_ignoring_case(file->name, files[i + 1]->name)) {
      file->flags |= model::kFileSameName;
      files[i + 1]->flags |= model::kFileSameName;
    }
  }
}

ScanTotals compute_scan_totals(const model::Model& model) {
  ScanTotals totals;
  for (const model::SourceFile* file : model.files()) {
    if (file->is_pseudo() || !(file->flags & model::kFileSource)) continue;
    ++totals.files;
    totals.processed_bytes += file->size;
    totals.processed_lines += file->lines;
    totals.bytes_total += static_cast<std::uint32_t>(file->size);
    totals.lines_total += file->lines;
    // Each file counts its own text: what the includes added to the scan is their
    // text as often as it was included, bytes and lines alike.
    for (const model::IncludedFile& entry : file->included_files) {
      totals.bytes_total += static_cast<std::uint32_t>(entry.file->size * entry.count);
      totals.lines_total += entry.file->lines * entry.count;
    }
  }
  return totals;
}

}  // namespace trg::source
