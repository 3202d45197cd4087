// The check made before an output file name given with -o is accepted: an
// existing directory is refused, an existing file needs the user's Yes.
#pragma once

#include <string>

#include "analyzer/run/messages.h"
#include "platform/dialogs.h"

namespace trg {

enum class OutputNameCheck {
  accepted,
  refused,     // the default name is used instead (the messages say so)
  unanswered,  // the file exists and nobody answered whether to overwrite it
};

// Whether `name` may be used as the output file; prints the system's messages
// when it may not. `default_name` is "TRG.LST". When the question finds nobody to
// answer it, the prompt is ended with a line end and nothing else is printed: the
// caller ends the run, since going on would write over a file nobody agreed to.
OutputNameCheck accept_output_name(const std::string& name, const std::string& default_name,
                                   Messages& messages, platform::Dialogs& dialogs);

}  // namespace trg
