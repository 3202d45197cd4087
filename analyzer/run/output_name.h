// The check made before an output file name given with -o is accepted: an
// existing directory is refused, an existing file needs the user's Yes.
#pragma once

#include <string>

#include "analyzer/run/messages.h"
#include "platform/dialogs.h"

namespace trg {

// Returns true when `name` may be used as the output file; prints the system's
// messages when it may not. `default_name` is "TRG.LST".
bool accept_output_name(const std::string& name, const std::string& default_name,
                        Messages& messages, platform::Dialogs& dialogs);

}  // namespace trg
