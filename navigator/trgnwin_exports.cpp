// The exported C functions of libtrgnwin. This is the library's boundary: no
// exception leaves it, buffers are checked and emptied here, and the stepping
// state and the graph cache live here for the life of the process.
#include <cstring>
#include <new>
#include <string>

#include "navigator/library_queries.h"
#include "platform/dialogs.h"
#include "trgnwin.h"

// extern "C" keeps the export names unmangled, and default visibility leaves them visible from the
// shared library even when the rest is built hidden.
#define TRGN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using trg::nav::GraphQuery;
using trg::nav::GraphRequest;
using trg::nav::LibraryAnswer;
using trg::nav::LibraryGraphQuery;
using trg::nav::LibraryQuery;

// A function-local static is built on first use and kept for the whole process, so each Next
// export continues from what the previous First or Next call left here.
trg::nav::SteppingState& stepping_state() {
  static trg::nav::SteppingState state;
  return state;
}

// Shared by every graph export in the same way; graph_answer empties it after a failed step.
trg::nav::GraphCache& graph_cache() {
  static trg::nav::GraphCache cache;
  return cache;
}

const char* text_or_empty(const char* text) { return text != nullptr ? text : ""; }

// Writes text.size() + 1 bytes, the text and its terminating zero, into the caller's buffer; a
// null buffer means the export has no such output.
void copy_out(const std::string& text, char* buffer) {
  if (buffer == nullptr) return;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
}

// Runs one query and copies its answer into whichever buffers the export has.
int32_t answer(LibraryQuery query, const char* database, const char* item, char* name,
               char* location, char* file) {
  // Buffers are emptied before the query, so an abandoned query leaves the host empty strings
  // alongside TRGN_NOT_FOUND.
  for (char* buffer : {name, location, file}) {
    if (buffer != nullptr) buffer[0] = '\0';
  }
  try {
    LibraryAnswer result;
    // A null database or item is passed on as an empty string.
    const int status =
        trg::nav::run_library_query(query, database != nullptr ? database : "",
                                    item != nullptr ? item : "", stepping_state(), result);
    copy_out(result.name, name);
    copy_out(result.location, location);
    copy_out(result.file, file);
    return status;
  } catch (const std::bad_alloc&) {
    // The error goes to standard error through the console dialogs, and the function still returns
    // normally.
    trg::platform::ConsoleDialogs().show_error("Out of memory!", "Fatal Error");
  } catch (...) {
    // Nothing may unwind into the host; the query is abandoned.
  }
  // Reached only after an exception was caught.
  return TRGN_NOT_FOUND;
}

// Runs one graph query step and copies its answer into the export's buffers.
int32_t graph_answer(LibraryGraphQuery query, const char* database, const GraphRequest& request,
                     char* name, char* location, char* reason) {
  for (char* buffer : {name, location, reason}) {
    if (buffer != nullptr) buffer[0] = '\0';
  }
  try {
    LibraryAnswer result;
    const int status = trg::nav::run_library_graph_query(query, text_or_empty(database), request,
                                                         graph_cache(), stepping_state(), result);
    copy_out(result.name, name);
    copy_out(result.location, location);
    copy_out(result.reason, reason);
    return status;
  } catch (const std::bad_alloc&) {
    // After a failed step the cache is emptied, so the next call starts from an empty cache
    // instead of one the failure may have left half-built.
    graph_cache().clear();
    trg::platform::ConsoleDialogs().show_error("Out of memory!", "Fatal Error");
  } catch (...) {
    graph_cache().clear();
  }
  return TRGN_NOT_FOUND;
}

GraphRequest path_request(const char* from, const char* to, int32_t max_length, int32_t max_count) {
  GraphRequest request;
  request.query = GraphQuery::paths;
  request.from = text_or_empty(from);
  request.to = text_or_empty(to);
  // Only positive limits replace GraphRequest's defaults: 0 or -5 keeps the default, 3 sets 3.
  // This also stops a negative value from becoming a huge unsigned one (-1 would be 4294967295).
  if (max_length > 0) request.max_length = static_cast<std::uint32_t>(max_length);
  if (max_count > 0) request.max_count = static_cast<std::uint32_t>(max_count);
  return request;
}

