// SIGINT, SIGTERM and SIGHUP. In the analyzer the first of them is a quit
// request: the handler only sets a flag, which the engine's pump reads at its
// next call, and blocking reads give up (no SA_RESTART) so that the flag is seen
// at once. A second signal ends the process at once. Whenever a signal ends the
// process, the temporary files of unfinished outputs are removed first.
#pragma once

#include <atomic>

namespace trg::platform {

// Installs the analyzer's handlers: the first signal stores true into *flag, a
// second one (or one that finds *flag already set) removes the temporary files
// and ends the process by that signal. `flag` must stay alive for the rest of
// the process. Signals ignored when the program started stay ignored.
void install_quit_handlers(std::atomic<bool>* flag);

// For programs without a pump (trgn): every such signal removes the temporary
// files and ends the process by that signal.
void install_cleanup_handlers();

}  // namespace trg::platform
