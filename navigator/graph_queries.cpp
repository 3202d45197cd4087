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

// The searches of Yen's method: the best way on from a spur unit, avoiding the
// units of the root path and some calls of the spur unit. Arrays are sized once;
// marks of an earlier root or search are told apart by generation numbers.
class PathSearch {
 public:
  PathSearch(const CallGraph& graph, UnitId to)
      : graph_(graph),
        to_(to),
        distance_(graph.unit_count(), kUnknown),
        distance_mark_(graph.unit_count(), 0),
        blocked_mark_(graph.unit_count(), 0),
        wanted_mark_(graph.unit_count(), 0) {}

  // Unblocks every unit; block() then adds the units of a root one by one.
  void next_root() { ++root_; }
  void block(UnitId u) { blocked_mark_[u] = root_; }

  // The shortest way from `spur` to the target with at most `budget` calls that
  // avoids the blocked units (the spur among them) and the calls `excluded`;
  // of several, the one whose calls come first. nullopt when there is none.
  std::optional<CallPath> best_completion(UnitId spur, std::span<const std::uint32_t> excluded,
                                          std::uint32_t budget) {
    if (budget == 0) return std::nullopt;
    ++generation_;
    const std::uint32_t first = graph_.first_call_index(spur);
    const std::span<const GraphCall> calls = graph_.calls_of(spur);
    auto allowed = [&](std::uint32_t k) {
      const std::uint32_t index = first + k;
      if (std::find(excluded.begin(), excluded.end(), index) != excluded.end()) return false;
      const UnitId target = calls[k].target;
      return target == to_ || blocked_mark_[target] != root_;
    };
    bool any = false;
    for (std::uint32_t k = 0; k < calls.size(); ++k) {
      if (!allowed(k)) continue;
      if (calls[k].target == to_) return CallPath{first + k};
      wanted_mark_[calls[k].target] = generation_;
      any = true;
    }
    if (!any || budget == 1) return std::nullopt;
    if (!distances_to_target(budget - 1)) return std::nullopt;
    // The first allowed call into a unit nearest to the target, then downhill.
    std::uint32_t best = kUnknown;
    std::uint32_t chosen = 0;
    for (std::uint32_t k = 0; k < calls.size(); ++k) {
      if (!allowed(k)) continue;
      const std::uint32_t d = distance(calls[k].target);
      if (d < best) {
        best = d;
        chosen = first + k;
      }
    }
    CallPath path{chosen};
    for (UnitId at = graph_.calls()[chosen].target; at != to_;) {
      const std::uint32_t d = distance(at);
      const std::uint32_t from = graph_.first_call_index(at);
      const std::span<const GraphCall> on = graph_.calls_of(at);
      std::uint32_t k = 0;
      while (distance(on[k].target) != d - 1) ++k;
      path.push_back(from + k);
      at = on[k].target;
    }
    return path;
  }

 private:
  std::uint32_t distance(UnitId u) const {
    if (u == to_) return 0;
    return distance_mark_[u] == generation_ ? distance_[u] : kUnknown;
  }

  // Breadth-first from the target along the callers, through units that are not
  // blocked, until a level holds one of the wanted units (true) or the search
  // passes `limit` calls or runs out (false).
  bool distances_to_target(std::uint32_t limit) {
    frontier_.assign(1, to_);
    for (std::uint32_t level = 1; level <= limit && !frontier_.empty(); ++level) {
      next_.clear();
      bool found = false;
      for (UnitId v : frontier_) {
        for (UnitId w : graph_.callers_of(v)) {
          if (w == to_ || blocked_mark_[w] == root_ || distance_mark_[w] == generation_) {
            continue;
          }
          distance_mark_[w] = generation_;
          distance_[w] = level;
          next_.push_back(w);
          found = found || wanted_mark_[w] == generation_;
        }
      }
      if (found) return true;
      frontier_.swap(next_);
    }
    return false;
  }

  const CallGraph& graph_;
  const UnitId to_;
  std::uint32_t root_ = 1;
  std::uint32_t generation_ = 1;
  std::vector<std::uint32_t> distance_;
  std::vector<std::uint32_t> distance_mark_;
  std::vector<std::uint32_t> blocked_mark_;
  std::vector<std::uint32_t> wanted_mark_;
  std::vector<UnitId> frontier_;
  std::vector<UnitId> next_;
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
  PathSearch search(graph, to);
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
