/*
 * Keeps a linear-probing hash table of item pointers keyed by name. Insert places an item at its
 * hash slot or the next free one, and find walks from the same slot until it meets the name or an
 * empty slot. Growing doubles the array and re-places each entry by its stored hash.
 */
#include "analyzer/model/item_table.h"

#include <algorithm>

#include "analyzer/model/item.h"
#include "analyzer/model/text_hash.h"

namespace trg::model {

std::uint64_t ItemTable::hash_of(std::string_view name) {
  return text_hash(name);
}

Item* ItemTable::find(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  std::uint64_t hash = hash_of(name);
  std::size_t mask = slots_.size() - 1;
  // The table is never more than half full, so the probe always reaches an empty slot and ends.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.item == nullptr) return nullptr;
    if (slot.hash == hash && slot.item->name == name) return slot.item;
  }
}

void ItemTable::insert(Item* item) {
  // With 64 slots and 32 items, the 33rd insert sees 66 > 64 and first doubles the table to 128.
  if ((size_ + 1) * 2 > slots_.size()) grow();
  std::uint64_t hash = hash_of(item->name);
  std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].item != nullptr) i = (i + 1) & mask;
  slots_[i] = Slot{hash, item};
  ++size_;
}

void ItemTable::grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.resize(old.empty() ? kFirstSize : old.size() * 2);
  std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.item == nullptr) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].item != nullptr) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void ItemTable::clear() {
  // A table cleared for every file stays small; one grown large is given back.
  if (slots_.size() > kKeptSize) {
    slots_ = std::vector<Slot>();
  } else if (size_ != 0) {
    std::fill(slots_.begin(), slots_.end(), Slot{});
  }
  size_ = 0;
}

}  // namespace trg::model
