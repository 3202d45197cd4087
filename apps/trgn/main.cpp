// trgn: the console navigator over an analysis database. The exit code is the
// query's answer (0, 100, 101 or 102), so tools can use it without reading output.
#include <string>
#include <vector>

#include "navigator/trgn_main.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return trg::nav::trgn_main(arguments);
}
