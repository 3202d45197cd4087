// The lookups of the navigator library, one answer per call: the location of an
// item, the item names, the items an item calls, the items that call it and the
// analysed files. "Next" queries continue from the record that the previous
// answer came from, kept in a SteppingState between calls. The graph queries
// (call paths, unreached units, recursion cycles, change impact) step through an
// answer computed over the whole call graph, which a GraphCache keeps between
// calls as long as the database stays the same.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "navigator/call_graph.h"
#include "navigator/graph_answers.h"
#include "navigator/navigator_database.h"

namespace trg::nav {

inline constexpr int kLibraryNotFound = 100;
inline constexpr int kLibraryFound = 101;

// Where a graph answer was stepped to: the group (a path, a cycle, a unit) and
// the entry within it, both from 1; 0 before the first.
struct GraphPosition {
  std::uint32_t group = 0;
  std::uint32_t entry = 0;
};

// Record numbers of the last answers; 0 before the first. Name and defined-name
// queries share `item`, called- and calling-item queries share `relation`. Each
// graph query has a position of its own.
struct SteppingState {
  std::uint32_t item = 0;
  std::uint32_t relation = 0;
  std::uint32_t file = 0;
  GraphPosition path;
  GraphPosition cycle;
  GraphPosition unreached;
  GraphPosition impact;
};

enum class LibraryQuery {
  location,
  first_name,
  next_name,
  first_defined_name,
  next_defined_name,
  first_called_item,
  next_called_item,
  first_calling_item,
  next_calling_item,
  first_file,
  next_file,
};

// Stepping through the graph answers: First gives the first entry of the first
// group, Next the first entry of the next group; the steps of a path and the
// members of a cycle after the first come from NextPathStep and NextCycleMember.
enum class LibraryGraphQuery {
  first_path,
  next_path,
  next_path_step,
  first_cycle,
  next_cycle,
  next_cycle_member,
  first_unreached,
  next_unreached,
  first_impact,
  next_impact,
};

struct LibraryAnswer {
  std::string name;      // an item name
  std::string location;  // "path line"
  std::string file;      // a file's path
  std::string reason;    // why a unit is affected (graph impact query)
};

// The call graph of the database that a graph query read last, with the answer
// it gave last. Its tables stay open between calls, so that their files keep
// their identities: a database replaced by a writer has others, and is read anew.
class GraphCache {
 public:
  // The answer to `request` over the database `base` (a navigator base name), or
  // nullptr when the database cannot be opened. Throws DamagedDatabase, after
  // which nothing is kept.
  const GraphAnswer* answer(const std::string& base, const GraphRequest& request);
  // The graph of the last answer given.
  const CallGraph& graph() const { return *graph_; }
  // Forgets everything and closes the tables.
  void clear();

 private:
  std::unique_ptr<NavigatorDatabase> db_;
  std::unique_ptr<CallGraph> graph_;
  std::optional<GraphRequest> request_;
  GraphAnswer answer_;
};

// The navigator base name for the library's database argument: drive, directory
// and file name, where a name with an extension loses its last two characters
// when it has more than two, so that a table file such as /db/PROJFS.DBF and the
// base /db/PROJ both give /db/PROJ. nullopt when that leaves nothing (TRGNBASE or
// the default names apply then).
std::optional<std::string> library_base_name(std::string_view database);

// Opens the database, answers `query` for `name` (the item of the location,
// called- and calling-item queries; prepared like a pattern), closes the database.
// Returns kLibraryFound with the answer filled, or kLibraryNotFound (nothing
// found, no further answer, or no database). Writes nothing anywhere else.
int run_library_query(LibraryQuery query, std::string_view database, std::string_view name,
                      SteppingState& state, LibraryAnswer& answer);

// Steps through the answer to `request` (asked as the query `query` is: its own
// `query` field does not count) over the database `database` (named as for
// run_library_query). Returns kLibraryFound with the name, the location
// ("path line"; "" for a place in no source file) and for the impact query the
// reason filled, or kLibraryNotFound when the names are not in the database, the
// answer has no such step, or the database cannot be opened or is damaged. The
// position moves only with an answer.
int run_library_graph_query(LibraryGraphQuery query, std::string_view database,
                            const GraphRequest& request, GraphCache& cache, SteppingState& state,
                            LibraryAnswer& answer);

}  // namespace trg::nav
