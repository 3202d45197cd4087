#include "analyzer/model/view_set.h"

#include <algorithm>

namespace trg::model {
namespace {

constexpr std::size_t kFirstSize = 16;
// Tables up to this size are cleared in place; larger ones are given back.
constexpr std::size_t kKeptSize = 256;

// The empty text needs a non-null pointer to mark its slot as used.
const char* stored_data(std::string_view text) { return text.data() != nullptr ? text.data() : ""; }

}  // namespace

bool ViewSet::insert(std::string_view text) {
  if ((size_ + 1) * 2 > slots_.size()) grow();
  const std::uint64_t head = head_of(text);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash_of(text, head) & mask;
  for (; slots_[i].data != nullptr; i = (i + 1) & mask) {
    if (slots_[i].head == head && same_tail(slots_[i], text)) return false;
  }
  slots_[i] = Slot{stored_data(text), text.size(), head};
  ++size_;
  return true;
}

void ViewSet::clear() {
  if (slots_.size() > kKeptSize) {
    std::vector<Slot>().swap(slots_);
  } else if (size_ > 0) {
    std::fill(slots_.begin(), slots_.end(), Slot{});
  }
  size_ = 0;
}

void ViewSet::grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.resize(old.empty() ? kFirstSize : old.size() * 2);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.data == nullptr) continue;
    std::size_t i = hash_of(std::string_view(slot.data, slot.length), slot.head) & mask;
    while (slots_[i].data != nullptr) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace trg::model
