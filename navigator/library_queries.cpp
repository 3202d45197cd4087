// The library's queries over the query core. Each call opens the tables and
// closes them again; only the record numbers in SteppingState survive a call,
// and for the graph queries the graph that GraphCache keeps.
#include "navigator/library_queries.h"

#include <algorithm>

#include "database/database_file_name.h"
#include "database/message_sink.h"
#include "database/table_damage.h"
#include "navigator/navigator_database.h"
#include "navigator/pattern.h"
#include "platform/environment.h"

namespace trg::nav {

namespace {

constexpr int kNotFound = kLibraryNotFound;
constexpr int kFound = kLibraryFound;

// The table layer's messages are formatted but a library shows nothing.
class SilentSink final : public dbf::DbfMessageSink {
 public:
  void report(std::string_view) override {}
};

std::string location_text(const FileRecord& file, std::uint32_t line) {
  return file.display_path() + " " + std::to_string(line);
}

// Binds one run_query call's open database, the caller's stepping state and the answer. Each
// method fills only its own answer fields, and on success stores the record number it answered
// from, so a later "next" call resumes just after it.
class Queries {
 public:
  Queries(NavigatorDatabase& db, SteppingState& state, LibraryAnswer& answer)
      : db_(db), state_(state), answer_(answer) {}

  int location(const Pattern& pattern);
  int names(bool first, bool defined_only);
  int called_items(const Pattern& pattern, bool first);
  int calling_items(const Pattern& pattern, bool first);
  int files(bool first);

 private:
  // The record number of the item named exactly as `pattern`'s text, or 0.
  std::uint32_t exact_item(const Pattern& pattern) {
    // The pattern's own kind is dropped for an exact search from record 1, so called- and
    // calling-item queries only ever use the first item named exactly as given.
    return db_.search_text(NavTable::items, "NAME", Pattern{pattern.text, PatternKind::exact}, 1);
  }

