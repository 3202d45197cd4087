// The graph queries as trgn and the library ask them: names looked up in the
// graph, the query run, and its result turned into named places in the order both
// show them. Only the printing differs between the two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "navigator/call_graph.h"

namespace trg::nav {

// Bounds of a path query when the user gives none: answers that stay readable.
inline constexpr std::uint32_t kDefaultPathLength = 20;  // calls in one path
inline constexpr std::uint32_t kDefaultPathCount = 10;   // paths

enum class GraphQuery { paths, unreached, cycles, impact };

struct GraphRequest {
  GraphQuery query = GraphQuery::cycles;
  std::string from;  // paths: item names, compared in upper case
  std::string to;
  std::uint32_t max_length = kDefaultPathLength;
  std::uint32_t max_count = kDefaultPathCount;
  std::string start;   // unreached: an item name; "" for the main programs
  std::string target;  // impact: an include file (name or path) or "/NAME/"

  bool operator==(const GraphRequest&) const = default;
};

// One line of an answer: a name and its place.
struct GraphEntry {
  std::string name;
  std::string type;        // the type text of the unit
  std::uint32_t file = 0;  // file record of the place; 0 when there is none
  std::uint32_t line = 0;
  std::string reason;  // impact: "in x.inc", "includes x.inc", "uses /B/" or "calls NAME"
};

enum class GraphOutcome {
  answered,          // `groups` holds the answer, which may be empty
  not_found,         // `missing` holds the names the database does not have
  no_main_program,   // unreached without a start, and no main program
  no_common_blocks,  // impact of "/NAME/" on a database without COMMON blocks
};

struct GraphAnswer {
  GraphOutcome outcome = GraphOutcome::answered;
  std::vector<std::string> missing;
  // paths: one group per path, its first unit at its definition and each further
  // one at the call that leads there, named as called; cycles: one group per
  // cycle, its units at their definitions; unreached: one group per defined name
  // of each unit that is not reached (ENTRY names and aliases too), grouped by
  // file; impact: one group per unit, with its reason.
  std::vector<std::vector<GraphEntry>> groups;
};

// Item names are looked up as given, upper-cased, blanks around them removed. An
// include file is named by its file name or by its path (with a '/'), either
// compared ignoring case; every file of that name counts.
GraphAnswer answer_graph_query(const CallGraph& graph, const GraphRequest& request);

// Upper-cases a-z and removes blanks around the name.
std::string item_name_argument(std::string_view text);

}  // namespace trg::nav
