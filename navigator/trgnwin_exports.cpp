// The exported C functions of libtrgnwin. This is the library's boundary: no
// exception leaves it, buffers are checked and emptied here, and the stepping
// state lives here for the life of the process.
#include <cstring>
#include <new>
#include <string>

#include "navigator/library_queries.h"
#include "platform/dialogs.h"
#include "trgnwin.h"

#define TRGN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using trg::nav::LibraryAnswer;
using trg::nav::LibraryQuery;

trg::nav::SteppingState& stepping_state() {
  static trg::nav::SteppingState state;
  return state;
}

void copy_out(const std::string& text, char* buffer) {
  if (buffer == nullptr) return;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
}

// Runs one query and copies its answer into whichever buffers the export has.
int32_t answer(LibraryQuery query, const char* database, const char* item, char* name,
               char* location, char* file) {
  for (char* buffer : {name, location, file}) {
    if (buffer != nullptr) buffer[0] = '\0';
  }
  try {
    LibraryAnswer result;
    const int status =
        trg::nav::run_library_query(query, database != nullptr ? database : "",
                                    item != nullptr ? item : "", stepping_state(), result);
    copy_out(result.name, name);
    copy_out(result.location, location);
    copy_out(result.file, file);
    return status;
  } catch (const std::bad_alloc&) {
    trg::platform::ConsoleDialogs().show_error("Out of memory!", "Fatal Error");
  } catch (...) {
    // Nothing may unwind into the host; the query is abandoned.
  }
  return TRGN_NOT_FOUND;
}

}  // namespace

TRGN_EXPORT int32_t trgnGetLocation(const char* database, const char* name, char* location) {
  if (location == nullptr) return TRGN_MISSING_BUFFER;
  return answer(LibraryQuery::location, database, name, nullptr, location, nullptr);
}

TRGN_EXPORT int32_t trgnGetFirstName(const char* database, char* name) {
  if (name == nullptr) return TRGN_MISSING_BUFFER;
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
  return answer(LibraryQuery::first_file, database, nullptr, nullptr, nullptr, file);
}

TRGN_EXPORT int32_t trgnGetNextFile(const char* database, char* file) {
  if (file == nullptr) return TRGN_MISSING_BUFFER;
  return answer(LibraryQuery::next_file, database, nullptr, nullptr, nullptr, file);
}
