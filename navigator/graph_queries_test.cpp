/*
 * Checks the graph queries on small hand-built graphs, on a chain of 100,000 units for depth and
 * time, and on 3000 seeded random graphs against brute-force references. GraphBuilder numbers
 * units and items by their position in a list that must already be in name order. Because of that,
 * id order, item order and name order all agree, and expectations can be written as name lists.
 * RandomGraph keeps its own adjacency lists, a reachability closure and a distance table beside
 * the CallGraph, and derives each expected answer from them.
 */
#include "navigator/graph_queries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "navigator/navigator_database.h"

namespace trg::nav {
namespace {

// Default status of a test unit; units that must not count as defined set their own status.
constexpr std::int64_t kDefined = kStatusDefined;

// A graph built as the loader builds one: units with one item each, named and
// numbered in name order (the item table's order), in files "/src/a.f" (1),
// "/src/b.f" (2) and more when asked for.
struct UnitShape {
  std::string name;
  std::string type = "SUBROUTINE";
  std::uint32_t file = 1;
  std::uint32_t line = 1;
  std::int64_t status = kDefined;
};

class GraphBuilder {
 public:
  // File f is named "/src/" plus the f-th letter and ".f", so 1 is a.f and 2 is b.f. Types are
  // registered as 1 to 5 in the list's order, which type_number relies on. Unit k+1 carries
  // exactly one item, also numbered k+1.
  explicit GraphBuilder(std::vector<UnitShape> units, std::uint32_t files = 2)
      : units_(std::move(units)) {
    for (std::uint32_t f = 1; f <= files; ++f) {
      graph_.add_file(f, GraphFile{"/src/", std::string(1, static_cast<char>('a' + f - 1)) + ".f",
                                   false, 0, 0});
    }
    std::uint32_t type = 0;
    for (const char* text : {"", "SUBROUTINE", "PROGRAM", "ENTRY", "BLOCKDATA"}) {
      graph_.add_type(++type, text);
    }
    for (std::size_t k = 0; k < units_.size(); ++k) {
      const UnitShape& u = units_[k];
      const auto n = static_cast<std::uint32_t>(k + 1);
      if (k > 0) {
        // The queries take smaller item numbers for earlier names, so a list out of order would
        // make every expected order wrong.
        EXPECT_LT(units_[k - 1].name, u.name) << "names must come in order";
      }
      graph_.add_unit(n, GraphUnit{type_number(u.type), u.file, u.line});
      graph_.add_item(n, GraphItem{u.name, n, u.status});
    }
  }

  // A misspelt name fails the test and yields 0, which no unit has.
  UnitId id(const std::string& name) const {
    for (std::size_t k = 0; k < units_.size(); ++k) {
      if (units_[k].name == name) return static_cast<UnitId>(k + 1);
    }
    ADD_FAILURE() << "no unit " << name;
    return 0;
  }

  // Calls are added in the order written, and that order decides which of two equally long paths
  // comes first.
  GraphBuilder& call(const std::string& from, const std::string& to, std::uint32_t line = 9) {
    graph_.add_call(id(from), id(to), line);
    return *this;
  }
  // `parent` is the position of the include record that includes `file`, or -1 when `source`
  // includes it itself; records are numbered in the order added.
  GraphBuilder& include(std::uint32_t source, std::uint32_t file, std::int64_t parent) {
    graph_.add_include(GraphInclude{source, file, parent});
    return *this;
  }

  // The graph is indexed and moved out, so each builder builds once, after all its calls and
  // includes.
  CallGraph build() {
    graph_.index();
    return std::move(graph_);
  }

 private:
  // The type's position plus one; a text not in the list yields 6, a number no type was registered
  // under.
  static std::uint32_t type_number(const std::string& type) {
    const std::vector<std::string> types = {"", "SUBROUTINE", "PROGRAM", "ENTRY", "BLOCKDATA"};
    return static_cast<std::uint32_t>(std::find(types.begin(), types.end(), type) - types.begin()) +
           1;
  }

