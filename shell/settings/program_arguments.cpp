/*
 * Takes the GUI's own -WD= and -BATCH switches out of its argument list and leaves the rest for
 * the analyzer. Each switch is located by find_switch, its text after the keyword is stored, and
 * its argument is cleared rather than erased so the positions of the others do not change.
 */
#include "shell/settings/program_arguments.h"

#include <utility>

namespace trg::shell {
namespace {

// The index of the first argument after element 0 that begins with "-" or "/"
// followed by `keyword`, or 0.
std::size_t find_switch(const std::vector<std::string>& arguments, std::string_view keyword) {
  // Element 0 is never examined.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    std::string_view argument = arguments[i];
    if ((argument.starts_with('-') || argument.starts_with('/')) &&
        argument.substr(1).starts_with(keyword)) {
      return i;
    }
  }
  return 0;
}

}  // namespace

ProgramCommandLine scan_program_arguments(std::vector<std::string> arguments) {
  ProgramCommandLine line;
  line.arguments = std::move(arguments);
  if (std::size_t i = find_switch(line.arguments, "WD="); i != 0) {
    line.has_working_directory = true;
    // substr(4) skips the sign and "WD=", so "/WD=/tmp" gives "/tmp".
    line.working_directory = line.arguments[i].substr(4);
    line.arguments[i].clear();
  }
  if (std::size_t i = find_switch(line.arguments, "BATCH"); i != 0) {
    line.batch = true;
    // substr(6) skips the sign and "BATCH", so a bare "-BATCH" gives an empty name. Only the first
    // such argument is taken, and later ones are passed on.
    line.batch_settings_file = line.arguments[i].substr(6);
    line.arguments[i].clear();
  }
  return line;
}

}  // namespace trg::shell
