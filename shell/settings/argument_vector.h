// The analyzer's argument vector as the GUI builds it from its settings, and the
// text that shows it to the user.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/settings/option_settings.h"
#include "shell/settings/selection_lists.h"

namespace trg::shell {

// In this order: the program's own arguments as scanned (element 0 included, the
// arguments taken by -WD= and -BATCH as empty texts); the arguments of every
// option entry; the selection lists (selection_lists.h).
std::vector<std::string> build_argument_vector(const std::vector<std::string>& program_arguments,
                                               const OptionSettings& options,
                                               const SelectionLists& lists);

// The vector of a run that only reads a database for browsing: a program name,
// "-g" followed by `database`, "-N", the arguments of -I[path], -I8.3 and
// -font@file, and every program argument that begins with "-I".
std::vector<std::string> build_browse_vector(std::string_view database,
                                             const std::vector<std::string>& program_arguments,
                                             const OptionSettings& options);

// The text of Show Options: a heading line, each element on a line of its own,
// a closing line; or one line saying that nothing is selected.
std::string show_options_text(const std::vector<std::string>& vector);

}  // namespace trg::shell
