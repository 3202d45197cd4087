// The string hash shared by the model's tables: the PJW/ELF hash over the raw
// bytes, reduced modulo the prime 1021. Bucket numbers matter where entries are
// numbered by walking the buckets (type texts in the database).
#pragma once

#include <cstdint>
#include <string_view>

namespace trg::model {

inline constexpr unsigned kHashBuckets = 1021;

// A bucket in 0..1020; the empty text hashes to 0.
constexpr unsigned hash_name(std::string_view text) {
  std::uint32_t h = 0;
  for (char ch : text) {
    h = (h << 4) + static_cast<unsigned char>(ch);
    std::uint32_t g = h & 0xF0000000u;
    if (g != 0) {
      h ^= g >> 24;
      h &= ~g;
    }
  }
  return h % kHashBuckets;
}

}  // namespace trg::model
