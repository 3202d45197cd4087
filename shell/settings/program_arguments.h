// The GUI program's own command line: a working directory (-WD=path or
// /WD=path) and batch mode (-BATCH or /BATCH, optionally followed at once by
// the settings file to use). The arguments taken for these are left in the list
// as empty texts; every other argument goes on to the analyzer.
#pragma once

#include <string>
#include <vector>

namespace trg::shell {

struct ProgramCommandLine {
  std::vector<std::string> arguments;  // argv, element 0 included
  bool has_working_directory = false;
  std::string working_directory;
  bool batch = false;
  std::string batch_settings_file;  // empty: none named
};

// Looks, from the second argument on, at the first argument that begins with
// "-WD=" or "/WD=" and at the first that begins with "-BATCH" or "/BATCH".
ProgramCommandLine scan_program_arguments(std::vector<std::string> arguments);

}  // namespace trg::shell
