// Looking up the names of a graph query and naming the units of its result.
#include "navigator/graph_answers.h"

#include "navigator/display_path.h"
#include "navigator/graph_queries.h"
#include "navigator/navigator_database.h"
#include "platform/ignore_case.h"

namespace trg::nav {

namespace {

// A unit of the pseudo file gets 0, which stands for no source place.
std::uint32_t place_file(const CallGraph& graph, std::uint32_t file) {
  return graph.file(file).pseudo ? 0 : file;
}

// A unit at its definition, by its own name.
GraphEntry unit_entry(const CallGraph& graph, UnitId u) {
  const GraphUnit& unit = graph.unit(u);
  return GraphEntry{std::string(graph.unit_name(u)), std::string(graph.type_text(unit.type)),
                    place_file(graph, unit.file), unit.line, ""};
}

// "/NAME/" names a COMMON block; blank COMMON is "//".
bool is_common_name(std::string_view text) {
  // "/BLK/" and "//" qualify; "/", "/A/B/" and "ABC" do not.
  return text.size() >= 2 && text.front() == '/' && text.back() == '/' &&
         text.substr(1, text.size() - 2).find('/') == std::string_view::npos;
}

class Answerer {
 public:
  Answerer(const CallGraph& graph, const GraphRequest& request)
      : graph_(graph), request_(request) {}

  // answer_ is moved out, so run() is called once for each Answerer.
  GraphAnswer run() {
    switch (request_.query) {
      case GraphQuery::paths:
        paths();
        break;
      case GraphQuery::unreached:
        unreached();
        break;
      case GraphQuery::cycles:
        cycles();
        break;
      case GraphQuery::impact:
        impact();
        break;
    }
    return std::move(answer_);
  }

 private:
  // The unit of the item named `text`, or 0 with the name noted as missing.
  UnitId unit_named(std::string_view text) {
    // The name is trimmed and upper-cased before the lookup, and that form is what goes into
    // `missing`.
    const std::string name = item_name_argument(text);
    const std::uint32_t item = graph_.find_item(name);
    if (item == 0) {
      answer_.outcome = GraphOutcome::not_found;
      answer_.missing.push_back(name);
      return 0;
    }
    return graph_.item(item).unit;
  }

  void paths() {
    const std::string from_name = item_name_argument(request_.from);
    const UnitId from = unit_named(from_name);
    // When both names normalise to the same text, `from` is reused, so a missing name is noted
    // only once, and a path from a unit back to itself is asked for.
    const UnitId to = item_name_argument(request_.to) == from_name ? from : unit_named(request_.to);
    if (from == 0 || to == 0) return;
    for (const CallPath& path :
         call_paths(graph_, from, to, request_.max_length, request_.max_count)) {
      std::vector<GraphEntry> group;
      GraphEntry start = unit_entry(graph_, from);
      // The first entry shows the name as it was asked for (it may be an alias), not the unit's
      // display name.
      start.name = from_name;
      group.push_back(std::move(start));
      UnitId caller = from;
      for (std::uint32_t index : path) {
        const GraphCall& call = graph_.calls()[index];
        group.push_back(GraphEntry{called_name(call),
                                   std::string(graph_.type_text(graph_.unit(call.target).type)),
                                   place_file(graph_, graph_.unit(caller).file), call.line, ""});
        caller = call.target;
      }
      answer_.groups.push_back(std::move(group));
    }
  }

  // The name a call uses; a damaged name that reads as none gives the unit's.
  std::string called_name(const GraphCall& call) const {
    const std::string& name = graph_.item(call.item).name;
    if (name.empty() || name == kPseudoItemName) return std::string(graph_.unit_name(call.target));
    return name;
  }

  void unreached() {
    std::vector<UnitId> roots;
    if (request_.start.empty()) {
      // With no start name, the main units are the roots; a database without one gives
      // no_main_program.
      roots = main_units(graph_);
      if (roots.empty()) {
        answer_.outcome = GraphOutcome::no_main_program;
        return;
      }
    } else {
      const UnitId start = unit_named(request_.start);
      if (start == 0) return;
      roots.push_back(start);
    }
    for (UnitId u : unreached_units(graph_, roots)) {
      const GraphEntry unit = unit_entry(graph_, u);
      // Each defined name of an unreached unit gets a group of its own, so aliases are listed one
      // by one.
      for (std::uint32_t n : graph_.items_of(u)) {
        const GraphItem& item = graph_.item(n);
        if ((item.status & kStatusDefined) == 0 || item.name == kPseudoItemName ||
            item.name.empty()) {
          continue;
        }
        GraphEntry entry = unit;
        entry.name = item.name;
        answer_.groups.push_back({std::move(entry)});
      }
    }
  }

