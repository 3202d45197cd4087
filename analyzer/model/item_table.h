// The table that finds an Item by its name (exact bytes). Open addressing with the
// full hash kept beside each pointer, so a lookup usually touches one slot and the
// one item it finds, and growing never looks at the items. Finding is O(1) on
// average at any size; the table only refers to items, it owns none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace trg::model {

struct Item;

class ItemTable {
 public:
  ItemTable() = default;
  ItemTable(const ItemTable&) = delete;
  ItemTable& operator=(const ItemTable&) = delete;

  // Null when no item has that name.
  Item* find(std::string_view name) const;
  // Adds `item` under its name, which must not be in the table yet.
  void insert(Item* item);
  std::size_t size() const { return size_; }
  // Forgets every item; the slots stay allocated.
  void clear();

 private:
  static constexpr std::size_t kFirstSize = 64;
  static constexpr std::size_t kKeptSize = 4096;

  struct Slot {
    std::uint64_t hash = 0;
    Item* item = nullptr;
  };

  static std::uint64_t hash_of(std::string_view name);
  void grow();

  std::vector<Slot> slots_;  // a power of two in size, at most half full
  std::size_t size_ = 0;
};

}  // namespace trg::model
