// The questions asked of the whole call structure: how control gets from one unit
// to another, what the main programs never reach, which units are recursive, and
// which units a change of an include file or a COMMON block can affect.
// Every walk uses explicit stacks and queues, so call chains of any depth cost no
// stack, and each answer comes in a fixed order that depends only on the graph.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "navigator/call_graph.h"

namespace trg::nav {

// A path of calls, as positions in CallGraph::calls(); it starts at the unit
// that makes the first call.
using CallPath = std::vector<std::uint32_t>;

// The simple call paths from `from` to `to` with 1 to `max_length` calls,
// shortest first, paths of one length in the order of the calls they take (the
// first call that differs decides), at most `max_count` of them. No unit occurs
// twice in a path, except that a path from a unit to itself ends where it began
// (a recursion through it); a path ends at its first arrival at `to`.
// Found by Yen's method, so the work grows with the number of paths asked for,
// never with the number of paths there are; each of its searches is bounded below
// by the distances to `to`, taken once.
std::vector<CallPath> call_paths(const CallGraph& graph, UnitId from, UnitId to,
                                 std::uint32_t max_length, std::uint32_t max_count);

// The main programs (units of type PROGRAM, or marked as the PROGRAM unit) and
// the BLOCK DATA units, which nothing calls but which are part of the program.
std::vector<UnitId> main_units(const CallGraph& graph);

// The defined units that no call chain from `roots` reaches (the roots
// themselves are reached), by file record, then line, then name.
std::vector<UnitId> unreached_units(const CallGraph& graph, std::span<const UnitId> roots);

// The strongly connected components of more than one unit, and the units that
// call themselves, each in name order; the components in the order of their
// first names. Tarjan's method, with an explicit stack.
std::vector<std::vector<UnitId>> recursion_cycles(const CallGraph& graph);

struct ImpactedUnit {
  UnitId unit = 0;
  UnitId via = 0;  // a unit it calls that is affected before it; 0 for the units given
};

// `direct` and every unit that calls one of them, directly or through others:
// first `direct` in name order, then their callers, then those callers' callers,
// and so on, each level in name order. A caller's `via` is the first unit of the
// level before, in that order, that it calls.
std::vector<ImpactedUnit> affected_units(const CallGraph& graph, std::vector<UnitId> direct);

// The defined units in `files` or in a file that includes one of `files`,
// directly or through other include files (as the include trees record it).
std::vector<UnitId> units_including(const CallGraph& graph, std::span<const std::uint32_t> files);

}  // namespace trg::nav
