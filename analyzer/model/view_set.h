// A set of texts held elsewhere, by view: open addressing with linear probing
// over a power-of-two table kept at most half full, each slot holding the view
// and its hash. The recognizer asks its name sets about nearly every word it
// reads; a node-based set spends that time on a division, a pointer chase and a
// library hash call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace trg::model {

class ViewSet {
 public:
  // Adds `text` unless an equal text (exact bytes) is present; true when added.
  // The bytes must stay where they are while the set holds the view.
  bool insert(std::string_view text);
  bool contains(std::string_view text) const;
  // Empties the set. A table grown large is given back, so that emptying a set
  // that once held many texts costs no more than the few it holds later.
  void clear();
  std::size_t size() const { return size_; }

 private:
  struct Slot {
    const char* data = nullptr;  // null: the slot is free
    std::uint32_t length = 0;
    std::uint32_t hash = 0;
  };

  void grow();

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace trg::model