GraphRequest unreached_request(const char* start) {
  GraphRequest request;
  request.query = GraphQuery::unreached;
  request.start = text_or_empty(start);
  return request;
}

GraphRequest cycles_request() {
  GraphRequest request;
  request.query = GraphQuery::cycles;
  return request;
}

GraphRequest impact_request(const char* target) {
  GraphRequest request;
  request.query = GraphQuery::impact;
  request.target = text_or_empty(target);
  return request;
}

}  // namespace

TRGN_EXPORT int32_t trgnGetLocation(const char* database, const char* name, char* location) {
  // Each export first checks the buffers it will fill and fails with TRGN_MISSING_BUFFER before
  // any query runs or any state changes.
  if (location == nullptr) return TRGN_MISSING_BUFFER;
  return answer(LibraryQuery::location, database, name, nullptr, location, nullptr);
}

TRGN_EXPORT int32_t trgnGetFirstName(const char* database, char* name) {
  if (name == nullptr) return TRGN_MISSING_BUFFER;
  // The name listings always pass "*" as the item, so the host cannot choose one.
  return answer(LibraryQuery::first_name, database, "*", name, nullptr, nullptr);
}

TRGN_EXPORT int32_t trgnGetNextName(const char* database, char* name) {
  if (name == nullptr) return TRGN_MISSING_BUFFER;
  return answer(LibraryQuery::next_name, database, "*", name, nullptr, nullptr);
}

TRGN_EXPORT int32_t trgnGetFirstDefName(const char* database, char* name) {
  if (name == nullptr) return TRGN_MISSING_BUFFER;
  return answer(LibraryQuery::first_defined_name, database, "*", name, nullptr, nullptr);
}

TRGN_EXPORT int32_t trgnGetNextDefName(const char* database, char* name) {
  if (name == nullptr) return TRGN_MISSING_BUFFER;
  return answer(LibraryQuery::next_defined_name, database, "*", name, nullptr, nullptr);
}

TRGN_EXPORT int32_t trgnGetFirstCalledItem(const char* database, const char* item, char* name,
                                           char* location) {
  if (name == nullptr || location == nullptr) return TRGN_MISSING_BUFFER;
  return answer(LibraryQuery::first_called_item, database, item, name, location, nullptr);
}

TRGN_EXPORT int32_t trgnGetNextCalledItem(const char* database, const char* item, char* name,
                                          char* location) {
  if (name == nullptr || location == nullptr) return TRGN_MISSING_BUFFER;
  return answer(LibraryQuery::next_called_item, database, item, name, location, nullptr);
}

TRGN_EXPORT int32_t trgnGetFirstCallingItem(const char* database, const char* item, char* name) {
  if (name == nullptr) return TRGN_MISSING_BUFFER;
  return answer(LibraryQuery::first_calling_item, database, item, name, nullptr, nullptr);
}

TRGN_EXPORT int32_t trgnGetNextCallingItem(const char* database, const char* item, char* name) {
  if (name == nullptr) return TRGN_MISSING_BUFFER;
  return answer(LibraryQuery::next_calling_item, database, item, name, nullptr, nullptr);
}

TRGN_EXPORT int32_t trgnGetFirstFile(const char* database, char* file) {
  if (file == nullptr) return TRGN_MISSING_BUFFER;
  // File listings take no item; answer turns the null into an empty string.
  return answer(LibraryQuery::first_file, database, nullptr, nullptr, nullptr, file);
}

TRGN_EXPORT int32_t trgnGetNextFile(const char* database, char* file) {
  if (file == nullptr) return TRGN_MISSING_BUFFER;
  return answer(LibraryQuery::next_file, database, nullptr, nullptr, nullptr, file);
}

