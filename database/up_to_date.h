// Whether a source file still is what the database recorded, and bringing one
// file table record up to date. Time values compare with a tolerance of one hour
// either way (a daylight-saving shift) and 5 seconds around each (coarse clocks).
#pragma once

#include <cstdint>
#include <string_view>

#include "database/dbf_table.h"
#include "database/message_sink.h"

namespace trg::dbf {

// True when directory + name differs from the stored file time value (FTIME,
// any 32-bit value as stored) and size. A file that cannot be examined counts as
// unchanged: a vanished file is not reported.
bool file_changed(std::string_view directory, std::string_view name, std::int64_t stored_time,
                  std::int64_t stored_size);

enum class TouchResult {
  touched,  // FTIME and SIZE of the record now hold the file's values
  skipped,  // the file cannot be examined or the record cannot be read; nothing written
  failed,   // the values could not be stored; file_table.last_failure() says why
};

// Stores the current file time value and size of directory + name in FTIME and
// SIZE of record `record` of the file table and reports "file %s not up-to-date,
// information touched!\n". The new values are returned through the optional
// destinations when the record was touched. Both fields are written in one
// update, so a size that does not fit leaves the record as it was.
TouchResult touch_file_record(DbfTable& file_table, std::uint32_t record,
                              std::string_view directory, std::string_view name,
                              DbfMessageSink& sink, std::uint32_t* new_time = nullptr,
                              std::uint64_t* new_size = nullptr);

}  // namespace trg::dbf
