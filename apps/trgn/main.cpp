// trgn: the console navigator over an analysis database. The exit code is the
// query's answer (0, 100, 101 or 102), so tools can use it without reading output.
#include <string>
#include <vector>

#include "navigator/trgn_main.h"
#include "platform/interrupts.h"

int main(int argc, char** argv) {
  // An interrupt ends trgn at once, without leaving a half-written -o file behind.
  trg::platform::install_cleanup_handlers();
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return trg::nav::trgn_main(arguments);
}
