// Paths, reachability, strongly connected components and callers' closures over
// the indexed call graph.
#include "navigator/graph_queries.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <string_view>

#include "navigator/navigator_database.h"

namespace trg::nav {

namespace {

constexpr std::uint32_t kUnknown = std::numeric_limits<std::uint32_t>::max();

// Paths compare by length, then by their calls in order.
struct ShorterFirst {
  bool operator()(const CallPath& a, const CallPath& b) const {
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
  }
};

// The searches of Yen's method: the best way on from a spur unit to the target
// that avoids the units of the root path and some calls of the spur unit. The
// distances to the target in the whole graph bound each search from below, so
// it goes straight down where the root is not in the way and widens only where
// it is: a depth-first search in call order for ways of at most d calls, d
// growing from the bound, that remembers for each unit the largest number of
// calls within which it cannot reach the target.
class PathSearch {
 public:
  PathSearch(const CallGraph& graph, UnitId to, std::uint32_t max_length)
      : graph_(graph),
        to_(to),
        lower_(graph.unit_count(), kUnknown),
        blocked_mark_(graph.unit_count(), 0),
        failed_mark_(graph.unit_count(), 0),
        failed_within_(graph.unit_count(), 0),
        failed_always_(graph.unit_count(), false) {
    // Breadth-first along the callers: lower_[u] is the number of calls from u
    // to its first arrival at the target, when that is at most max_length.
    std::vector<UnitId> level = {to};
    std::vector<UnitId> next;
    lower_[to] = 0;
    for (std::uint32_t d = 1; d <= max_length && !level.empty(); ++d) {
      next.clear();
      for (UnitId v : level) {
        for (UnitId w : graph.callers_of(v)) {
          if (lower_[w] != kUnknown) continue;
          lower_[w] = d;
          next.push_back(w);
        }
      }
      level.swap(next);
    }
  }

  // Unblocks every unit; block() then adds the units of a root one by one.
  void next_root() { ++root_; }
  void block(UnitId u) { blocked_mark_[u] = root_; }

  // The shortest way from `spur` to the target with at most `budget` calls that
  // avoids the blocked units (the spur among them) and the calls `excluded`;
  // of several, the one whose calls come first. nullopt when there is none.
  std::optional<CallPath> best_completion(UnitId spur, std::span<const std::uint32_t> excluded,
                                          std::uint32_t budget) {
    ++generation_;  // what is remembered holds for one blocked set
    std::uint32_t bound = kUnknown;
    const std::uint32_t first = graph_.first_call_index(spur);
    const std::span<const GraphCall> calls = graph_.calls_of(spur);
    for (std::uint32_t k = 0; k < calls.size(); ++k) {
      if (std::find(excluded.begin(), excluded.end(), first + k) != excluded.end()) continue;
      const UnitId w = calls[k].target;
      if (w == to_) {
        bound = 1;
      } else if (blocked_mark_[w] != root_ && lower_[w] != kUnknown) {
        bound = std::min(bound, lower_[w] + 1);
      }
    }
    CallPath path;
    for (std::uint32_t calls_at_most = bound; calls_at_most <= budget; ++calls_at_most) {
      bool cut = false;
      if (search(spur, excluded, calls_at_most, path, cut)) return path;
      if (!cut) break;  // nothing was left out for want of calls: no way at all
    }
    return std::nullopt;
  }

 private:
  struct Frame {
    UnitId unit;
    std::uint32_t next;       // the next of its calls to try
    std::uint32_t remaining;  // calls left from this unit
    std::uint32_t via;        // the call that led here
    bool cut;                 // a way was left out for want of calls
  };

  // One depth-first search for a way of at most `calls_at_most` calls. With no
  // shorter way there, the first way found in call order is the one wanted.
  // `cut` tells whether a longer bound could find more.
  bool search(UnitId spur, std::span<const std::uint32_t> excluded, std::uint32_t calls_at_most,
              CallPath& path, bool& cut) {
    stack_.assign(1, Frame{spur, 0, calls_at_most, 0, false});
    while (true) {
      Frame& frame = stack_.back();
      const std::uint32_t first = graph_.first_call_index(frame.unit);
      const std::span<const GraphCall> calls = graph_.calls_of(frame.unit);
      bool descend = false;
      while (!descend && frame.next < calls.size()) {
        const std::uint32_t k = frame.next++;
        const std::uint32_t index = first + k;
        if (stack_.size() == 1 &&
            std::find(excluded.begin(), excluded.end(), index) != excluded.end()) {
          continue;
        }
        const UnitId w = calls[k].target;
        if (w == to_) {
          path.clear();
          for (std::size_t j = 1; j < stack_.size(); ++j) path.push_back(stack_[j].via);
          path.push_back(index);
          return true;
        }
        if (blocked_mark_[w] == root_ || lower_[w] == kUnknown) continue;
        if (lower_[w] + 1 > frame.remaining) {
          frame.cut = true;
          continue;
        }
        if (failed_mark_[w] == generation_ &&
            (failed_always_[w] || failed_within_[w] >= frame.remaining - 1)) {
          frame.cut = frame.cut || !failed_always_[w];
          continue;
        }
        descend = true;
        stack_.push_back(Frame{w, 0, frame.remaining - 1, index, false});  // `frame` dies here
      }
      if (descend) continue;
      const Frame done = stack_.back();
      stack_.pop_back();
      if (stack_.empty()) {
        cut = done.cut;
        return false;
      }
      failed_mark_[done.unit] = generation_;
      failed_within_[done.unit] = done.remaining;
      failed_always_[done.unit] = !done.cut;
      stack_.back().cut = stack_.back().cut || done.cut;
    }
  }

