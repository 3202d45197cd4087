#include "analyzer/model/caller_list.h"

#include <algorithm>
#include <cassert>

#include "analyzer/model/item.h"

namespace trg::model {
namespace {

// Byte order of the names, as strcmp on unsigned bytes.
bool name_less(const CallerEntry& a, const CallerEntry& b) {
  return a.caller->name < b.caller->name;
}
bool same_name(const CallerEntry& a, const CallerEntry& b) {
  assert(a.caller->name != b.caller->name || a.caller == b.caller);
  return a.caller->name == b.caller->name;
}

}  // namespace

void CallerList::add(Item* caller) {
  // The calls of one unit arrive together, so most repeats are the last entry.
  if (!entries_.empty() && entries_.back().caller == caller) return;
  if (sorted_ == entries_.size()) {
    if (entries_.empty() || entries_.back().caller->name < caller->name) {
      entries_.push_back(CallerEntry{caller, 0});
      ++sorted_;
      return;
    }
  }
  entries_.push_back(CallerEntry{caller, 0});
}

void CallerList::normalize() const {
  if (sorted_ == entries_.size()) return;
  auto tail = entries_.begin() + static_cast<std::ptrdiff_t>(sorted_);
  std::sort(tail, entries_.end(), name_less);
  std::inplace_merge(entries_.begin(), tail, entries_.end(), name_less);
  entries_.erase(std::unique(entries_.begin(), entries_.end(), same_name), entries_.end());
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
  auto it = std::lower_bound(
      entries_.begin(), entries_.end(), caller->name,
      [](const CallerEntry& entry, const std::string& name) { return entry.caller->name < name; });
  if (it == entries_.end() || it->caller != caller) return nullptr;
  return &*it;
}

void CallerList::clear() {
  entries_.clear();
  entries_.shrink_to_fit();
  sorted_ = 0;
}

}  // namespace trg::model