  std::vector<UnitShape> units_;
  CallGraph graph_;
};

std::vector<std::string> names(const CallGraph& graph, const std::vector<UnitId>& units) {
  std::vector<std::string> out;
  for (UnitId u : units) out.emplace_back(graph.unit_name(u));
  return out;
}

// A path as the names of its units, the start first.
std::string path_text(const CallGraph& graph, UnitId from, const CallPath& path) {
  std::string text(graph.unit_name(from));
  for (std::uint32_t call : path)
    text += " " + std::string(graph.unit_name(graph.calls()[call].target));
  return text;
}

std::vector<std::string> path_texts(const CallGraph& graph, UnitId from,
                                    const std::vector<CallPath>& paths) {
  std::vector<std::string> out;
  for (const CallPath& p : paths) out.push_back(path_text(graph, from, p));
  return out;
}

using Strings = std::vector<std::string>;

// For E, the single call A E comes first. The two three-call paths follow in the order of A's
// calls, C before B. With a bound of 2, only A E fits; with a bound of 1, nothing reaches D. B's
// second call to D still gives just one A B D path.
TEST(CallPaths, DiamondGivesBothWaysInCallOrderAndHonoursTheBounds) {
  GraphBuilder b({{"A"}, {"B"}, {"C"}, {"D"}, {"E"}});
  // A calls C before B: C's way comes first. D is called twice by B.
  b.call("A", "C").call("A", "B").call("B", "D").call("B", "D").call("C", "D").call("D", "E");
  b.call("A", "E");
  const CallGraph g = b.build();
  const UnitId a = b.id("A");
  struct Case {
    std::string to;
    std::uint32_t max_length, max_count;
    Strings paths;
  };
  const Case cases[] = {
      {"D", 20, 10, {"A C D", "A B D"}},
      {"D", 20, 1, {"A C D"}},
      {"D", 1, 10, {}},
      {"E", 20, 10, {"A E", "A C D E", "A B D E"}},
      {"E", 2, 10, {"A E"}},
      {"A", 20, 10, {}},  // nothing calls A
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to + " " + std::to_string(c.max_length) + " " + std::to_string(c.max_count));
    EXPECT_EQ(path_texts(g, a, call_paths(g, a, b.id(c.to), c.max_length, c.max_count)), c.paths);
  }
}

// A path back to its start closes the cycle: A B A has two calls and comes before A B C A with
// three. From M to C, the cycle is never walked round, since no unit may repeat.
TEST(CallPaths, RecursionThroughAUnitIsAPathToItself) {
  GraphBuilder b({{"A"}, {"B"}, {"C"}, {"F"}, {"M"}});
  b.call("M", "A").call("A", "B").call("B", "C").call("C", "A").call("B", "A");
  b.call("F", "F");
  const CallGraph g = b.build();
  EXPECT_EQ(path_texts(g, b.id("A"), call_paths(g, b.id("A"), b.id("A"), 20, 10)),
            (Strings{"A B A", "A B C A"}));
  EXPECT_EQ(path_texts(g, b.id("F"), call_paths(g, b.id("F"), b.id("F"), 20, 10)),
            (Strings{"F F"}));
  // The cycle is passed once at most on the way from M to C.
  EXPECT_EQ(path_texts(g, b.id("M"), call_paths(g, b.id("M"), b.id("C"), 20, 10)),
            (Strings{"M A B C"}));
}

// D and M lie on no cycle. F forms a component alone, reported for its self call. G's self call
// adds no extra entry, because G is already in the component {G, H}. Components are ordered by
// their first names.
TEST(RecursionCycles, CycleOfThreeAndSelfCallsWithTheirMembers) {
  GraphBuilder b({{"A"}, {"B"}, {"C"}, {"D"}, {"F"}, {"G"}, {"H"}, {"M"}});
  b.call("M", "D").call("D", "C").call("C", "A").call("A", "B").call("B", "C");
  b.call("M", "F").call("F", "F").call("F", "G");
  b.call("G", "H").call("H", "G").call("G", "G");  // a self call inside a cycle
  const CallGraph g = b.build();
  std::vector<Strings> cycles;
  for (const auto& cycle : recursion_cycles(g)) cycles.push_back(names(g, cycle));
  EXPECT_EQ(cycles, (std::vector<Strings>{{"A", "B", "C"}, {"F"}, {"G", "H"}}));
}

TEST(UnreachedUnits, IslandsAreReportedByFileAndLineButNotLibraryOrBlockData) {
  GraphBuilder b({
      {"A", "SUBROUTINE", 1, 20},
      {"B", "SUBROUTINE", 2, 5},  // island B <-> C
      {"C", "SUBROUTINE", 1, 30},
      {"D", "BLOCKDATA", 2, 1},
      {"E", "SUBROUTINE", 1, 10},  // called by nobody
      {"H", "SUBROUTINE", 2, 10},  // holds ENTRY R
      {"K", "SUBROUTINE", 2, 40},  // after R: not its host
      {"LIBF", "", 1, 0, 0x4000 | kStatusCalled},
      {"P", "PROGRAM", 1, 1, kDefined | kStatusProgram},
      {"R", "ENTRY", 2, 25, kDefined | kStatusEntry},
      {"X", "", 1, 3, kStatusCalled},  // called, never defined
  });
  b.call("P", "A").call("A", "LIBF").call("A", "X").call("A", "R");
  b.call("B", "C").call("C", "B");
  const CallGraph g = b.build();
  const std::vector<UnitId> roots = main_units(g);
  EXPECT_EQ(names(g, roots), (Strings{"D", "P"}));
  // H runs from its ENTRY R on; K does not.
  EXPECT_EQ(names(g, unreached_units(g, roots)), (Strings{"E", "C", "B", "K"}));
  const std::vector<UnitId> from_b = {b.id("B")};
  EXPECT_EQ(names(g, unreached_units(g, from_b)), (Strings{"P", "E", "A", "D", "H", "R", "K"}));
}

TEST(AffectedUnits, IncludeReachedTwiceCountsOnceAndCallersFollowByLevels) {
  // main.f (1) includes x.inc (3) and y.inc (4), and both include z.inc (5);
  // other.f (2) includes x.inc only. Units: M in main.f, O in other.f, X in x.inc,
  // Z in z.inc, and in a sixth file the callers Q -> O, S -> Q, S -> T, T -> M.
  GraphBuilder b({{"M", "PROGRAM", 1, 1},
                  {"O", "SUBROUTINE", 2, 1},
                  {"Q", "SUBROUTINE", 6, 5},
                  {"S", "SUBROUTINE", 6, 1},
                  {"T", "SUBROUTINE", 6, 9},
                  {"X", "SUBROUTINE", 3, 2},
                  {"Z", "SUBROUTINE", 5, 3}},
                 6);
  // Include records 0 to 4: x.inc in main.f, z.inc in record 0's x.inc, y.inc in main.f, z.inc in
  // record 2's y.inc, x.inc in other.f. Searching for z.inc walks both chains up, marking x.inc,
  // y.inc and main.f, so M, X and Z are affected.
  b.include(1, 3, -1).include(1, 5, 0).include(1, 4, -1).include(1, 5, 2);
  b.include(2, 3, -1);
  b.call("Q", "O").call("S", "Q").call("T", "M").call("S", "T");
  const CallGraph g = b.build();
  const std::uint32_t z_inc[] = {5};
  EXPECT_EQ(names(g, units_including(g, z_inc)), (Strings{"M", "X", "Z"}));
  const std::uint32_t y_inc[] = {4};
  EXPECT_EQ(names(g, units_including(g, y_inc)), (Strings{"M"}));

  const std::uint32_t x_inc[] = {3};
  std::vector<std::string> seen;
  for (const ImpactedUnit& a : affected_units(g, units_including(g, x_inc))) {
    seen.push_back(std::string(g.unit_name(a.unit)) + "<" +
                   (a.via == 0 ? "" : std::string(g.unit_name(a.via))));
  }
  // Starting from x.inc, M, O and X are level 0. Their callers Q (via O) and T (via M) form level
  // 1. S calls both, but is taken via Q, which comes first in its level.
  EXPECT_EQ(seen, (Strings{"M<", "O<", "X<", "Q<O", "T<M", "S<Q"}));
}

// A chain of 100,000 units, each calling the next and the last calling the
// first: no walk may use the machine stack for its depth, nor take quadratic time.
TEST(GraphQueries, AChainOfAHundredThousandUnits) {
  // Unit 1 is the one PROGRAM and reaches every unit. The only path to unit 100000 has 99999
  // calls, so a bound of 99998 finds none. Callers spread backwards round the ring from 50000, so
  // the last one found is 50001, through 50002.
  constexpr std::uint32_t kUnits = 100000;
  CallGraph g;
  g.add_file(1, GraphFile{"/src/", "a.f", false, 0, 0});
  g.add_type(1, "SUBROUTINE");
  g.add_type(2, "PROGRAM");
  for (std::uint32_t k = 1; k <= kUnits; ++k) {
    char name[16];
    // Zero-padded numbers make the names sort in id order, as the queries require.
    std::snprintf(name, sizeof name, "U%06u", k);
    g.add_unit(k, GraphUnit{k == 1 ? 2u : 1u, 1, k});
    g.add_item(k, GraphItem{name, k, kDefined});
  }
  for (std::uint32_t k = 1; k < kUnits; ++k) g.add_call(k, k + 1, k);
  g.add_call(kUnits, 1, kUnits);
  g.index();

  const auto cycles = recursion_cycles(g);
  ASSERT_EQ(cycles.size(), 1u);
  EXPECT_EQ(cycles[0].size(), kUnits);
  const std::vector<UnitId> roots = main_units(g);
  EXPECT_EQ(roots, std::vector<UnitId>{1});
  EXPECT_TRUE(unreached_units(g, roots).empty());
  const std::vector<CallPath> paths = call_paths(g, 1, kUnits, kUnits, 5);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].size(), kUnits - 1);
  EXPECT_TRUE(call_paths(g, 1, kUnits, kUnits - 2, 5).empty());
  const std::vector<ImpactedUnit> affected = affected_units(g, {kUnits / 2});
  ASSERT_EQ(affected.size(), kUnits);
  EXPECT_EQ(affected.back().unit, kUnits / 2 + 1);
  EXPECT_EQ(affected.back().via, kUnits / 2 + 2);
}