  const CallGraph& graph_;
  const UnitId to_;
  std::vector<std::uint32_t> lower_;
  std::uint32_t root_ = 1;
  std::uint32_t generation_ = 1;
  std::vector<std::uint32_t> blocked_mark_;
  std::vector<std::uint32_t> failed_mark_;
  std::vector<std::uint32_t> failed_within_;
  std::vector<bool> failed_always_;
  std::vector<Frame> stack_;
};

// Sorts units by their names (the item table is in name order), dropping those
// that have none.
void sort_by_name(const CallGraph& graph, std::vector<UnitId>& units) {
  std::erase_if(units, [&](UnitId u) { return graph.name_item(u) == 0; });
  std::sort(units.begin(), units.end(),
            [&](UnitId a, UnitId b) { return graph.name_item(a) < graph.name_item(b); });
}

}  // namespace

std::vector<CallPath> call_paths(const CallGraph& graph, UnitId from, UnitId to,
                                 std::uint32_t max_length, std::uint32_t max_count) {
  std::vector<CallPath> accepted;
  if (max_count == 0 || !graph.has_unit(from) || !graph.has_unit(to)) return accepted;
  // No path without a repeated unit is longer.
  max_length = std::min(max_length, graph.unit_count());
  PathSearch search(graph, to, max_length);
  search.next_root();
  search.block(from);
  std::optional<CallPath> first = search.best_completion(from, {}, max_length);
  if (!first) return accepted;
  accepted.push_back(std::move(*first));
  std::set<CallPath, ShorterFirst> candidates;
  std::vector<UnitId> units;         // the units of the last accepted path, `from` first
  std::vector<std::size_t> sharing;  // accepted paths that begin with the current root
  std::vector<std::uint32_t> excluded;
  while (accepted.size() < max_count) {
    const CallPath last = accepted.back();
    units.assign(1, from);
    for (std::uint32_t call : last) units.push_back(graph.calls()[call].target);
    sharing.resize(accepted.size());
    for (std::size_t p = 0; p < sharing.size(); ++p) sharing[p] = p;
    search.next_root();
    for (std::size_t i = 0; i < last.size() && i < max_length; ++i) {
      // Spur at units[i]: the root is the first i calls of `last`; the calls that
      // accepted paths with this root take next are not to be taken again.
      if (i > 0) {
        std::erase_if(sharing, [&](std::size_t p) {
          return accepted[p].size() < i || accepted[p][i - 1] != last[i - 1];
        });
      }
      excluded.clear();
      for (std::size_t p : sharing) {
        if (accepted[p].size() > i) excluded.push_back(accepted[p][i]);
      }
      search.block(units[i]);
      std::optional<CallPath> rest =
          search.best_completion(units[i], excluded, max_length - static_cast<std::uint32_t>(i));
      if (!rest) continue;
      CallPath candidate(last.begin(), last.begin() + static_cast<std::ptrdiff_t>(i));
      candidate.insert(candidate.end(), rest->begin(), rest->end());
      candidates.insert(std::move(candidate));
    }
    if (candidates.empty()) break;
    accepted.push_back(std::move(candidates.extract(candidates.begin()).value()));
  }
  return accepted;
}

std::vector<UnitId> main_units(const CallGraph& graph) {
  std::vector<UnitId> roots;
  for (UnitId u = 1; u < graph.unit_count(); ++u) {
    if (!graph.has_unit(u) || !graph.is_defined(u)) continue;
    const std::string_view type = graph.type_text(graph.unit(u).type);
    bool root = type == "PROGRAM" || type == "BLOCKDATA";
    for (std::uint32_t n : graph.items_of(u)) {
      root = root || (graph.item(n).status & kStatusProgram) != 0;
    }
    if (root) roots.push_back(u);
  }
  return roots;
}

std::vector<UnitId> unreached_units(const CallGraph& graph, std::span<const UnitId> roots) {
  std::vector<bool> reached(graph.unit_count(), false);
  std::vector<UnitId> queue;
  for (UnitId r : roots) {
    if (!reached[r]) queue.push_back(r);
    reached[r] = true;
  }
  for (std::size_t head = 0; head < queue.size(); ++head) {
    for (const GraphCall& c : graph.calls_of(queue[head])) {
      if (!reached[c.target]) {
        reached[c.target] = true;
        queue.push_back(c.target);
      }
    }
  }
  std::vector<UnitId> unreached;
  for (UnitId u = 1; u < graph.unit_count(); ++u) {
    if (graph.has_unit(u) && graph.is_defined(u) && !reached[u] && graph.name_item(u) != 0) {
      unreached.push_back(u);
    }
  }
  std::sort(unreached.begin(), unreached.end(), [&](UnitId a, UnitId b) {
    const GraphUnit& x = graph.unit(a);
    const GraphUnit& y = graph.unit(b);
    if (x.file != y.file) return x.file < y.file;
    if (x.line != y.line) return x.line < y.line;
    return graph.name_item(a) < graph.name_item(b);
  });
  return unreached;
}

std::vector<std::vector<UnitId>> recursion_cycles(const CallGraph& graph) {
  const std::uint32_t n = graph.unit_count();
  std::vector<std::uint32_t> order(n, kUnknown);  // discovery number
  std::vector<std::uint32_t> low(n, 0);
  std::vector<bool> on_stack(n, false);
  std::vector<UnitId> stack;
  struct Frame {
    UnitId unit;
    std::uint32_t next;  // the next of its calls to follow
  };
  std::vector<Frame> walk;
  std::vector<std::vector<UnitId>> cycles;
  std::uint32_t counter = 0;
  for (UnitId root = 1; root < n; ++root) {
    if (!graph.has_unit(root) || order[root] != kUnknown) continue;
    walk.push_back(Frame{root, 0});
    order[root] = low[root] = counter++;
    stack.push_back(root);
    on_stack[root] = true;
    while (!walk.empty()) {
      Frame& frame = walk.back();
      const UnitId v = frame.unit;
      const std::span<const GraphCall> calls = graph.calls_of(v);
      if (frame.next < calls.size()) {
        const UnitId w = calls[frame.next++].target;
        if (order[w] == kUnknown) {
          order[w] = low[w] = counter++;
          stack.push_back(w);
          on_stack[w] = true;
          walk.push_back(Frame{w, 0});  // `frame` is not used after this
        } else if (on_stack[w]) {
          low[v] = std::min(low[v], order[w]);
        }
        continue;
      }
      walk.pop_back();
      if (!walk.empty()) low[walk.back().unit] = std::min(low[walk.back().unit], low[v]);
      if (low[v] != order[v]) continue;
      std::vector<UnitId> component;
      UnitId w = 0;
      do {
        w = stack.back();
        stack.pop_back();
        on_stack[w] = false;
        component.push_back(w);
      } while (w != v);
      const bool self_call = std::any_of(calls.begin(), calls.end(),
                                         [v](const GraphCall& c) { return c.target == v; });
      if (component.size() < 2 && !self_call) continue;
      sort_by_name(graph, component);
      if (!component.empty()) cycles.push_back(std::move(component));
    }
  }
  std::sort(cycles.begin(), cycles.end(), [&](const auto& a, const auto& b) {
    return graph.name_item(a.front()) < graph.name_item(b.front());
  });
  return cycles;
}

std::vector<ImpactedUnit> affected_units(const CallGraph& graph, std::vector<UnitId> direct) {
  std::vector<bool> seen(graph.unit_count(), false);
  std::erase_if(direct, [&](UnitId u) { return !graph.has_unit(u); });
  sort_by_name(graph, direct);
  direct.erase(std::unique(direct.begin(), direct.end()), direct.end());
  std::vector<ImpactedUnit> affected;
  for (UnitId u : direct) {
    seen[u] = true;
    affected.push_back(ImpactedUnit{u, 0});
  }
  std::size_t level_begin = 0;
  while (level_begin < affected.size()) {
    const std::size_t level_end = affected.size();
    for (std::size_t k = level_begin; k < level_end; ++k) {
      const UnitId callee = affected[k].unit;
      for (UnitId caller : graph.callers_of(callee)) {
        if (seen[caller] || graph.name_item(caller) == 0) continue;
        seen[caller] = true;
        affected.push_back(ImpactedUnit{caller, callee});
      }
    }
    std::sort(affected.begin() + static_cast<std::ptrdiff_t>(level_end), affected.end(),
              [&](const ImpactedUnit& a, const ImpactedUnit& b) {
                return graph.name_item(a.unit) < graph.name_item(b.unit);
              });
    level_begin = level_end;
  }
  return affected;
}

std::vector<UnitId> units_including(const CallGraph& graph, std::span<const std::uint32_t> files) {
  std::vector<bool> changed(graph.file_count(), false);
  for (std::uint32_t f : files) changed[f] = true;
  std::vector<bool> affected = changed;
  const std::span<const GraphInclude> nodes = graph.includes();
  for (const GraphInclude& node : nodes) {
    if (!changed[node.file]) continue;
    // Every file on the way up to the source holds the include line of the next.
    affected[node.source] = true;
    for (std::int64_t up = node.parent; up >= 0; up = nodes[static_cast<std::size_t>(up)].parent) {
      affected[nodes[static_cast<std::size_t>(up)].file] = true;
    }
  }
  std::vector<UnitId> units;
  for (UnitId u = 1; u < graph.unit_count(); ++u) {
    if (graph.has_unit(u) && graph.is_defined(u) && affected[graph.unit(u).file]) {
      units.push_back(u);
    }
  }
  return units;
}

}  // namespace trg::nav
