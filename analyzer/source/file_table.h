// The file table after the file pass: file times and sizes, the sorted order with
// the file numbers, the same-name marks, and the scan totals the run reports.
// Sorting is stable, so equal keys keep the order in which files were met.
#pragma once

#include <cstdint>

namespace trg::model {
class Model;
}

namespace trg::source {

// Gives every named record without one its file time value (and its size, when
// still 0),
// sorts the table by name then directory (by directory then name when
// `by_directory`), both ignoring case, numbers the records from 1 and marks every
// record that shares its name with a neighbour, and the pseudo record.
void finish_file_table(model::Model& model, bool by_directory);

struct ScanTotals {
  unsigned files = 0;                 // source files (not the pseudo file)
  unsigned long processed_bytes = 0;  // their sizes
  unsigned long processed_lines = 0;  // their lines
  std::uint32_t bytes_total = 0;      // ... plus included files, once per inclusion
  std::uint32_t lines_total = 0;      // the same for lines
};

// Over the table in its order: the source files, and for each the bytes and lines
// of the files on its include list times their inclusion counts.
ScanTotals compute_scan_totals(const model::Model& model);

}  // namespace trg::source
