#include "analyzer/model/item_index.h"

#include <algorithm>
#include <cstdint>

#include "analyzer/model/source_file.h"
#include "analyzer/run/pump.h"
#include "platform/ignore_case.h"

namespace trg::model {
namespace {

// Long walks let the host breathe this often.
constexpr std::size_t kPumpInterval = 4096;

void pump_every(Pump* pump, std::size_t i) {
  if (pump != nullptr && i % kPumpInterval == 0) pump->pump();
}

int three_way(unsigned a, unsigned b) { return (a > b) - (a < b); }

std::string_view file_name_of(const Item& item) {
  return item.body->file != nullptr ? std::string_view(item.body->file->name) : "";
}

using Compare = int (*)(const Item&, const Item&);

// The first eight bytes folded to upper case, big-endian and zero-padded. Padding
// sorts a shorter text first, as the full comparison does, so two different
// prefixes are always in the order of their texts.
std::uint64_t folded_prefix(std::string_view text) {
  std::uint64_t prefix = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    prefix <<= 8;
    if (i < text.size()) prefix |= fold_upper(static_cast<unsigned char>(text[i]));
  }
  return prefix;
}

std::uint64_t primary_key(ItemOrder order, const Item& item) {
  switch (order) {
    case ItemOrder::by_calls_to:
      return item.body->calls_to;
    case ItemOrder::by_line:
      return item.body->line;
    case ItemOrder::by_call_depth:
      return item.body->call_depth;
    case ItemOrder::by_name:
      break;
  }
  return 0;
}

Compare comparison_for(ItemOrder order) {
  switch (order) {
    case ItemOrder::by_calls_to:
      return compare_by_calls_to;
    case ItemOrder::by_line:
      return compare_by_line;
    case ItemOrder::by_call_depth:
      return compare_by_call_depth;
    case ItemOrder::by_name:
      break;
  }
  return compare_by_name;
}

}  // namespace

int compare_by_name(const Item& a, const Item& b) {
  if (int c = compare_ignoring_case(a.name, b.name)) return c;
  if (int c = compare_ignoring_case(a.body->type_text(), b.body->type_text())) return c;
  if (int c = compare_ignoring_case(file_name_of(a), file_name_of(b))) return c;
  return three_way(a.body->line, b.body->line);
}

int compare_by_calls_to(const Item& a, const Item& b) {
  if (int c = three_way(a.body->calls_to, b.body->calls_to)) return c;
  return compare_by_name(a, b);
}

int compare_by_line(const Item& a, const Item& b) {
  if (int c = three_way(a.body->line, b.body->line)) return c;
  return compare_by_name(a, b);
}

int compare_by_call_depth(const Item& a, const Item& b) {
  if (int c = three_way(a.body->call_depth, b.body->call_depth)) return c;
  return compare_by_name(a, b);
}

