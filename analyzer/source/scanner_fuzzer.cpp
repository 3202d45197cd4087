// libFuzzer entry for the scanner (make fuzz).
#include <cstddef>
#include <cstdint>

#include "analyzer/source/scanner_fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  trg::source::fuzz_scanner_once(data, size);
  return 0;
}
