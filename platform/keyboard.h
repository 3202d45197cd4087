// Reading one key without echo, for "press a key" prompts of the console programs.
#pragma once

namespace trg::platform {

// One character from standard input; without echo and without waiting for a line
// end when standard input is a terminal. Returns -1 at the end of input.
int read_key_no_echo();

}  // namespace trg::platform
