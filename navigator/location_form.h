// Filling a user's form ("%s %d", "TAGS:%d:%s") with a path and a line: the batch
// lines of trgn -b. The form is never handed to printf, so a stray '%' in it
// cannot read arguments that are not there. (The editor command of trgn -e is
// filled word by word by platform/command_runner.h and never reaches a shell.)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace trg::nav {

// Every "%s" becomes `path`, every "%d" `line` and "%%" a single '%'; other text,
// other '%' sequences included, stays as written. A form without "%s" and "%d"
// gives the form, a blank and the path. An empty form gives "".
std::string fill_location_form(std::string_view form, std::string_view path, std::uint32_t line);

}  // namespace trg::nav