void ItemIndex::sort(ItemOrder order) {
  // Sorting pointers by a comparison that reads both items costs a cache miss per
  // step on a large model. The leading keys are copied out first: the order's
  // number and the first eight folded bytes of the name decide nearly every
  // comparison; the full comparison and creation order settle the rest.
  struct Keyed {
    std::uint64_t primary;
    std::uint64_t name;
    Item* item;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(items_.size());
  for (Item* item : items_) {
    keyed.push_back(Keyed{primary_key(order, *item), folded_prefix(item->name), item});
  }
  Compare compare = comparison_for(order);
  std::sort(keyed.begin(), keyed.end(), [compare](const Keyed& a, const Keyed& b) {
    if (a.primary != b.primary) return a.primary < b.primary;
    if (a.name != b.name) return a.name < b.name;
    int c = compare(*a.item, *b.item);
    return c != 0 ? c < 0 : a.item->serial < b.item->serial;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) items_[i] = keyed[i].item;
}

void clear_visited(const ItemIndex& index) {
  for (Item* item : index) item->body->visited = 0;
}

CallCounts count_calls(const ItemIndex& index, Pump* pump) {
  Item* pseudo = nullptr;
  for (Item* item : index) {
    if (item->is_pseudo()) pseudo = item;
  }

  CallCounts counts;
  // Per body, once: reset what is derived here, and count nodes and edges.
  clear_visited(index);
  std::size_t i = 0;
  for (Item* item : index) {
    pump_every(pump, ++i);
    FunctionBody* body = item->body;
    if (body->visited) continue;
    body->visited = 1;
    body->calls_to = 0;
    body->call_site_count = static_cast<unsigned>(body->calls.size());
    body->next_caller = 0;
    bool node = (body->status & (kStatusDefined | kStatusCalled)) != 0 && item != pseudo;
    if (node) ++counts.defined_or_called;
    for (CallerEntry& entry : body->callers) {
      entry.call_count = 0;
      if (node && entry.caller != pseudo) ++counts.caller_relations;
    }
  }
  clear_visited(index);

  // Each caller entry counts the calls its item's body makes to the callee body.
  // Walking every body's calls once and tallying them per callee body gives the
  // same numbers as walking each callee's callers, without touching the calls of
  // a busy caller once per callee. Callers come in name order, which for names
  // of one letter case is the order of every callers list, so each list is
  // consumed front to back (`next_caller` holds the position) and a search is needed
  // only when the orders differ.
  std::vector<FunctionBody*> touched;
  i = 0;
  for (Item* caller : index) {
    pump_every(pump, ++i);
    touched.clear();
    for (const CallEntry& call : caller->body->calls) {
      FunctionBody* callee = call.callee->body;
      if (callee->tally++ == 0) touched.push_back(callee);
    }
    for (FunctionBody* callee : touched) {
      std::span<CallerEntry> entries = callee->callers.entries();
      CallerEntry* entry = nullptr;
      if (callee->next_caller < entries.size() && entries[callee->next_caller].caller == caller) {
        entry = &entries[callee->next_caller++];
      } else if ((entry = callee->callers.find(caller)) != nullptr) {
        callee->next_caller = static_cast<unsigned>(entry - entries.data()) + 1;
      }
      if (entry != nullptr) {
        entry->call_count += callee->tally;
        callee->calls_to += callee->tally;
      }
      callee->tally = 0;
    }
  }
  return counts;
}

void compute_call_depth(const ItemIndex& index, Pump* pump) {
  clear_visited(index);
  for (Item* item : index) item->body->call_depth = item->body->calls.empty() ? 1 : 0;

  // `visited` marks the bodies on the current path.
  struct Frame {
    FunctionBody* body;
    std::size_t next_call;
    unsigned deepest;
  };
  std::vector<Frame> path;
  auto descend = [&path](FunctionBody* body) {
    body->visited = 1;
    path.push_back(Frame{body, 0, 0});
  };
  auto depth = [&](FunctionBody* start) {
    descend(start);
    while (!path.empty()) {
      Frame& frame = path.back();
      const std::vector<CallEntry>& calls = frame.body->calls;
      if (frame.next_call < calls.size()) {
        const CallEntry& call = calls[frame.next_call++];
        // Consecutive calls of one callee are looked at once.
        if (frame.next_call < calls.size() && calls[frame.next_call].callee == call.callee) {
          continue;
        }
        FunctionBody* callee = call.callee->body;
        if (callee->visited && callee->call_depth == 0) {
          callee->call_depth = 2;  // recursion: the body called back is at least 2 deep
        } else if (callee->call_depth == 0) {
          descend(callee);  // `frame` is dangling from here on
          continue;
        }
        frame.deepest = std::max(frame.deepest, callee->call_depth);
        continue;
      }
      FunctionBody* done = frame.body;
      done->call_depth = calls.empty() ? 1 : frame.deepest + 1;
      done->visited = 0;
      path.pop_back();
      if (!path.empty()) path.back().deepest = std::max(path.back().deepest, done->call_depth);
    }
  };

  // Roots first, then whatever only cycles reach.
  std::size_t i = 0;
  for (Item* item : index) {
    pump_every(pump, ++i);
    FunctionBody* body = item->body;
    if (body->call_depth == 0 && body->callers.empty()) depth(body);
  }
  for (Item* item : index) {
    pump_every(pump, ++i);
    if (item->body->call_depth == 0) depth(item->body);
  }
}

Topmost find_topmost(const ItemIndex& index) {
  Topmost topmost;
  for (Item* item : index) {
    if (item->is_pseudo()) continue;
    if (item->body->call_depth > topmost.max_call_depth) {
      topmost.max_call_depth = item->body->call_depth;
      topmost.item = item;
    }
  }
  return topmost;
}

}  // namespace trg::model