  NavigatorDatabase& db_;
  SteppingState& state_;
  LibraryAnswer& answer_;
};

// Every located match overwrites the answer, so with a start or substring pattern
// the last one remains; an exact name stops at its match.
int Queries::location(const Pattern& pattern) {
  // search_text yields the next matching record at or after its start number, or 0, so the loop
  // walks the matches in record order. Pseudo items and items that cannot be located are passed
  // over; the stepping state is never touched.
  int result = kNotFound;
  for (std::uint32_t n = db_.search_text(NavTable::items, "NAME", pattern, 1); n != 0;
       n = db_.search_text(NavTable::items, "NAME", pattern, n + 1)) {
    const ItemRecord item = *db_.item(n);
    if (item.is_pseudo()) continue;
    const ItemLocation where = db_.locate(item);
    if (!where.located()) continue;
    answer_.location = location_text(where.file, where.line);
    result = kFound;
    if (pattern.kind == PatternKind::exact) return result;
  }
  return result;
}

int Queries::names(bool first, bool defined_only) {
  std::uint32_t from = 1;
  // A "next" call with no earlier answer (item 0) starts from record 1, like "first". When the
  // remembered record cannot be read, the stepping ends instead of starting over.
  if (!first && state_.item != 0) {
    if (!db_.item(state_.item)) return kNotFound;
    from = state_.item + 1;
  }
  // An empty start pattern matches every name, so the search visits every item record in order.
  const Pattern every{"", PatternKind::start};
  for (std::uint32_t n = db_.search_text(NavTable::items, "NAME", every, from); n != 0;
       n = db_.search_text(NavTable::items, "NAME", every, n + 1)) {
    const ItemRecord item = *db_.item(n);
    // With defined_only, an item must have the kStatusDefined bit set in its status.
    if (item.is_pseudo() || (defined_only && (item.status & kStatusDefined) == 0)) continue;
    if (!db_.locate(item).located()) continue;
    answer_.name = item.name;
    state_.item = n;
    return kFound;
  }
  return kNotFound;
}

// The location given with a called item is where that item is defined: its file
// and its definition line.
int Queries::called_items(const Pattern& pattern, bool first) {
  // The named item's definition number selects the relations whose ID_D is that definition. Those
  // are its calls, plus further definitions that are not calls.
  const std::uint32_t found = exact_item(pattern);
  if (found == 0) return kNotFound;
  const ItemRecord caller = *db_.item(found);
  std::uint32_t from = 1;
  // Resuming needs the remembered relation to still be readable; its successor is where the search
  // continues, still filtered by this caller's definition.
  if (!first && state_.relation != 0) {
    if (!db_.relation(state_.relation)) return kNotFound;
    from = state_.relation + 1;
  }
  for (std::uint32_t r = db_.search_number(NavTable::relations, "ID_D", caller.definition, from);
       r != 0; r = db_.search_number(NavTable::relations, "ID_D", caller.definition, r + 1)) {
    const RelationRecord call = *db_.relation(r);
    if (!call.is_call) continue;  // a further definition: ID_D is an item there
    const ItemRecord callee = db_.item(Reference{NavTable::relations, r, "ID_S", call.target});
    const ItemLocation where = db_.locate(callee);
    // Unlike location(), the result of locate() is not checked here. Only a pseudo callee or a
    // pseudo file skips the call.
    if (where.file.is_pseudo() || callee.is_pseudo()) continue;
    answer_.name = callee.name;
    answer_.location = location_text(where.file, where.line);
    // For next_called_item this is the resume point.
    state_.relation = r;
    return kFound;
  }
  return kNotFound;
}

// The calls of one program unit stand together in the relation table, so
// skipping calls from the unit reported last reports each calling unit once.
int Queries::calling_items(const Pattern& pattern, bool first) {
  const std::uint32_t called = exact_item(pattern);
  if (called == 0) return kNotFound;
  std::uint32_t from = 1;
  // The definition whose call was reported last; its remaining calls are skipped. Example:
  // relations 4 and 5 come from definition 7 and relation 9 from definition 8, all calling X.
  // First returns relation 4. Next reads relation 4, gets definition 7, starts at 5, skips 5 and
  // returns 9.
  std::uint32_t reported_definition = 0;
  if (!first && state_.relation != 0) {
    const std::optional<RelationRecord> last = db_.relation(state_.relation);
    if (!last) return kNotFound;
    reported_definition = last->definition;
    from = state_.relation + 1;
  }
  for (std::uint32_t r = db_.search_number(NavTable::relations, "ID_S", called, from); r != 0;
       r = db_.search_number(NavTable::relations, "ID_S", called, r + 1)) {
    const RelationRecord call = *db_.relation(r);
    if (!call.is_call || call.definition == reported_definition) continue;
    // The calling definition must be there, and some item must name it.
    const Reference calling{NavTable::relations, r, "ID_D", call.definition};
    db_.definition(calling);
    const std::uint32_t n = db_.search_number(NavTable::items, "ID_D", call.definition, 1);
    // Reports the relation table as damaged, naming the relation record, its ID_D value and the
    // definitions table's path.
    if (n == 0) {
      db_.damaged(NavTable::relations,
                  dbf::unnamed_definition(r, "ID_D", call.definition,
                                          db_.table_path(NavTable::definitions)));
    }
    // The caller is the first item, in record order, whose ID_D is the calling definition.
    const ItemRecord caller = *db_.item(n);
    if (caller.is_pseudo()) continue;
    answer_.name = caller.name;
    state_.relation = r;
    return kFound;
  }
  return kNotFound;
}

int Queries::files(bool first) {
  // Walks file records by number up to the table's record count rather than by search. Unreadable
  // and pseudo records are skipped. A "next" call with file 0 begins at record 1.
  for (std::uint32_t n = first ? 1 : state_.file + 1; n <= db_.record_count(NavTable::files); ++n) {
    const std::optional<FileRecord> file = db_.file(n);
    if (!file || file->is_pseudo()) continue;
    // The directory as displayed, followed by the file's stored name.
    answer_.file = file->display_directory() + file->name;
    state_.file = n;
    return kFound;
  }
  return kNotFound;
}

// Each first/next pair shares one method, told by the flag whether to start over or resume from
// the state.
int run_query(LibraryQuery query, NavigatorDatabase& db, const Pattern& pattern,
              SteppingState& state, LibraryAnswer& answer) {
  Queries queries(db, state, answer);
  switch (query) {
    case LibraryQuery::location:
      // An empty name is no pattern: there is nothing to look for.
      if (pattern.text.empty() && pattern.kind == PatternKind::exact) return kNotFound;
      return queries.location(pattern);
    case LibraryQuery::first_name:
    case LibraryQuery::next_name:
      return queries.names(query == LibraryQuery::first_name, false);
    case LibraryQuery::first_defined_name:
    case LibraryQuery::next_defined_name:
      return queries.names(query == LibraryQuery::first_defined_name, true);
    case LibraryQuery::first_called_item:
    case LibraryQuery::next_called_item:
      return queries.called_items(pattern, query == LibraryQuery::first_called_item);
    case LibraryQuery::first_calling_item:
    case LibraryQuery::next_calling_item:
      return queries.calling_items(pattern, query == LibraryQuery::first_calling_item);
    case LibraryQuery::first_file:
    case LibraryQuery::next_file:
      return queries.files(query == LibraryQuery::first_file);
  }
  // Reached only for a value outside the enumerators.
  return kNotFound;
}

// Falls back to the TRGNBASE environment variable, and then to an empty string, when the argument
// yields no base name.
std::string base_for(std::string_view database) {
  std::optional<std::string> base = library_base_name(database);
  if (!base) base = platform::get_environment("TRGNBASE").value_or("");
  return *base;
}

// Each first/next/step group maps to one graph query. Impact, and any value not listed, falls
// through to the final return.
GraphQuery graph_query_of(LibraryGraphQuery query) {
  switch (query) {
    case LibraryGraphQuery::first_path:
    case LibraryGraphQuery::next_path:
    case LibraryGraphQuery::next_path_step:
      return GraphQuery::paths;
    case LibraryGraphQuery::first_cycle:
    case LibraryGraphQuery::next_cycle:
    case LibraryGraphQuery::next_cycle_member:
      return GraphQuery::cycles;
    case LibraryGraphQuery::first_unreached:
    case LibraryGraphQuery::next_unreached:
      return GraphQuery::unreached;
    case LibraryGraphQuery::first_impact:
    case LibraryGraphQuery::next_impact:
      break;
  }
  return GraphQuery::impact;
}

// Returns a reference into the state, so the caller can move that query family's position in
// place.
GraphPosition& position_of(LibraryGraphQuery query, SteppingState& state) {
  switch (query) {
    case LibraryGraphQuery::first_path:
    case LibraryGraphQuery::next_path:
    case LibraryGraphQuery::next_path_step:
      return state.path;
    case LibraryGraphQuery::first_cycle:
    case LibraryGraphQuery::next_cycle:
    case LibraryGraphQuery::next_cycle_member:
      return state.cycle;
    case LibraryGraphQuery::first_unreached:
    case LibraryGraphQuery::next_unreached:
      return state.unreached;
    case LibraryGraphQuery::first_impact:
    case LibraryGraphQuery::next_impact:
      break;
  }
  return state.impact;
}

// The position the query asks for, from the one reached before.
GraphPosition step(LibraryGraphQuery query, GraphPosition at) {
  switch (query) {
    case LibraryGraphQuery::first_path:
    case LibraryGraphQuery::first_cycle:
    case LibraryGraphQuery::first_unreached:
    case LibraryGraphQuery::first_impact:
      return GraphPosition{1, 1};
    case LibraryGraphQuery::next_path_step:
    case LibraryGraphQuery::next_cycle_member:
      return GraphPosition{at.group == 0 ? 1 : at.group, at.entry + 1};
    case LibraryGraphQuery::next_path:
    case LibraryGraphQuery::next_cycle:
    case LibraryGraphQuery::next_unreached:
    case LibraryGraphQuery::next_impact:
      break;
  }
  return GraphPosition{at.group + 1, 1};
}

}  // namespace

void GraphCache::clear() {
  request_.reset();
  answer_ = GraphAnswer{};
  graph_.reset();
  db_.reset();
}

const GraphAnswer* GraphCache::answer(const std::string& base, const GraphRequest& request) {
  SilentSink sink;
  std::unique_ptr<NavigatorDatabase> db =
      NavigatorDatabase::open(base, sink, nullptr, IncludeTable::open);
  if (db == nullptr) {
    clear();
    return nullptr;
  }
  // A default FileKey counts as an unknown identity. With any such key the graph is always
  // reloaded, since an unknown key cannot prove the files unchanged.
  const std::vector<platform::FileKey>& keys = db->file_keys();
  const bool known = std::none_of(keys.begin(), keys.end(), [](const platform::FileKey& k) {
    return k == platform::FileKey{};
  });
  // graph_ and db_ are set and cleared together, so db_ is present whenever graph_ is, which the
  // short-circuit relies on. When the graph is kept, the newly opened database closes on return
  // and the old one stays open.
  if (graph_ == nullptr || !known || keys != db_->file_keys()) {
    clear();
    // clear() runs first, so if loading throws DamagedDatabase nothing from the previous database
    // is kept.
    auto graph = std::make_unique<CallGraph>(load_call_graph(*db));
    graph_ = std::move(graph);
    db_ = std::move(db);
  }
  if (!request_ || *request_ != request) {
    // Resetting first means a throwing answer_graph_query leaves no request recorded, so the next
    // call recomputes. After a reload, clear() has already emptied request_, so a new graph always
    // gets a fresh answer.
    request_.reset();
    answer_ = answer_graph_query(*graph_, request);
    request_ = request;
  }
  return &answer_;
}

std::optional<std::string> library_base_name(std::string_view database) {
  const dbf::PathParts parts = dbf::split_path(database);
  std::string name = parts.name;
  // Example: "/db/PROJFS.DBF" has the name "PROJFS", which is cut to "PROJ". "/db/AB.DBF" keeps
  // "AB", which has only two characters.
  if (!parts.extension.empty() && name.size() > 2) name.resize(name.size() - 2);
  std::string base = parts.drive + parts.directory + name;
  // Empty only when drive, directory and name are all empty, as for an empty argument.
  if (base.empty()) return std::nullopt;
  return base;
}

int run_library_query(LibraryQuery query, std::string_view database, std::string_view name,
                      SteppingState& state, LibraryAnswer& answer) {
  const std::string base = base_for(database);
  SilentSink sink;
  std::unique_ptr<NavigatorDatabase> db = NavigatorDatabase::open(base, sink);
  if (db == nullptr) return kNotFound;
  try {
    // On kNotFound without damage the answer is left as it was, and each query writes only the
    // fields it fills.
    return run_query(query, *db, prepare_pattern(name), state, answer);
  } catch (const DamagedDatabase&) {
    // No answer comes from a damaged database; the stepping state stays.
    answer = LibraryAnswer{};
    return kNotFound;
  }
}

int run_library_graph_query(LibraryGraphQuery query, std::string_view database,
                            const GraphRequest& request, GraphCache& cache, SteppingState& state,
                            LibraryAnswer& answer) {
  // The family of `query` decides the graph query, overriding the request's own field, so first
  // and next calls of one family ask the same thing and hit the cache.
  GraphRequest asked = request;
  asked.query = graph_query_of(query);
  const GraphAnswer* found = nullptr;
  try {
    // Both the base name and the cache call sit inside the try, so damage anywhere in opening,
    // loading or answering lands in the catch.
    found = cache.answer(base_for(database), asked);
  } catch (const DamagedDatabase&) {
    cache.clear();
    return kNotFound;
  }
  if (found == nullptr || found->outcome != GraphOutcome::answered) return kNotFound;
  GraphPosition& position = position_of(query, state);
  const GraphPosition wanted = step(query, position);
  // step() never yields a group or entry of 0, so the subtractions below cannot wrap.
  if (wanted.group > found->groups.size()) return kNotFound;
  const std::vector<GraphEntry>& group = found->groups[wanted.group - 1];
  if (wanted.entry > group.size()) return kNotFound;
  const GraphEntry& entry = group[wanted.entry - 1];
  // The position is written only after both bounds checks pass, so a failed step leaves the state
  // unchanged.
  position = wanted;
  answer.name = entry.name;
  // The location is written only for entries with a file number, from the file table of the graph
  // the answer was computed over.
  if (entry.file != 0) {
    answer.location = cache.graph().file(entry.file).path() + " " + std::to_string(entry.line);
  }
  answer.reason = entry.reason;
  return kFound;
}

}  // namespace trg::nav
