// The sorted array of all items that the report stage walks, its four orders, and
// the two derivations run over it once per run: call counts and call depth.
// Every order ends with the items' creation order, so equal keys always sort alike.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "analyzer/model/item.h"

namespace trg {
class Pump;
}

namespace trg::model {

// Negative, zero or positive. Names, type texts and file names compare ignoring
// case (folded to upper case).
// 1: name, type text, name of the body's file, body line.
int compare_by_name(const Item& a, const Item& b);
// 2: calls_to ascending, then 1.
int compare_by_calls_to(const Item& a, const Item& b);
// 3: body line ascending, then 1.
int compare_by_line(const Item& a, const Item& b);
// 4: call_depth ascending, then 1.
int compare_by_call_depth(const Item& a, const Item& b);

enum class ItemOrder { by_name, by_calls_to, by_line, by_call_depth };

class ItemIndex {
 public:
  ItemIndex() = default;
  explicit ItemIndex(std::vector<Item*> items) : items_(std::move(items)) {}

  // Sorts by `order`, ties broken by creation order.
  void sort(ItemOrder order);

  std::span<Item* const> items() const { return items_; }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  Item* operator[](std::size_t i) const { return items_[i]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  void clear() { items_ = {}; }

 private:
  std::vector<Item*> items_;
};

// Sets `visited` to 0 in the body of every item of `index`.
void clear_visited(const ItemIndex& index);

struct CallCounts {
  unsigned defined_or_called = 0;      // bodies with D or C: the graph's nodes
  unsigned long caller_relations = 0;  // caller entries of those bodies: its edges
};

// Fills calls_to, every caller entry's call_count and call_site_count. The pseudo
// item is left out of both counts. `pump`, when given, runs between items.
CallCounts count_calls(const ItemIndex& index, Pump* pump = nullptr);

// Fills call_depth of every body: 1 for a body without calls, else 1 + the
// greatest depth of its callees; a call back into the current path counts as
// depth 2 for the body called. Uses an explicit stack, so chain length is bounded
// by memory only.
void compute_call_depth(const ItemIndex& index, Pump* pump = nullptr);

struct Topmost {
  unsigned max_call_depth = 1;
  Item* item = nullptr;  // null when no body has a depth above 1
};

// The first item in index order with the greatest call depth (the start of -m+);
// the pseudo item is not a candidate.
Topmost find_topmost(const ItemIndex& index);

}  // namespace trg::model
