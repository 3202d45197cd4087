// The include listings of the output file: -M, each scanned source file with every
// file it includes (at any depth, with the inclusion count), and -filetree, each
// source file's include tree drawn with the tree characters as the call tree is.
// Include files themselves are not listed as sources. Both walk without recursion.
#pragma once

#include "analyzer/reports/report_context.h"

namespace trg::reports {

// "SOURCE FILE - INCLUDE FILE DEPENDENCY (option -M)". Writes nothing when no
// source file was scanned.
void write_include_dependencies(ReportContext& context);

// "INCLUDE FILE HIERARCHY TREE (option -filetree)". Writes nothing when no source
// file was scanned.
void write_include_tree(ReportContext& context);

}  // namespace trg::reports
