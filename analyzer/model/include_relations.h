// Derivations over the file table after the file pass: the include relation of
// every file completed from the include trees, and each file's include depth.
// Both walk trees through node numbers and explicit stacks, never by recursion.
#pragma once

#include <span>

#include "analyzer/model/source_file.h"

namespace trg::model {

// For every file: drops included_files entries whose file occurs in no node of the
// file's own include tree; then gives every file an entry, marked direct, for each
// file it includes directly somewhere in a tree (count 0 when new); then lists each
// file in the included_by of the files it includes directly.
void complete_include_relations(std::span<SourceFile* const> files);

// Sets include_depth of every file: for a scanned source file that is not itself an
// include file, the deepest nesting below its direct includes (0 when they include
// nothing); 0 for all others. Returns the greatest depth.
unsigned compute_include_depths(std::span<SourceFile* const> files);

}  // namespace trg::model
