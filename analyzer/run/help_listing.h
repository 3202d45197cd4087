// The two help listings of the analyzer's options: grouped by category (no
// arguments, -?, -h) and in table order (-??).
#pragma once

#include "analyzer/run/messages.h"

namespace trg {

void print_help_by_category(Messages& messages);
void print_help_alphabetical(Messages& messages);

}  // namespace trg
