// The text of one item as the call tree and the listings show it: the head (type
// text and name) and the details (cross reference number, status letters, place
// of definition, definition count).
#pragma once

#include <string>

#include "analyzer/model/item.h"
#include "analyzer/model/source_file.h"
#include "analyzer/reports/report_context.h"

namespace trg::reports {

// "INTEGER FUNCTION TEST": the type text and a blank when there is one, then the name.
void print_item_head(OutputFile& out, const model::Item& item);

// "  (9999) <IDECPA> <TEST.FOR, 100> <2 * defined>". Gives the body its cross
// reference number the first time it is printed in full.
void print_item_details(ReportContext& context, const model::Item& item);

// The directory to show before a file name: only for names that are not unique
// (and for the pseudo file), so that the common case stays short.
std::string_view shown_directory(const model::SourceFile* file);
std::string_view file_name(const model::SourceFile* file);
// A text as "%s" prints it: up to a NUL byte, which a marker line may have put into
// a file's name or directory.
std::string_view up_to_nul(std::string_view text);

}  // namespace trg::reports
