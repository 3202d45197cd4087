// The record of one source file scanned aside, on a worker thread, into a model
// of its own: every text it printed and every change it made to its model, in
// order, with their positions, and the file's counters. Replayed into the run's
// model when the file's turn comes, it leaves the run exactly as a scan of the
// file in its turn would have left it, provided the file does not depend on the
// files before it; fits() tells whether it does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/model/model_recorder.h"
#include "analyzer/model/source_file.h"
#include "analyzer/run/messages.h"

namespace trg::model {
class Model;
}

namespace trg {

class ScanJournal final : public model::ModelRecorder, public MessageRecorder {
 public:
  // The run-wide line counter a worker starts each file at. Counters at or above
  // it were counted from the file's start; below it, from a rewind of the file
  // (the FUNCTION pre-pass starts the counter again at 1, wherever it is read).
  static constexpr std::uint32_t kWorkerLineBase = 0x80000000u;

  // Empties the record for the next file.
  void clear();
  // After the scan, while the worker's model still holds it: takes the worker's
  // line counter and the counters of the file's record (the first one created).
  void finish(std::uint32_t global_line);

  // The scan left the run with a problem to report in its exit status (the file
  // could not be read): the run's thread then processes the file itself, so that
  // the problem lands in the run's own control state.
  void note_request_failed() { request_failed_ = true; }

  // Whether replaying into `model` does what scanning the file there would do:
  // no file the scan met is known to the run already (its record would hold its
  // own spelling and counters), no unit header the scan saw as new names a unit
  // the run has defined already (the scan would have skipped that unit), no
  // PROGRAM is the run's first when the run has one already, and the scan did
  // not fail a request.
  bool fits(const model::Model& model) const;

  // Prints the texts and makes the changes in order; returns the run-wide line
  // counter after the file, given the counter before it.
  std::uint32_t replay(model::Model& model, Messages& messages, std::uint32_t global_line) const;

  // model::ModelRecorder
  void file_added(model::SourceFile* file, std::string_view path) override;
  void unit_header_checked(std::string_view name, bool defined) override;
  void item_noted(std::string_view name, std::string_view type, model::StatusFlags flags,
                  const model::ModelPosition& where) override;
  void call_added(std::string_view callee, std::string_view caller,
                  const model::ModelPosition& where) override;
  void redefinition_noted(std::string_view name, std::string_view type,
                          const model::ModelPosition& where) override;
  void body_marked(std::string_view name, model::StatusFlags flags) override;
  void common_block_made(std::string_view name) override;
  void body_line_set(std::string_view name, unsigned line) override;
  void unit_size_stored(std::string_view name, const model::UnitSize& size) override;
  void program_set(std::string_view name) override;

  // MessageRecorder
  void record(MessageChannel channel, std::string_view text) override;

 private:
  enum class Kind : std::uint8_t {
    text,
    file,
    unit_header,
    item,
    call,
    redefinition,
    body_mark,
    common_block,
    body_line,
    unit_size,
    program,
  };
  // The files of the scan by number, in order of creation; the pseudo file and
  // "no file" have numbers of their own.
  static constexpr int kPseudoFile = -1;
  static constexpr int kNoFile = -2;
  struct Position {
    int file = kNoFile;
    unsigned line = 0;
    std::uint32_t global_line = 0;
  };
  struct Entry {
    Kind kind;
    MessageChannel channel = MessageChannel::screen;  // text
    bool defined = false;                              // unit_header
    model::StatusFlags flags = 0;                      // item, body_mark
    unsigned line = 0;                                 // body_line
    Position where;                                    // item, call, redefinition
    model::UnitSize size;                              // unit_size
    std::string name;   // the text, path, item or callee
    std::string other;  // the type or caller
  };

  Position position_of(const model::ModelPosition& where) const;
  Entry& add(Kind kind, std::string_view name, std::string_view other = {});

  std::vector<Entry> entries_;
  std::vector<const model::SourceFile*> files_;  // the worker's records, valid during the scan
  std::uint32_t final_global_line_ = kWorkerLineBase;
  std::optional<model::SourceFile> counts_;  // the file's record as the scan left it
  bool request_failed_ = false;
};

}  // namespace trg
