// A cheap hash of a name's bytes for the open-addressing tables (the item table,
// the name sets the recognizer asks about every word). Names are short: a byte
// loop inlined at the call beats a general string hash called through the
// library, and the tables need no more than well-spread low bits.
#pragma once

#include <cstdint>
#include <string_view>

namespace trg::model {

inline std::uint64_t text_hash(std::string_view text) {
  // FNV-1a over the bytes, then the high half folded into the low one, which
  // picks the slot.
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return h ^ (h >> 32);
}

}  // namespace trg::model
