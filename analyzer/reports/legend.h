// The legend box at the head of the output file: how to read a call-tree line.
#pragma once

#include "analyzer/run/frame_chars.h"
#include "analyzer/run/output_file.h"

namespace trg::reports {

void print_legend(OutputFile& file, const FrameChars& frame);

}  // namespace trg::reports
