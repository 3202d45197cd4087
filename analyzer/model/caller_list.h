// The callers of one body: one entry per distinct calling item, in ascending byte
// order of the callers' names. Adding is O(1): new entries wait in an unsorted tail
// that the next read sorts and merges in, so a routine with thousands of callers
// never costs a quadratic number of moves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace trg::model {

struct Item;

struct CallerEntry {
  Item* caller = nullptr;
  unsigned call_count = 0;  // call sites of the caller's body that reach this body (derived)
  // The first four bytes of the caller's name, big-endian and zero-padded: orders
  // most entries without reading the caller.
  std::uint32_t name_prefix = 0;
};

class CallerList {
 public:
  // Adds `caller` unless it is present. Item names are unique, so the name order
  // is total and an equal name means the same item.
  void add(Item* caller);

  bool empty() const { return entries_.empty(); }
  std::size_t size() const;
  // Sorted by name, without duplicates. Valid until the next add().
  std::span<CallerEntry> entries();
  std::span<const CallerEntry> entries() const;
  CallerEntry* begin() { return entries().data(); }
  CallerEntry* end() {
    std::span<CallerEntry> all = entries();
    return all.data() + all.size();
  }
  const CallerEntry* begin() const { return entries().data(); }
  const CallerEntry* end() const {
    std::span<const CallerEntry> all = entries();
    return all.data() + all.size();
  }

  // The entry of `caller`, or null. O(log n).
  CallerEntry* find(const Item* caller);
  void clear();

 private:
  void normalize() const;

  // entries_[0, sorted_) is ordered and unique; the rest is the unsorted tail.
  mutable std::vector<CallerEntry> entries_;
  mutable std::size_t sorted_ = 0;
};

}  // namespace trg::model
