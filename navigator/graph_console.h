// How trgn prints the answers of the graph queries. Plain forms are for reading;
// batch forms (-b) put each unit on a line of its own with its place filled into
// the batch form, for tools.
//
//   -PATHS      "MAIN -> SOLVE -> STEP" per path, shortest first;
//               -b: "<path number>\t<name>\t<place>" per unit of each path.
//   -UNREACHED  the file's path on a line, then "\t<name>\t<line>" per name;
//               -b: "<name>\t<place>".
//   -CYCLES     "cycle of <n> units: A B C" or "self call: A";
//               -b: "<cycle number>\t<name>\t<place>".
//   -IMPACT     "[<type> ]<name>: <path>(<line>) <reason>";
//               -b: "<name>\t<place>".
//
// Messages (never in batch mode): "'%s' not found", "no call path from %s to %s
// within %u calls" ("call" for 1), "no main program found - name a start item:
// -UNREACHED=name", "no COMMON blocks in the database - analyse with -COMMON".
#pragma once

#include "navigator/call_graph.h"
#include "navigator/console_navigator.h"
#include "navigator/console_output.h"
#include "navigator/graph_answers.h"
#include "navigator/trgn_options.h"

namespace trg::nav {

// Answers `request` over `graph` and prints the answer. `exit_code` becomes 101
// with the first line of an answer, 102 when batch mode names a file that has
// changed since the database was written, and stays as it is (100) otherwise.
void print_graph_answer(const CallGraph& graph, const GraphRequest& request,
                        const TrgnOptions& options, ConsoleOutput& output, int& exit_code);

}  // namespace trg::nav
