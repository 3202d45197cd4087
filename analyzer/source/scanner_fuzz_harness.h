// One fuzzing round for the scanner: arbitrary bytes, with options taken from
// the first bytes, are read to the end by the token reader of either form, with
// the recognizer's statement-rest calls, an include push, and a rewind that must
// give the same token stream again. Aborts on a hang or an inconsistency.
#pragma once

#include <cstddef>
#include <cstdint>

namespace trg::source {

void fuzz_scanner_once(const std::uint8_t* data, std::size_t size);

}  // namespace trg::source
