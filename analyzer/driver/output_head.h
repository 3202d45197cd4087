// The head of the main output file: the banner box, the notice box with the
// output name and creation time, the legend, and the -cmdline record.
#pragma once

#include "analyzer/driver/run.h"

namespace trg {

void write_output_head(Run& run);

// "MM/DD/YYYY HH:MM:SS" of now: local time, or UTC of SOURCE_DATE_EPOCH when set.
std::string creation_time_text();

}  // namespace trg
