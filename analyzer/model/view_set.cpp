#include "analyzer/model/view_set.h"

#include <algorithm>
#include <cstring>

#include "analyzer/model/text_hash.h"

namespace trg::model {
namespace {

constexpr std::size_t kFirstSize = 16;
// Tables up to this size are cleared in place; larger ones are given back.
constexpr std::size_t kKeptSize = 256;

// The empty text needs a non-null pointer to mark its slot as used.
const char* stored_data(std::string_view text) { return text.data() != nullptr ? text.data() : ""; }

bool same(const char* data, std::uint32_t length, std::string_view text) {
  return length == text.size() && (length == 0 || std::memcmp(data, text.data(), length) == 0);
}

}  // namespace

bool ViewSet::contains(std::string_view text) const {
  if (size_ == 0) return false;
  const auto hash = static_cast<std::uint32_t>(text_hash(text));
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.data == nullptr) return false;
    if (slot.hash == hash && same(slot.data, slot.length, text)) return true;
  }
}

bool ViewSet::insert(std::string_view text) {
  if ((size_ + 1) * 2 > slots_.size()) grow();
  const auto hash = static_cast<std::uint32_t>(text_hash(text));
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  for (; slots_[i].data != nullptr; i = (i + 1) & mask) {
    if (slots_[i].hash == hash && same(slots_[i].data, slots_[i].length, text)) return false;
  }
  slots_[i] = Slot{stored_data(text), static_cast<std::uint32_t>(text.size()), hash};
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
    std::size_t i = slot.hash & mask;
    while (slots_[i].data != nullptr) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace trg::model
