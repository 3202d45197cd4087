// What a model tells a recorder about every change the file pass makes to it, in
// the order made and with the position each change was made at. A file scanned
// on a worker thread goes into a model of its own; the recorder keeps these
// changes so that the run's model can be given the same ones, in file order.
#pragma once

#include <string_view>

#include "analyzer/model/status_flags.h"

namespace trg::model {

struct SourceFile;

// Where a change was made: the file (null: no file open), its line, and the
// run-wide line counter.
struct ModelPosition {
  SourceFile* file = nullptr;
  unsigned line = 0;
  unsigned global_line = 0;
};

// The size counters of one program unit, stored at its END.
struct UnitSize {
  unsigned line_count = 0;
  unsigned long byte_count = 0;
  unsigned long comment_byte_count = 0;
  unsigned control_count = 0;
};

class ModelRecorder {
 public:
  virtual ~ModelRecorder() = default;

  // A file record was created for `path` (a source file or a file named by a marker).
  virtual void file_added(SourceFile* file, std::string_view path) = 0;
  // A unit header asked whether `name` is defined already, and got `defined`.
  virtual void unit_header_checked(std::string_view name, bool defined) = 0;
  virtual void item_noted(std::string_view name, std::string_view type, StatusFlags flags,
                          const ModelPosition& where) = 0;
  virtual void call_added(std::string_view callee, std::string_view caller,
                          const ModelPosition& where) = 0;
  virtual void redefinition_noted(std::string_view name, std::string_view type,
                                  const ModelPosition& where) = 0;
  virtual void body_marked(std::string_view name, StatusFlags flags) = 0;
  virtual void common_block_made(std::string_view name) = 0;
  virtual void body_line_set(std::string_view name, unsigned line) = 0;
  virtual void unit_size_stored(std::string_view name, const UnitSize& size) = 0;
  // `name` became the run's first PROGRAM unit.
  virtual void program_set(std::string_view name) = 0;
};

}  // namespace trg::model