// Every answer on small random graphs against plain references: all simple paths
// by depth-first enumeration, reachability and strongly connected components by
// the transitive closure, impact levels by all-pairs distances.
class RandomGraph {
 public:
  explicit RandomGraph(std::mt19937& random) {
    std::uniform_int_distribution<int> size(1, 12);
    n_ = size(random);
    // About three calls per unit at most, so that the paths stay few enough to list.
    std::bernoulli_distribution edge(
        std::uniform_real_distribution<double>(0.05, std::min(0.5, 3.0 / n_))(random));
    std::bernoulli_distribution coin(0.5);
    for (int k = 0; k < n_; ++k) {
      const auto id = static_cast<UnitId>(k + 1);
      const std::string name(1, static_cast<char>('A' + k));
      graph_.add_unit(id, GraphUnit{coin(random) ? 2u : 1u, 1 + (coin(random) ? 1u : 0u),
                                    static_cast<std::uint32_t>(random() % 5)});
      defined_.push_back(coin(random) || coin(random));
      graph_.add_item(id, GraphItem{name, id, defined_.back() ? kDefined : kStatusCalled});
    }
    graph_.add_type(1, "SUBROUTINE");
    graph_.add_type(2, "PROGRAM");
    graph_.add_file(1, GraphFile{"/", "a.f", false, 0, 0});
    graph_.add_file(2, GraphFile{"/", "b.f", false, 0, 0});
    // Calls in random order, some twice; only the first call of a unit counts.
    std::vector<std::pair<int, int>> calls;
    for (int a = 0; a < n_; ++a) {
      for (int b = 0; b < n_; ++b) {
        if (!edge(random)) continue;
        calls.emplace_back(a, b);
        // A quarter of the calls are repeated, so duplicates must not add paths or callers.
        if (coin(random) && coin(random)) calls.emplace_back(a, b);
      }
    }
    std::shuffle(calls.begin(), calls.end(), random);
    adjacency_.assign(n_, {});
    for (auto [a, b] : calls) {
      graph_.add_call(static_cast<UnitId>(a + 1), static_cast<std::uint32_t>(b + 1), 1);
      auto& list = adjacency_[a];
      // The shuffled order is kept, and only the first occurrence of each callee enters the
      // reference adjacency.
      if (std::find(list.begin(), list.end(), b) == list.end()) list.push_back(b);
    }
    graph_.index();
    // reach_[a][b]: b is reached from a by one call or more.
    reach_.assign(n_, std::vector<bool>(n_, false));
    // kFar stands for no path. Sums reach at most 2000, so the Floyd–Warshall step below cannot
    // overflow an int.
    distance_.assign(n_, std::vector<int>(n_, kFar));
    for (int a = 0; a < n_; ++a) {
      distance_[a][a] = 0;
      for (int b : adjacency_[a]) {
        reach_[a][b] = true;
        distance_[a][b] = std::min(distance_[a][b], 1);
      }
    }
    for (int k = 0; k < n_; ++k) {
      for (int a = 0; a < n_; ++a) {
        for (int b = 0; b < n_; ++b) {
          if (reach_[a][k] && reach_[k][b]) reach_[a][b] = true;
          distance_[a][b] = std::min(distance_[a][b], distance_[a][k] + distance_[k][b]);
        }
      }
    }
  }

