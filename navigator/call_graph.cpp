// Loading the call structure from the tables and indexing it.
#include "navigator/call_graph.h"

#include <algorithm>
#include <cassert>

#include "database/table_damage.h"
#include "navigator/navigator_database.h"

namespace trg::nav {

namespace {

// Items with an empty or pseudo name stay in the graph. They are never entered in the name map and
// never chosen to name a unit.
bool is_pseudo_name(std::string_view name) { return name.empty() || name == kPseudoItemName; }

template <typename T>
void place(std::vector<T>& records, std::vector<bool>& present, std::uint32_t number, T record) {
  // Records must arrive in ascending number order. Each call grows both vectors to number + 1, so
  // any skipped number, including 0, is left as a default record marked absent.
  assert(number >= records.size());
  records.resize(number + std::size_t{1});
  present.resize(number + std::size_t{1}, false);
  records[number] = std::move(record);
  present[number] = true;
}

// Throws the damage of a reference from record `record` of `from` (field `field`)
// to record `number` of `to`, which is not there.
[[noreturn]] void missing(NavigatorDatabase& db, NavTable from, std::uint32_t record,
                          std::string_view field, std::uint32_t number, NavTable to) {
  const std::uint32_t count = db.record_count(to);
  // A number of 0, or one above the target's record count, never existed. A number within the
  // count that was not loaded is reported as a deleted record. damaged must not return here, since
  // the function is declared [[noreturn]].
  if (number == 0 || number > count) {
    db.damaged(from, dbf::missing_record(record, field, number, db.table_path(to), count));
  }
  db.damaged(from, dbf::deleted_record(record, field, number, db.table_path(to)));
}

}  // namespace

void CallGraph::add_item(std::uint32_t number, GraphItem item) {
  place(items_, item_present_, number, std::move(item));
}

void CallGraph::add_unit(UnitId number, GraphUnit unit) {
  place(units_, unit_present_, number, unit);
}

void CallGraph::add_file(std::uint32_t number, GraphFile file) {
  place(files_, file_present_, number, std::move(file));
}

void CallGraph::add_type(std::uint32_t number, std::string text) {
  // Unlike place, this keeps no presence vector: an absent type reads as empty text, and
  // load_call_graph tracks type presence itself.
  assert(number >= types_.size());
  types_.resize(number + std::size_t{1});
  types_[number] = std::move(text);
}

void CallGraph::add_call(UnitId caller, std::uint32_t item, std::uint32_t line) {
  // Calls are only buffered here; index_calls groups them by caller and then frees the buffer.
  raw_calls_.push_back(RawCall{caller, item, line});
}

std::string_view CallGraph::type_text(std::uint32_t n) const {
  // A number with no slot gives an empty view instead of failing.
  return n < types_.size() ? std::string_view(types_[n]) : std::string_view();
}

// The begin vectors hold prefix offsets, so unit u's calls lie from call_begin_[u] up to
// call_begin_[u + 1]. This is valid only after index().
std::span<const GraphCall> CallGraph::calls_of(UnitId u) const {
  return std::span<const GraphCall>(calls_).subspan(call_begin_[u],
                                                    call_begin_[u + 1] - call_begin_[u]);
}

std::span<const UnitId> CallGraph::callers_of(UnitId u) const {
  return std::span<const UnitId>(callers_).subspan(caller_begin_[u],
                                                   caller_begin_[u + 1] - caller_begin_[u]);
}

std::span<const std::uint32_t> CallGraph::items_of(UnitId u) const {
  return std::span<const std::uint32_t>(unit_items_)
      .subspan(item_begin_[u], item_begin_[u + 1] - item_begin_[u]);
}

std::uint32_t CallGraph::find_item(std::string_view name) const {
  const auto found = by_name_.find(name);
  // 0 means not found. Item numbers start at 1, so 0 never names a real item.
  return found == by_name_.end() ? 0 : found->second;
}

void CallGraph::index() {
  item_present_.resize(items_.size(), false);
  unit_present_.resize(units_.size(), false);
  // The order matters: link_entries reads the name_item_ and defined_ that index_items sets, and
  // it adds raw calls that index_calls must still group.
  index_items();
  link_entries();
  index_calls();
  by_name_.clear();
  for (std::uint32_t n = 1; n < items_.size(); ++n) {
    if (item_present_[n] && !is_pseudo_name(items_[n].name)) by_name_.emplace(items_[n].name, n);
  }
}

void CallGraph::index_items() {
  const std::size_t units = units_.size();
  // Counting sort of items by unit: each count goes one slot ahead, and the prefix sum turns
  // counts into start offsets. For example, units 1 and 2 with 2 items and 1 item give item_begin_
  // {0, 0, 2, 3}.
  item_begin_.assign(units + 1, 0);
  for (std::uint32_t n = 1; n < items_.size(); ++n) {
    if (item_present_[n]) {
      assert(has_unit(items_[n].unit));
      ++item_begin_[items_[n].unit + 1];
    }
  }
  for (std::size_t u = 0; u < units; ++u) item_begin_[u + 1] += item_begin_[u];
  unit_items_.assign(item_begin_[units], 0);
  {
    // next starts at each unit's offset and advances by one per placed item, so items keep
    // ascending number order within their unit.
    std::vector<std::uint32_t> next(item_begin_.begin(), item_begin_.end() - 1);
    for (std::uint32_t n = 1; n < items_.size(); ++n) {
      if (item_present_[n]) unit_items_[next[items_[n].unit]++] = n;
    }
  }
  name_item_.assign(units, 0);
  defined_.assign(units, false);
  // A unit is named by its first defined non-ENTRY item, or else by its first showable item.
  // name_item_ stays 0 when the unit has only pseudo items, and index_calls then drops every call
  // from or to that unit.
  for (UnitId u = 1; u < units; ++u) {
    std::uint32_t first = 0;
    for (std::uint32_t n : items_of(u)) {
      const GraphItem& item = items_[n];
      if (is_pseudo_name(item.name)) continue;
      if (first == 0) first = n;
      if ((item.status & kStatusDefined) == 0) continue;
      defined_[u] = true;
      if ((item.status & kStatusEntry) == 0 && name_item_[u] == 0) name_item_[u] = n;
    }
    if (name_item_[u] == 0) name_item_[u] = first;
  }
}

// A defined unit is an ENTRY when even its naming item is an ENTRY, which means it holds no
// defined non-ENTRY name.
bool CallGraph::is_entry(UnitId u) const {
  return defined_[u] && (items_[name_item_[u]].status & kStatusEntry) != 0;
}

// An ENTRY name has a unit of its own without calls: the calls after it are
// recorded for the unit that holds it. That unit is the last other unit defined
// in the same file at or before the ENTRY statement.
void CallGraph::link_entries() {
  struct Start {
    std::uint32_t file;
    std::uint32_t line;
    UnitId unit;
    auto operator<=>(const Start&) const = default;
  };
  std::vector<Start> starts;
  for (UnitId u = 1; u < units_.size(); ++u) {
    // Possible hosts are defined non-ENTRY units in real files, sorted by file, then line, then
    // unit.
    if (unit_present_[u] && defined_[u] && !is_entry(u) && !files_[units_[u].file].pseudo) {
      starts.push_back(Start{units_[u].file, units_[u].line, u});
    }
  }
  std::sort(starts.begin(), starts.end());
  for (UnitId u = 1; u < units_.size(); ++u) {
    if (!unit_present_[u] || !is_entry(u)) continue;
    const GraphUnit& entry = units_[u];
    const auto after =
        std::upper_bound(starts.begin(), starts.end(), Start{entry.file, entry.line, UnitId(-1)});
    if (after == starts.begin()) continue;
    const Start& host = *(after - 1);
    // If the nearest earlier start is in another file, no host precedes the ENTRY in its own file,
    // and the ENTRY is left unlinked.
    if (host.file != entry.file) continue;
    // The link is a call from the ENTRY's unit to the host's naming item at the ENTRY's line, so a
    // path through the ENTRY continues with the host's calls.
    raw_calls_.push_back(RawCall{u, name_item_[host.unit], entry.line});
  }
}

// Calls, grouped by caller in a stable counting sort; a caller's later calls of
// a unit it already calls are dropped, and so are calls from or to a unit that
// only the pseudo item names, which no answer may show.
void CallGraph::index_calls() {
  const std::size_t units = units_.size();
  call_begin_.assign(units + 1, 0);
  for (const RawCall& c : raw_calls_) {
    assert(has_unit(c.caller) && has_item(c.item) && has_unit(items_[c.item].unit));
    ++call_begin_[c.caller + 1];
  }
  for (std::size_t u = 0; u < units; ++u) call_begin_[u + 1] += call_begin_[u];
  std::vector<RawCall> grouped(raw_calls_.size());
  {
    std::vector<std::uint32_t> next(call_begin_.begin(), call_begin_.end() - 1);
    for (const RawCall& c : raw_calls_) grouped[next[c.caller]++] = c;
  }
  // The raw buffer is released; from here on, grouped holds the only copy of the calls.
  raw_calls_.clear();
  raw_calls_.shrink_to_fit();
  calls_.clear();
  calls_.reserve(grouped.size());
  std::vector<UnitId> seen_from(units, 0);  // 1 + the caller that last called the unit
  std::vector<std::uint32_t> begin(units + 1, 0);
  for (UnitId u = 0; u < units; ++u) {
    begin[u] = static_cast<std::uint32_t>(calls_.size());
    for (std::uint32_t k = call_begin_[u]; k < call_begin_[u + 1]; ++k) {
      const UnitId target = items_[grouped[k].item].unit;
      if (seen_from[target] == u + 1 || name_item_[u] == 0 || name_item_[target] == 0) continue;
      seen_from[target] = u + 1;
      calls_.push_back(GraphCall{target, grouped[k].item, grouped[k].line});
    }
  }
  begin[units] = static_cast<std::uint32_t>(calls_.size());
  // call_begin_ now holds offsets into the deduplicated calls_, replacing the offsets into the raw
  // calls.
  call_begin_ = std::move(begin);

  // The reverse index is built with the same counting sort. Each target lists every caller once,
  // because calls_ has no duplicates per caller, and in ascending caller order.
  caller_begin_.assign(units + 1, 0);
  for (const GraphCall& c : calls_) ++caller_begin_[c.target + 1];
  for (std::size_t u = 0; u < units; ++u) caller_begin_[u + 1] += caller_begin_[u];
  callers_.assign(calls_.size(), 0);
  std::vector<std::uint32_t> next(caller_begin_.begin(), caller_begin_.end() - 1);
  for (UnitId u = 0; u < units; ++u) {
    for (const GraphCall& c : calls_of(u)) callers_[next[c.target]++] = u;
  }
}

// Tables are read in dependency order, so each reference check finds its target already loaded. A
// bad reference ends the load through missing or damaged.
CallGraph load_call_graph(NavigatorDatabase& db) {
  CallGraph graph;
  for (std::uint32_t n = 1; n <= db.record_count(NavTable::files); ++n) {
    if (std::optional<FileRecord> f = db.file(n)) {
      graph.add_file(n,
                     GraphFile{f->display_directory(), f->name, f->is_pseudo(), f->time, f->size});
    }
  }
  // The graph keeps no presence vector for types, so this local one tells an absent type apart
  // from an empty text.
  std::vector<bool> type_present(db.record_count(NavTable::types) + std::size_t{1}, false);
  for (std::uint32_t n = 1; n <= db.record_count(NavTable::types); ++n) {
    if (std::optional<std::string> text = db.type(n)) {
      graph.add_type(n, std::move(*text));
      type_present[n] = true;
    }
  }
  for (std::uint32_t n = 1; n <= db.record_count(NavTable::definitions); ++n) {
    const std::optional<DefinitionRecord> d = db.definition(n);
    if (!d) continue;
    if (d->type >= type_present.size() || !type_present[d->type]) {
      missing(db, NavTable::definitions, n, "ID_N", d->type, NavTable::types);
    }
    if (!graph.has_file(d->file)) {
      missing(db, NavTable::definitions, n, "ID_SRC", d->file, NavTable::files);
    }
    // A definition's record number serves as its unit id.
    graph.add_unit(n, GraphUnit{d->type, d->file, d->line});
  }
  for (std::uint32_t n = 1; n <= db.record_count(NavTable::items); ++n) {
    std::optional<ItemRecord> item = db.item(n);
    if (!item) continue;
    if (!graph.has_unit(item->definition)) {
      missing(db, NavTable::items, n, "ID_D", item->definition, NavTable::definitions);
    }
    graph.add_item(n, GraphItem{std::move(item->name), item->definition, item->status});
  }
  for (std::uint32_t n = 1; n <= db.record_count(NavTable::relations); ++n) {
    const std::optional<RelationRecord> r = db.relation(n);
    if (!r || !r->is_call) continue;  // a further definition
    if (!graph.has_unit(r->definition)) {
      missing(db, NavTable::relations, n, "ID_D", r->definition, NavTable::definitions);
    }
    if (!graph.has_item(r->target)) {
      missing(db, NavTable::relations, n, "ID_S", r->target, NavTable::items);
    }
    graph.add_call(r->definition, r->target, r->line);
  }
  // A node names its parent by the parent's number in its tree: the nodes of a
  // source file are numbered 1, 2, ... in the order of their records.
  std::vector<std::vector<std::int64_t>> trees(graph.file_count());
  // index counts the loaded include nodes across all files, and each tree maps a file's node
  // number minus 1 to that count. A PREV of 0 gives -1, which marks a top-level include.
  std::int64_t index = 0;
  for (std::uint32_t n = 1; n <= db.record_count(NavTable::includes); ++n) {
    const std::optional<IncludeRecord> node = db.include(n);
    if (!node) continue;
    if (!graph.has_file(node->source)) {
      missing(db, NavTable::includes, n, "ID_SRC", node->source, NavTable::files);
    }
    if (!graph.has_file(node->included)) {
      missing(db, NavTable::includes, n, "ID_INCSRC", node->included, NavTable::files);
    }
    std::vector<std::int64_t>& tree = trees[node->source];
    // PREV may name only a node already read for the same source file, so any higher number counts
    // as damage.
    if (node->parent > tree.size()) {
      db.damaged(NavTable::includes, "record " + std::to_string(n) + " refers in PREV to node " +
                                         std::to_string(node->parent) +
                                         ", which its include tree does not hold");
    }
    const std::int64_t parent = node->parent == 0 ? -1 : tree[node->parent - 1];
    graph.add_include(GraphInclude{node->source, node->included, parent});
    tree.push_back(index++);
  }
  // Indexing runs once, after all records are in; the add functions only require ascending numbers
  // and leave all grouping to index().
  graph.index();
  return graph;
}

}  // namespace trg::nav
