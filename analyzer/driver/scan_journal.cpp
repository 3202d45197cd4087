/*
 * Records a file's scan on a worker and plays it back into the run's model. During the scan, each
 * recorder callback appends an Entry and turns positions into indexes into files_, so the entries
 * outlive the worker's model. finish() then copies the first file's counters. On the run's thread,
 * fits() checks the entries against the run's model, and replay() re-creates the files and
 * re-applies each change at its recorded position with the model quiet, moving the worker's line
 * counters onto the run's counter.
 */
#include "analyzer/driver/scan_journal.h"

#include <cassert>

#include "analyzer/model/current_position.h"
#include "analyzer/model/model.h"

namespace trg {
namespace {

// The changes are made again at the positions they were first made at, and their
// warnings were printed then: the model is quiet meanwhile.
class ReplayScope {
 public:
  // The constructor installs the replay position and keeps the previous one; the destructor turns
  // quiet off and restores that position, so the model resumes even when a model call throws
  // during replay.
  ReplayScope(model::Model& model, const model::CurrentPosition& position)
      : model_(model), previous_(model.set_position(&position)) {
    model_.set_quiet(true);
  }
  ~ReplayScope() {
    model_.set_quiet(false);
    model_.set_position(previous_);
  }
  ReplayScope(const ReplayScope&) = delete;
  ReplayScope& operator=(const ReplayScope&) = delete;

 private:
  model::Model& model_;
  const model::CurrentPosition* previous_;
};

}  // namespace

void ScanJournal::clear() {
  entries_.clear();
  files_.clear();
  // Resetting to kWorkerLineBase rather than 0 means an unfinished journal maps to the run's own
  // counter: run_line(kWorkerLineBase) is exactly global_line, so replay leaves the counter where
  // it was.
  final_global_line_ = kWorkerLineBase;
  counts_.reset();
  request_failed_ = false;
}

void ScanJournal::finish(std::uint32_t global_line) {
  final_global_line_ = global_line;
  // A scan that created no file leaves counts_ empty, and replay then copies no counters.
  if (files_.empty()) return;
  const model::SourceFile& top = *files_.front();
  // Copied now because files_ points into the worker's model and is valid only during the scan.
  counts_.emplace(top.directory, top.name);
  model::copy_scan_counts(top, *counts_);
}

ScanJournal::Position ScanJournal::position_of(const model::ModelPosition& where) const {
  Position position;
  position.line = where.line;
  position.global_line = where.global_line;
  // With no file, the position keeps kNoFile, which replay turns into a null file.
  if (where.file == nullptr) return position;
  // Any file the scan did not create itself is stored as the pseudo file.
  position.file = kPseudoFile;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (files_[i] == where.file) {
      position.file = static_cast<int>(i);
      break;
    }
  }
  return position;
}

ScanJournal::Entry& ScanJournal::add(Kind kind, std::string_view name, std::string_view other) {
  // The returned reference is used at once by each caller; a later emplace_back may move the
  // entries.
  Entry& entry = entries_.emplace_back();
  entry.kind = kind;
  entry.name.assign(name);
  entry.other.assign(other);
  return entry;
}

void ScanJournal::record(MessageChannel channel, std::string_view text) {
  // Texts share the entry list with model changes, so replay prints each one between the same
  // changes as the scan did.
  add(Kind::text, text).channel = channel;
}

void ScanJournal::file_added(model::SourceFile* file, std::string_view path) {
  // Indexes in files_ follow the order of the file entries, and replay fills its own vector in
  // that same order, so the indexes match.
  files_.push_back(file);
  add(Kind::file, path);
}

void ScanJournal::unit_header_checked(std::string_view name, bool defined) {
  add(Kind::unit_header, name).defined = defined;
}

void ScanJournal::item_noted(std::string_view name, std::string_view type,
                             model::StatusFlags flags, const model::ModelPosition& where) {
  Entry& entry = add(Kind::item, name, type);
  entry.flags = flags;
  entry.where = position_of(where);
}

void ScanJournal::call_added(std::string_view callee, std::string_view caller,
                             const model::ModelPosition& where) {
  add(Kind::call, callee, caller).where = position_of(where);
}

