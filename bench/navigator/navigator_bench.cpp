// Times the navigator's graph queries on a database: opening the tables and
// reading the call graph once, then each query many times over chosen and random
// arguments. Query times include naming the answer's units (what trgn and the
// library do before printing), not the printing itself.
//
//   navigator_bench BASE [pairs]     (BASE as given to trg -G; default 200 pairs)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "navigator/call_graph.h"
#include "navigator/graph_answers.h"
#include "navigator/navigator_database.h"

namespace {

using namespace trg::nav;

// Passes each database message to stderr unchanged.
class StderrSink final : public trg::dbf::DbfMessageSink {
 public:
  void report(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stderr); }
};

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Collects the run times of one query kind, together with answer counts across all of its runs.
struct Timing {
  std::vector<double> ms;
  std::size_t answers = 0;  // groups of all runs
  std::size_t empty = 0;    // runs without an answer

  // Every answer group adds to answers; a run whose answer has no groups also counts as empty.
  void add(double t, const GraphAnswer& answer) {
    ms.push_back(t);
    answers += answer.groups.size();
    if (answer.groups.empty()) ++empty;
  }
  // Sorts the times in place and reports the median at index size/2 and the 90% at index
  // size*9/10. With 5 runs both are ms[2] and ms[4], and ms[4] is also the max. A list with no
  // runs prints no row.
  void print(const char* name) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s %6zu %9.3f %9.3f %9.3f %9zu %7zu\n", name, ms.size(), ms[ms.size() / 2],
                ms[ms.size() * 9 / 10], ms.back(), answers, empty);
  }
};