  void cycles() {
    for (const std::vector<UnitId>& cycle : recursion_cycles(graph_)) {
      std::vector<GraphEntry> group;
      for (UnitId u : cycle) group.push_back(unit_entry(graph_, u));
      answer_.groups.push_back(std::move(group));
    }
  }

  void impact() {
    std::vector<UnitId> direct;
    std::vector<bool> in_changed_file(graph_.file_count(), false);
    std::string direct_reason;
    std::string in_reason;
    // A name in slashes is a COMMON block; any other text names a file.
    if (is_common_name(request_.target)) {
      const std::string name = item_name_argument(request_.target);
      const std::uint32_t block = graph_.find_item(name);
      if (block == 0) {
        // When the database has no COMMON block at all, that is reported instead of a plain
        // not-found.
        answer_.outcome =
            has_common_blocks() ? GraphOutcome::not_found : GraphOutcome::no_common_blocks;
        answer_.missing.push_back(name);
        return;
      }
      // The units that use a COMMON block are the callers of the block's unit in the graph.
      const std::span<const UnitId> users = graph_.callers_of(graph_.item(block).unit);
      direct.assign(users.begin(), users.end());
      direct_reason = "uses " + name;
    } else {
      const std::vector<std::uint32_t> files = files_named(request_.target);
      if (files.empty()) {
        answer_.outcome = GraphOutcome::not_found;
        answer_.missing.push_back(request_.target);
        return;
      }
      for (std::uint32_t f : files) in_changed_file[f] = true;
      direct = units_including(graph_, files);
      // When several files match, the reasons name only the first of them.
      const std::string& file_name = graph_.file(files.front()).name;
      direct_reason = "includes " + file_name;
      in_reason = "in " + file_name;
    }
    for (const ImpactedUnit& affected : affected_units(graph_, std::move(direct))) {
      GraphEntry entry = unit_entry(graph_, affected.unit);
      // A unit reached through a call names that call; otherwise a unit in the changed file says
      // "in X", and any other directly affected unit says "includes X" or "uses /BLK/"; for a
      // block, in_changed_file is all false.
      if (affected.via != 0) {
        entry.reason = "calls " + std::string(graph_.unit_name(affected.via));
      } else if (in_changed_file[graph_.unit(affected.unit).file]) {
        entry.reason = in_reason;
      } else {
        entry.reason = direct_reason;
      }
      answer_.groups.push_back({std::move(entry)});
    }
  }

  bool has_common_blocks() const {
    // A linear scan of every item, made only after a block name was not found.
    for (std::uint32_t n = 1; n < graph_.item_count(); ++n) {
      if (graph_.has_item(n) && (graph_.item(n).status & kStatusCommon) != 0) return true;
    }
    return false;
  }

  // The files named `text`: by their path when it holds a directory, else by name.
  std::vector<std::uint32_t> files_named(std::string_view text) const {
    // Text with a '/' or '\' is compared, normalised and ignoring case, with directory plus name;
    // otherwise only with the file name, so "a.h" matches every a.h in the database.
    const bool by_path = text.find_first_of("/\\") != std::string_view::npos;
    const std::string wanted = by_path ? normalise_path(text) : std::string(text);
    std::vector<std::uint32_t> files;
    for (std::uint32_t f = 1; f < graph_.file_count(); ++f) {
      if (!graph_.has_file(f) || graph_.file(f).pseudo) continue;
      const GraphFile& file = graph_.file(f);
      if (equal_ignoring_case(by_path ? file.path() : file.name, wanted)) files.push_back(f);
    }
    return files;
  }

  const CallGraph& graph_;
  const GraphRequest& request_;
  GraphAnswer answer_;
};

}  // namespace

// For example " abc\t" becomes "ABC"; only spaces and tabs are trimmed, from both ends.
std::string item_name_argument(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return to_upper(text);
}

GraphAnswer answer_graph_query(const CallGraph& graph, const GraphRequest& request) {
  return Answerer(graph, request).run();
}

}  // namespace trg::nav