  static constexpr int kFar = 1000;
  int size() const { return n_; }
  const CallGraph& graph() const { return graph_; }

  // All simple paths from a to b (ending at the first arrival at b), in the
  // order of a depth-first walk over the calls, then stably by length.
  std::vector<std::vector<int>> all_paths(int a, int b) const {
    std::vector<std::vector<int>> paths;
    std::vector<int> path = {a};
    std::vector<bool> on(n_, false);
    on[a] = true;
    std::function<void(int)> walk = [&](int at) {
      for (int next : adjacency_[at]) {
        if (next == b) {
          paths.push_back(path);
          paths.back().push_back(b);
        } else if (!on[next]) {
          on[next] = true;
          path.push_back(next);
          walk(next);
          path.pop_back();
          on[next] = false;
        }
      }
    };
    walk(a);
    std::stable_sort(paths.begin(), paths.end(),
                     [](const auto& x, const auto& y) { return x.size() < y.size(); });
    return paths;
  }

  // A root counts as reached even without a call to it. The stable sort keeps id order, which is
  // name order, among units at the same file and line.
  std::vector<int> unreached(const std::vector<int>& roots) const {
    std::vector<int> out;
    for (int u = 0; u < n_; ++u) {
      bool reached = false;
      for (int r : roots) reached = reached || r == u || reach_[r][u];
      if (defined_[u] && !reached) out.push_back(u);
    }
    std::stable_sort(out.begin(), out.end(), [&](int x, int y) {
      const GraphUnit& a = graph_.unit(x + 1);
      const GraphUnit& b = graph_.unit(y + 1);
      return std::tie(a.file, a.line) < std::tie(b.file, b.line);
    });
    return out;
  }