TRGN_EXPORT int32_t trgnGetFirstPath(const char* database, const char* from, const char* to,
                                     int32_t max_length, int32_t max_count, char* name,
                                     char* location) {
  if (name == nullptr || location == nullptr) return TRGN_MISSING_BUFFER;
  // The First, Next and NextPathStep exports all rebuild the same request from their arguments, so
  // the host is expected to repeat the same from, to and limits on every call of one walk.
  return graph_answer(LibraryGraphQuery::first_path, database,
                      path_request(from, to, max_length, max_count), name, location, nullptr);
}

TRGN_EXPORT int32_t trgnGetNextPath(const char* database, const char* from, const char* to,
                                    int32_t max_length, int32_t max_count, char* name,
                                    char* location) {
  if (name == nullptr || location == nullptr) return TRGN_MISSING_BUFFER;
  return graph_answer(LibraryGraphQuery::next_path, database,
                      path_request(from, to, max_length, max_count), name, location, nullptr);
}

TRGN_EXPORT int32_t trgnGetNextPathStep(const char* database, const char* from, const char* to,
                                        int32_t max_length, int32_t max_count, char* name,
                                        char* location) {
  if (name == nullptr || location == nullptr) return TRGN_MISSING_BUFFER;
  // Steps within the current path, as opposed to next_path, which moves on to the next path.
  return graph_answer(LibraryGraphQuery::next_path_step, database,
                      path_request(from, to, max_length, max_count), name, location, nullptr);
}

TRGN_EXPORT int32_t trgnGetFirstUnreached(const char* database, const char* start, char* name,
                                          char* location) {
  if (name == nullptr || location == nullptr) return TRGN_MISSING_BUFFER;
  return graph_answer(LibraryGraphQuery::first_unreached, database, unreached_request(start), name,
                      location, nullptr);
}

TRGN_EXPORT int32_t trgnGetNextUnreached(const char* database, const char* start, char* name,
                                         char* location) {
  if (name == nullptr || location == nullptr) return TRGN_MISSING_BUFFER;
  return graph_answer(LibraryGraphQuery::next_unreached, database, unreached_request(start), name,
                      location, nullptr);
}

TRGN_EXPORT int32_t trgnGetFirstCycle(const char* database, char* name, char* location) {
  if (name == nullptr || location == nullptr) return TRGN_MISSING_BUFFER;
  return graph_answer(LibraryGraphQuery::first_cycle, database, cycles_request(), name, location,
                      nullptr);
}

TRGN_EXPORT int32_t trgnGetNextCycle(const char* database, char* name, char* location) {
  if (name == nullptr || location == nullptr) return TRGN_MISSING_BUFFER;
  return graph_answer(LibraryGraphQuery::next_cycle, database, cycles_request(), name, location,
                      nullptr);
}

TRGN_EXPORT int32_t trgnGetNextCycleMember(const char* database, char* name, char* location) {
  if (name == nullptr || location == nullptr) return TRGN_MISSING_BUFFER;
  // Steps through the members of the current cycle.
  return graph_answer(LibraryGraphQuery::next_cycle_member, database, cycles_request(), name,
                      location, nullptr);
}

TRGN_EXPORT int32_t trgnGetFirstImpact(const char* database, const char* target, char* unit,
                                       char* location, char* reason) {
  // Impact answers fill a third buffer, reason, so all three must be present.
  if (unit == nullptr || location == nullptr || reason == nullptr) return TRGN_MISSING_BUFFER;
  return graph_answer(LibraryGraphQuery::first_impact, database, impact_request(target), unit,
                      location, reason);
}

TRGN_EXPORT int32_t trgnGetNextImpact(const char* database, const char* target, char* unit,
                                      char* location, char* reason) {
  if (unit == nullptr || location == nullptr || reason == nullptr) return TRGN_MISSING_BUFFER;
  return graph_answer(LibraryGraphQuery::next_impact, database, impact_request(target), unit,
                      location, reason);
}
