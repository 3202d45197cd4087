// SIGINT and SIGTERM as a quit request: the handler only sets a flag, which the
// engine's pump reads at its next call.
#pragma once

#include <atomic>

namespace trg::platform {

// Installs handlers for SIGINT and SIGTERM that store true into *flag.
// `flag` must stay alive for the rest of the process.
void install_quit_handlers(std::atomic<bool>* flag);

}  // namespace trg::platform
