// After the trees: the totals box, the multiply defined functions and, with -u,
// the undefined functions with their other names.
#pragma once

#include <cstddef>

#include "analyzer/reports/report_context.h"

namespace trg::reports {

void print_totals(ReportContext& context);

// The other names of the body of index[position] that come later in the index
// and are not yet visited ("  alias: NAME"); then the body counts as visited.
void print_aliases(ReportContext& context, std::size_t position, unsigned indent);

}  // namespace trg::reports
