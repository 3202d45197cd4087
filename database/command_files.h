// The two text files written beside the tables: the command file, the options of
// the run that wrote the database, and the source list, its file arguments. They
// hold what the -cmdline listing shows.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "analyzer/run/messages.h"
#include "analyzer/run/output_file.h"

namespace trg::database {

// Writes "-%s\n" per option (kept without its '-') into `command_file` and "%s\n"
// per file argument into `source_list`, both named by the base-name rule, and
// finishes them: like the tables, they take their places only when the caller
// commits them. A file that cannot be opened is reported with "error opening %s:
// %s\n" and left closed; a failing write goes to the files' handler, which does
// not return.
void write_command_files(std::string_view base_name, std::span<const std::string> options,
                         std::span<const std::string> arguments, Messages& messages,
                         OutputFile& command_file, OutputFile& source_list);

}  // namespace trg::database