  // Components are gathered from their smallest member upwards, so each list and the list of lists
  // are in name order. A single unit counts only when it calls itself.
  std::vector<std::vector<int>> cycles() const {
    std::vector<std::vector<int>> out;
    std::vector<bool> done(n_, false);
    for (int u = 0; u < n_; ++u) {
      if (done[u]) continue;
      std::vector<int> component = {u};
      for (int v = u + 1; v < n_; ++v) {
        if (reach_[u][v] && reach_[v][u]) component.push_back(v);
      }
      for (int v : component) done[v] = true;
      const auto& calls = adjacency_[u];
      if (component.size() > 1 || std::find(calls.begin(), calls.end(), u) != calls.end()) {
        out.push_back(component);
      }
    }
    return out;
  }

  // (unit, via) in the order of distance to the nearest of `direct`, then name.
  std::vector<std::pair<int, int>> affected(const std::vector<int>& direct) const {
    std::vector<int> level(n_, kFar);
    for (int u = 0; u < n_; ++u) {
      for (int d : direct) level[u] = std::min(level[u], distance_[u][d]);
    }
    std::vector<int> order;
    for (int u = 0; u < n_; ++u) {
      if (level[u] < kFar) order.push_back(u);
    }
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return level[x] < level[y]; });
    std::vector<std::pair<int, int>> out;
    for (int u : order) {
      int via = -1;
      if (level[u] > 0) {
        for (int v : order) {  // the first of the level before that u calls
          const auto& calls = adjacency_[u];
          if (level[v] == level[u] - 1 && std::find(calls.begin(), calls.end(), v) != calls.end()) {
            via = v;
            break;
          }
        }
      }
      out.emplace_back(u, via);
    }
    return out;
  }

 private:
  int n_ = 0;
  CallGraph graph_;
  std::vector<bool> defined_;
  std::vector<std::vector<int>> adjacency_;
  std::vector<std::vector<bool>> reach_;
  std::vector<std::vector<int>> distance_;
};