void ScanJournal::redefinition_noted(std::string_view name, std::string_view type,
                                     const model::ModelPosition& where) {
  add(Kind::redefinition, name, type).where = position_of(where);
}

void ScanJournal::body_marked(std::string_view name, model::StatusFlags flags) {
  add(Kind::body_mark, name).flags = flags;
}

void ScanJournal::common_block_made(std::string_view name) { add(Kind::common_block, name); }

void ScanJournal::body_line_set(std::string_view name, unsigned line) {
  add(Kind::body_line, name).line = line;
}

void ScanJournal::unit_size_stored(std::string_view name, const model::UnitSize& size) {
  add(Kind::unit_size, name).size = size;
}

void ScanJournal::program_set(std::string_view name) { add(Kind::program, name); }

bool ScanJournal::fits(const model::Model& model) const {
  // A failed request never fits, whatever the entries say.
  if (request_failed_) return false;
  for (const Entry& entry : entries_) {
    switch (entry.kind) {
      case Kind::file:
        // For example, a file named by marker lines in two scanned files fails for the second one,
        // because the run already holds it.
        if (model.find_file(entry.name) != nullptr) return false;
        break;
      case Kind::unit_header:
        // Headers the scan already found defined need no check.
        if (!entry.defined) {
          const model::Item* item = model.find_item(entry.name);
          if (item != nullptr && (item->body->status & model::kStatusDefined)) return false;
        }
        break;
      case Kind::program:
        if (!model.program_name().empty()) return false;
        break;
      default:
        break;
    }
  }
  return true;
}

std::uint32_t ScanJournal::replay(model::Model& model, Messages& messages,
                                  std::uint32_t global_line) const {
  // Counters from the file's start move to where the run's counter stands.
  auto run_line = [global_line](std::uint32_t counted) {
    // With global_line 500, a counter of kWorkerLineBase + 12 becomes 512; a counter from a
    // rewind, say 3, is below the base and stays 3.
    return counted >= kWorkerLineBase ? counted - kWorkerLineBase + global_line : counted;
  };
  std::vector<model::SourceFile*> files;
  files.reserve(files_.size());
  model::FixedPosition position;
  // One position is reused for every entry; body marks, common blocks, body lines, unit sizes and
  // programs do not move it, so they keep the last position set.
  ReplayScope scope(model, position);
  auto move_to = [&](const Position& where) {
    model::SourceFile* file = nullptr;
    if (where.file == kPseudoFile) {
      file = model.pseudo_file();
    } else if (where.file >= 0) {
      file = files[static_cast<std::size_t>(where.file)];
    }
    position.set(file, where.line, run_line(where.global_line));
  };
  auto item = [&model](const std::string& name) {
    model::Item* found = model.find_item(name);
    // Every item a change names was noted or called before, in this same order.
    assert(found != nullptr);
    return found;
  };

  for (const Entry& entry : entries_) {
    switch (entry.kind) {
      case Kind::text:
        messages.emit(entry.channel, entry.name);
        break;
      case Kind::file:
        files.push_back(model.find_or_add_file(entry.name));
        break;
      // Unit headers only serve fits(); replaying them changes nothing.
      case Kind::unit_header:
        break;
      case Kind::item:
        move_to(entry.where);
        model.note_item(entry.name, entry.other, entry.flags);
        break;
      case Kind::call:
        move_to(entry.where);
        model.add_call(entry.name, item(entry.other));
        break;
      case Kind::redefinition:
        move_to(entry.where);
        model.note_redefinition(item(entry.name), entry.other);
        break;
      case Kind::body_mark:
        model.mark_body(item(entry.name), entry.flags);
        break;
      case Kind::common_block:
        model.make_common_block(item(entry.name));
        break;
      case Kind::body_line:
        model.set_body_line(item(entry.name), entry.line);
        break;
      case Kind::unit_size:
        model.store_unit_size(item(entry.name), entry.size);
        break;
      case Kind::program:
        model.set_program(item(entry.name));
        break;
    }
  }
  // The counters go to the first file created, the record finish() copied them from.
  if (counts_ && !files.empty()) model::copy_scan_counts(*counts_, *files.front());
  // With the run at 500 and the worker ending at kWorkerLineBase + 40, this returns 540.
  return run_line(final_global_line_);
}

}  // namespace trg
