#include "analyzer/model/caller_list.h"

#include <algorithm>
#include <cassert>

#include "analyzer/model/item.h"

namespace trg::model {
namespace {

std::uint32_t prefix_of(const std::string& name) {
  std::uint32_t prefix = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    prefix <<= 8;
    if (i < name.size()) prefix |= static_cast<unsigned char>(name[i]);
  }
  return prefix;
}

// Byte order of the names, as strcmp on unsigned bytes. Zero padding keeps the
// prefixes in that order; equal prefixes leave the decision to the names.
bool name_less(const CallerEntry& a, const CallerEntry& b) {
  if (a.name_prefix != b.name_prefix) return a.name_prefix < b.name_prefix;
  return a.caller->name < b.caller->name;
}
bool same_caller(const CallerEntry& a, const CallerEntry& b) {
  assert(a.caller == b.caller || a.caller->name != b.caller->name);
  return a.caller == b.caller;
}

}  // namespace

void CallerList::add(Item* caller) {
  // The calls of one unit arrive together, so nearly every repeat is the last
  // entry. Order is restored when the list is read; not comparing names here
  // keeps the other items out of the cache while scanning.
  if (!entries_.empty() && entries_.back().caller == caller) return;
  entries_.push_back(CallerEntry{caller, 0, prefix_of(caller->name)});
}

void CallerList::normalize() const {
  if (sorted_ == entries_.size()) return;
  auto tail = entries_.begin() + static_cast<std::ptrdiff_t>(sorted_);
  std::sort(tail, entries_.end(), name_less);
  std::inplace_merge(entries_.begin(), tail, entries_.end(), name_less);
  entries_.erase(std::unique(entries_.begin(), entries_.end(), same_caller), entries_.end());
  sorted_ = entries_.size();
}

std::size_t CallerList::size() const {
  normalize();
  return entries_.size();
}

std::span<CallerEntry> CallerList::entries() {
  normalize();
  return entries_;
}

std::span<const CallerEntry> CallerList::entries() const {
  normalize();
  return entries_;
}

CallerEntry* CallerList::find(const Item* caller) {
  normalize();
  // Most bodies have a handful of callers: comparing pointers beats a binary
  // search that reads a name at every step.
  constexpr std::size_t kLinearLimit = 32;
  if (entries_.size() <= kLinearLimit) {
    for (CallerEntry& entry : entries_) {
      if (entry.caller == caller) return &entry;
    }
    return nullptr;
  }
  struct Key {
    std::uint32_t prefix;
    const std::string& name;
  };
  auto it =
      std::lower_bound(entries_.begin(), entries_.end(), Key{prefix_of(caller->name), caller->name},
                       [](const CallerEntry& entry, const Key& key) {
                         if (entry.name_prefix != key.prefix) {
                           return entry.name_prefix < key.prefix;
                         }
                         return entry.caller->name < key.name;
                       });
  if (it == entries_.end() || it->caller != caller) return nullptr;
  return &*it;
}

void CallerList::clear() {
  entries_.clear();
  entries_.shrink_to_fit();
  sorted_ = 0;
}

}  // namespace trg::model
