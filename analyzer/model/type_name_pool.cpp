/*
 * Each text is stored once in entries_, found through index_, and chained in its hash_name bucket,
 * whose walk order sets the type numbers.
 */
#include "analyzer/model/type_name_pool.h"

namespace trg::model {

TypeName* TypeNamePool::intern(std::string_view text) {
  if (TypeName* found = find(text)) return found;
  // Deque growth does not move existing elements, so the index key viewing entry.text stays valid.
  TypeName& entry = entries_.emplace_back(text);
  buckets_[hash_name(text)].push_back(&entry);
  index_.emplace(entry.text, &entry);
  return &entry;
}

TypeName* TypeNamePool::find(std::string_view text) const {
  auto it = index_.find(text);
  return it == index_.end() ? nullptr : it->second;
}

TypeName* TypeNamePool::find_by_number(unsigned number) {
  // Entries not yet numbered hold 0, so 0 must never match them.
  if (number == 0) return nullptr;
  for (TypeName& entry : entries_) {
    if (entry.number == number) return &entry;
  }
  return nullptr;
}

std::vector<TypeName*> TypeNamePool::in_bucket_order() const {
  std::vector<TypeName*> order;
  order.reserve(entries_.size());
  for (const auto& chain : buckets_) order.insert(order.end(), chain.begin(), chain.end());
  return order;
}

unsigned TypeNamePool::number_in_bucket_order() {
  unsigned number = 0;
  // Pre-increment starts at 1; "", "@>", "A", "AB" in buckets 0, 65, 65, 85 get 1, 2, 3, 4.
  for (TypeName* entry : in_bucket_order()) entry->number = ++number;
  return number;
}

void TypeNamePool::clear() {
  // Only the buckets that hold an entry, not all of them.
  for (const TypeName& entry : entries_) buckets_[hash_name(entry.text)].clear();
  index_.clear();
  entries_.clear();
}

}  // namespace trg::model