std::vector<int> zero_based(const std::vector<UnitId>& units) {
  std::vector<int> out;
  for (UnitId u : units) out.push_back(static_cast<int>(u) - 1);
  return out;
}

TEST(GraphQueries, AgreeWithPlainReferencesOnRandomGraphs) {
  // A fixed seed makes every failing trial repeatable by its number.
  std::mt19937 random(20240530);
  for (int trial = 0; trial < 3000; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const RandomGraph r(random);
    const CallGraph& g = r.graph();
    const int n = r.size();
    std::uniform_int_distribution<int> unit(0, n - 1);

    const int a = unit(random), b = unit(random);
    // Bounds from 1 to n+1 calls, so some trials cut paths short and some admit every simple path.
    const auto max_length = static_cast<std::uint32_t>(1 + random() % (n + 1));
    const auto max_count = static_cast<std::uint32_t>(1 + random() % 30);
    std::vector<std::vector<int>> expected;
    for (const auto& p : r.all_paths(a, b)) {
      // Paths longer than max_length calls are dropped before the count limit is applied, as
      // call_paths must do.
      if (p.size() - 1 <= max_length && expected.size() < max_count) expected.push_back(p);
    }
    std::vector<std::vector<int>> found;
    for (const CallPath& path : call_paths(g, a + 1, b + 1, max_length, max_count)) {
      std::vector<int> units = {a};
      for (std::uint32_t call : path) units.push_back(static_cast<int>(g.calls()[call].target) - 1);
      found.push_back(units);
    }
    ASSERT_EQ(found, expected) << "paths " << a << " -> " << b << " within " << max_length;

    std::vector<int> roots;
    for (int u = 0; u < n; ++u) {
      // Each unit is a root with chance 1/4, so the root list is sometimes empty and then every
      // defined unit is unreached.
      if (random() % 4 == 0) roots.push_back(u);
    }
    std::vector<UnitId> root_ids;
    for (int u : roots) root_ids.push_back(static_cast<UnitId>(u + 1));
    ASSERT_EQ(zero_based(unreached_units(g, root_ids)), r.unreached(roots));

    std::vector<std::vector<int>> cycles;
    for (const auto& c : recursion_cycles(g)) cycles.push_back(zero_based(c));
    ASSERT_EQ(cycles, r.cycles());

    std::vector<int> direct;
    std::vector<UnitId> direct_ids;
    for (int u = 0; u < n; ++u) {
      if (random() % 3 == 0) {
        direct.push_back(u);
        direct_ids.push_back(static_cast<UnitId>(u + 1));
      }
    }
    // The input is shuffled so that affected_units must put `direct` in name order itself.
    std::shuffle(direct_ids.begin(), direct_ids.end(), random);
    std::vector<std::pair<int, int>> affected;
    for (const ImpactedUnit& i : affected_units(g, direct_ids)) {
      // Shifting by one maps a via of 0 to -1, the reference's mark for the units given.
      affected.emplace_back(static_cast<int>(i.unit) - 1, static_cast<int>(i.via) - 1);
    }
    ASSERT_EQ(affected, r.affected(direct));
  }
}

}  // namespace
}  // namespace trg::nav
