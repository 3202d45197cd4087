// A set of texts held elsewhere, by view: open addressing with linear probing
// over a power-of-two table kept at most half full. The recognizer asks its name
// sets about nearly every word it reads, so a lookup must be cheap for short
// names: each slot keeps, besides the view, a "head" that encodes a name of up
// to eight bytes completely, so that hashing such a name takes one multiply and
// comparing it two integer compares, with no byte loop and no memcmp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace trg::model {

class ViewSet {
 public:
  // Adds `text` unless an equal text (exact bytes) is present; true when added.
  // The bytes must stay where they are while the set holds the view.
  bool insert(std::string_view text);
  bool contains(std::string_view text) const {
    if (size_ == 0) return false;
    const std::uint64_t head = head_of(text);
    const std::uint64_t hash = hash_of(text, head);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.data == nullptr) return false;
      if (slot.head == head && same_tail(slot, text)) return true;
    }
  }
  // Empties the set. A table grown large is given back, so that emptying a set
  // that once held many texts costs no more than the few it holds later.
  void clear();
  std::size_t size() const { return size_; }

 private:
  struct Slot {
    const char* data = nullptr;  // null: the slot is free
    std::size_t length = 0;
    std::uint64_t head = 0;
  };

  static std::uint64_t load64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  }
  static std::uint64_t load32(const char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  // The first eight bytes; for a shorter text, overlapping loads that together
  // cover every byte. With the length, it tells texts of up to eight bytes apart.
  static std::uint64_t head_of(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    if (n >= 8) return load64(p);
    if (n >= 4) return load32(p) | (load32(p + n - 4) << 32);
    if (n == 0) return 0;
    return static_cast<unsigned char>(p[0]) |
           (std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8) |
           (std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16);
  }
  static std::uint64_t mix(std::uint64_t h) {
    h *= 0x9e3779b97f4a7c15ull;
    return h ^ (h >> 32);
  }
  static std::uint64_t hash_of(std::string_view text, std::uint64_t head) {
    std::uint64_t h = mix(head ^ (text.size() * 0x100000001b3ull));
    // Longer names: the bytes after the head, a word at a time (the last word
    // may overlap the one before).
    for (std::size_t i = 8; i < text.size(); i += 8) {
      const std::size_t at = i + 8 <= text.size() ? i : text.size() - 8;
      h = mix(h ^ load64(text.data() + at));
    }
    return h;
  }
  // The slot's head is equal to the text's: the rest of the comparison.
  static bool same_tail(const Slot& slot, std::string_view text) {
    return slot.length == text.size() &&
           (slot.length <= 8 || std::memcmp(slot.data + 8, text.data() + 8, slot.length - 8) == 0);
  }

  void grow();

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace trg::model
