// Running a command line through the shell (/bin/sh -c) and quoting the words
// put into one, so that a file name can never inject a command.
#pragma once

#include <string>
#include <string_view>

namespace trg::platform {

// Quotes `word` for /bin/sh: the result is one word whose value is exactly `word`.
std::string shell_quote(std::string_view word);

// Runs `command` with /bin/sh -c and waits for it. Returns its exit status, 128 +
// the signal number when it was killed, or -1 when it could not be started.
int run_shell_command(const std::string& command);

}  // namespace trg::platform