// Each request is timed on its own, and only the answer_graph_query call is timed. The requests
// are built before this runs, so their construction is not measured.
Timing time_requests(const CallGraph& graph, const std::vector<GraphRequest>& requests) {
  Timing timing;
  for (const GraphRequest& request : requests) {
    const auto start = std::chrono::steady_clock::now();
    const GraphAnswer answer = answer_graph_query(graph, request);
    timing.add(ms_since(start), answer);
  }
  return timing;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s BASE [pairs]\n", argv[0]);
    return 2;
  }
  // With atoi, text that is not a number gives 0; zero or a negative count leaves every random
  // request list empty.
  const int pairs = argc > 2 ? std::atoi(argv[2]) : 200;
  StderrSink sink;

  auto start = std::chrono::steady_clock::now();
  // Opening the tables and loading the graph are timed separately.
  auto db = NavigatorDatabase::open(argv[1], sink, nullptr, IncludeTable::open);
  if (db == nullptr) return 1;
  const double open_ms = ms_since(start);
  start = std::chrono::steady_clock::now();
  const CallGraph graph = load_call_graph(*db);
  const double load_ms = ms_since(start);

  std::vector<UnitId> units;  // units of the program, with a name
  std::vector<UnitId> callers;
  std::vector<UnitId> programs;
  // Ids run from 1 to unit_count() - 1, which is why the printed totals subtract one.
  for (UnitId u = 1; u < graph.unit_count(); ++u) {
    // Gaps, undefined units and units without a name are never picked.
    if (!graph.has_unit(u) || !graph.is_defined(u) || graph.name_item(u) == 0) continue;
    units.push_back(u);
    // Units with at least one outgoing call; the random path queries start from these.
    if (!graph.calls_of(u).empty()) callers.push_back(u);
    if (graph.type_text(graph.unit(u).type) == "PROGRAM") programs.push_back(u);
  }
  std::printf(
      "database %s: %u items, %u units (%zu of the program, %zu PROGRAM), %zu calls "
      "between units, %u files, %zu include nodes\n",
      argv[1], graph.item_count() - 1, graph.unit_count() - 1, units.size(), programs.size(),
      graph.calls().size(), graph.file_count() - 1, graph.includes().size());
  std::printf("open %.1f ms, read and index %.1f ms\n\n", open_ms, load_ms);
  // Stops before any timing, since pick takes a modulo by the list size.
  if (units.empty()) return 0;
  std::printf("%-34s %6s %9s %9s %9s %9s %7s\n", "query (ms)", "runs", "median", "90%", "max",
              "answers", "empty");

  // Builds a request with only its query set; every other field keeps its default.
  auto request = [](GraphQuery query) {
    GraphRequest r;
    r.query = query;
    return r;
  };
  // Cycles and unreached take no arguments, so five identical requests are timed for each.
  time_requests(graph, std::vector<GraphRequest>(5, request(GraphQuery::cycles))).print("-CYCLES");
  time_requests(graph, std::vector<GraphRequest>(5, request(GraphQuery::unreached)))
      .print("-UNREACHED");

  // Fixed seed, so the same database yields the same picks on every run.
  std::mt19937 random(4711);
  auto name = [&](UnitId u) { return std::string(graph.unit_name(u)); };
  auto pick = [&](const std::vector<UnitId>& from) { return from[random() % from.size()]; };

  // Paths: to a unit reachable from the start (the start a random caller, or a
  // main program), to the farthest such unit, with 100 paths asked for, and
  // between random units (mostly unrelated).
  auto reachable = [&](UnitId from) {
    // Breadth-first walk over calls_of from the start, with seen indexed by unit id; each
    // reachable unit enters order once.
    std::vector<UnitId> order = {from};
    std::vector<bool> seen(graph.unit_count(), false);
    seen[from] = true;
    for (std::size_t head = 0; head < order.size(); ++head) {
      for (const GraphCall& c : graph.calls_of(order[head])) {
        if (!seen[c.target]) {
          seen[c.target] = true;
          order.push_back(c.target);
        }
      }
    }
    return order;  // breadth first: the last is as far as any
  };
  std::vector<GraphRequest> near, far, from_main, many, unrelated;
  for (int k = 0; k < pairs; ++k) {
    // One start per round feeds both near and far. r is reused, so the far request keeps the same
    // from and only changes its to.
    GraphRequest r = request(GraphQuery::paths);
    UnitId from = pick(callers);
    std::vector<UnitId> reached = reachable(from);
    r.from = name(from);
    r.to = name(reached[1 + random() % (reached.size() - 1)]);
    near.push_back(r);
    r.to = name(reached.back());
    far.push_back(r);
    // A PROGRAM is used only if it reaches some unit besides itself. The same request with
    // max_count 100 then goes into many, so from_main and many hold matching pairs.
    if (!programs.empty()) {
      from = pick(programs);
      reached = reachable(from);
      if (reached.size() > 1) {
        r.from = name(from);
        r.to = name(reached[1 + random() % (reached.size() - 1)]);
        from_main.push_back(r);
        r.max_count = 100;
        many.push_back(r);
      }
    }
    // Both ends are random named units; they may be unrelated or even the same unit.
    GraphRequest u = request(GraphQuery::paths);
    u.from = name(pick(units));
    u.to = name(pick(units));
    unrelated.push_back(u);
  }
  time_requests(graph, near).print("-PATHS caller to reachable unit");
  time_requests(graph, far).print("-PATHS caller to farthest unit");
  time_requests(graph, from_main).print("-PATHS PROGRAM to reachable unit");
  time_requests(graph, many).print("  the same, 100 paths");
  time_requests(graph, unrelated).print("-PATHS random units");

  // Impact: the include files included most, then random ones; the COMMON
  // blocks used most, then random ones.
  std::vector<std::size_t> inclusions(graph.file_count(), 0);
  // Each include node adds one to the count of the file it names; the counts are indexed by file
  // id.
  for (const GraphInclude& node : graph.includes()) ++inclusions[node.file];
  std::vector<std::uint32_t> included;
  // Skips id 0, gaps and files that are never included.
  for (std::uint32_t f = 1; f < graph.file_count(); ++f) {
    if (graph.has_file(f) && inclusions[f] > 0) included.push_back(f);
  }
  // Most included first. std::sort is not stable, so files with equal counts come in no fixed
  // order.
  std::sort(included.begin(), included.end(),
            [&](std::uint32_t a, std::uint32_t b) { return inclusions[a] > inclusions[b]; });
  std::vector<GraphRequest> top_includes, random_includes;
  for (std::size_t k = 0; k < included.size() && k < 20; ++k) {
    GraphRequest r = request(GraphQuery::impact);
    r.target = graph.file(included[k]).name;
    top_includes.push_back(r);
  }
  // Random picks may repeat and may also hit the top 20.
  for (int k = 0; k < pairs && !included.empty(); ++k) {
    GraphRequest r = request(GraphQuery::impact);
    r.target = graph.file(included[random() % included.size()]).name;
    random_includes.push_back(r);
  }
  if (!included.empty()) {
    std::printf("(most included: %s, %zu times)\n", graph.file(included[0]).name.c_str(),
                inclusions[included[0]]);
  }
  time_requests(graph, top_includes).print("-IMPACT 20 most included files");
  time_requests(graph, random_includes).print("-IMPACT random include files");

  std::vector<UnitId> blocks;
  // Items marked kStatusCommon are taken as COMMON blocks, and their unit ids are collected.
  for (std::uint32_t n = 1; n < graph.item_count(); ++n) {
    if (graph.has_item(n) && (graph.item(n).status & kStatusCommon) != 0) {
      blocks.push_back(graph.item(n).unit);
    }
  }
  // Ranked by the number of entries in callers_of, the count printed as units using the block.
  std::sort(blocks.begin(), blocks.end(), [&](UnitId a, UnitId b) {
    return graph.callers_of(a).size() > graph.callers_of(b).size();
  });
  std::vector<GraphRequest> top_blocks, random_blocks;
  for (std::size_t k = 0; k < blocks.size() && k < 20; ++k) {
    GraphRequest r = request(GraphQuery::impact);
    r.target = name(blocks[k]);
    top_blocks.push_back(r);
  }
  for (int k = 0; k < pairs && !blocks.empty(); ++k) {
    GraphRequest r = request(GraphQuery::impact);
    r.target = name(blocks[random() % blocks.size()]);
    random_blocks.push_back(r);
  }
  if (!blocks.empty()) {
    std::printf("(%zu COMMON blocks; most used: %s, by %zu units)\n", blocks.size(),
                name(blocks[0]).c_str(), graph.callers_of(blocks[0]).size());
  }
  time_requests(graph, top_blocks).print("-IMPACT 20 most used COMMON blocks");
  time_requests(graph, random_blocks).print("-IMPACT random COMMON blocks");
  return 0;
}
