// Reads a font colour description file (-font@file) into the source view's
// colours and styles. Errors are reported per line and the line is skipped.
#pragma once

#include <string>

#include "analyzer/run/messages.h"
#include "analyzer/run/source_view_colours.h"

namespace trg {

// Returns false when the file could not be opened (reported).
bool read_source_view_colours(const std::string& path, SourceViewColours& colours,
                              Messages& messages);

}  // namespace trg
