// The file information table that ends every main output file: per listed file
// its sizes and lines (also with its included files), its units, its directory
// and code figures, then the totals and averages.
#pragma once

#include "analyzer/reports/report_context.h"

namespace trg::reports {

// Also fills each file's size_with_includes, lines_with_includes,
// included_file_count and include_occurrences for the later reports.
void write_file_information(ReportContext& context);

}  // namespace trg::reports
