/*
 * Stores each change a model reports as an Entry in call order, and later makes the stored changes
 * again on another model. An Entry holds the kind, a name, and in `other` the type text or the
 * caller's name. It also holds whichever of flags, line, unit size or position its kind needs.
 * Each replayed change runs inside a PositionScope, which points the target model's position
 * provider at a fixed position and restores the previous provider afterwards. Names are looked up
 * again in the target by exact bytes, so the log must be replayed in the order it was written.
 */
#include "analyzer/model/model_change_log.h"

#include <cassert>

#include "analyzer/model/current_position.h"
#include "analyzer/model/model.h"

namespace trg::model {
namespace {

// The position of each change while it is made again; the model's own provider
// afterwards.
class PositionScope {
 public:
  // `previous_` is declared after `position_`, so `position_` already exists when its address is
  // handed to set_position in this initializer.
  explicit PositionScope(Model& model) : model_(model), previous_(model.set_position(&position_)) {}
  // Runs on every exit from replay_one, including the early return of the item case, so the target
  // never keeps a pointer to this short-lived position.
  ~PositionScope() { model_.set_position(previous_); }
  PositionScope(const PositionScope&) = delete;
  PositionScope& operator=(const PositionScope&) = delete;

  // Sets the file, line and run-wide line that calls made inside this scope read as the current
  // position.
  void move_to(const ModelPosition& where) {
    // A pseudo file is the model's own: "no file" for any other model.
    SourceFile* file = where.file != nullptr && where.file->is_pseudo() ? nullptr : where.file;
    position_.set(file, where.line, where.global_line);
  }

 private:
  Model& model_;
  FixedPosition position_;
  const CurrentPosition* previous_;
};

// Turns a recorded name back into the target model's item. find_item compares exact bytes, so the
// name must match what the recording model was given.
Item* named(Model& model, const std::string& name) {
  Item* item = model.find_item(name);
  // Every item a change names was noted or called before, in this same order.
  assert(item != nullptr);
  return item;
}

}  // namespace

ModelChangeLog::Entry& ModelChangeLog::add(Kind kind, std::string_view name,
                                           std::string_view other) {
  // The returned reference is invalidated by the next add, because the vector may reallocate;
  // indices into the log stay stable, since entries are only appended or cleared.
  Entry& entry = entries_.emplace_back();
  entry.kind = kind;
  entry.name.assign(name);
  entry.other.assign(other);
  return entry;
}

void ModelChangeLog::item_noted(std::string_view name, std::string_view type, StatusFlags flags,
                                const ModelPosition& where) {
  // For item changes `other` holds the type text; for calls it holds the caller's name.
  Entry& entry = add(Kind::item, name, type);
  entry.flags = flags;
  entry.where = where;
}

void ModelChangeLog::call_added(std::string_view callee, std::string_view caller,
                                const ModelPosition& where) {
  add(Kind::call, callee, caller).where = where;
}

void ModelChangeLog::redefinition_noted(std::string_view name, std::string_view type,
                                        const ModelPosition& where) {
  add(Kind::redefinition, name, type).where = where;
}

void ModelChangeLog::body_marked(std::string_view name, StatusFlags flags) {
  add(Kind::body_mark, name).flags = flags;
}

void ModelChangeLog::common_block_made(std::string_view name) { add(Kind::common_block, name); }

void ModelChangeLog::body_line_set(std::string_view name, unsigned line) {
  add(Kind::body_line, name).line = line;
}

void ModelChangeLog::unit_size_stored(std::string_view name, const UnitSize& size) {
  add(Kind::unit_size, name).size = size;
}

void ModelChangeLog::program_set(std::string_view name) { add(Kind::program, name); }

// Every kind except item breaks out to the null return at the end.
Item* ModelChangeLog::replay_one(Model& into, std::size_t index) const {
  const Entry& entry = entries_[index];
  PositionScope position(into);
  switch (entry.kind) {
    case Kind::item:
      position.move_to(entry.where);
      // Returns at once; the scope's destructor then restores the provider, after note_item has
      // read the recorded position.
      return into.note_item(entry.name, entry.other, entry.flags);
    case Kind::call:
      position.move_to(entry.where);
      into.add_call(entry.name, named(into, entry.other));
      break;
    case Kind::redefinition:
      position.move_to(entry.where);
      into.note_redefinition(named(into, entry.name), entry.other);
      break;
    case Kind::body_mark:
      // Marks, COMMON blocks, body lines, unit sizes and the program carry no position, so the
      // scope is left unmoved for them.
      into.mark_body(named(into, entry.name), entry.flags);
      break;
    case Kind::common_block:
      into.make_common_block(named(into, entry.name));
      break;
    case Kind::body_line:
      into.set_body_line(named(into, entry.name), entry.line);
      break;
    case Kind::unit_size:
      into.store_unit_size(named(into, entry.name), entry.size);
      break;
    case Kind::program:
      into.set_program(named(into, entry.name));
      break;
  }
  return nullptr;
}

void ModelChangeLog::replay(Model& into, std::size_t first) const {
  // Starting at `first` skips changes already made: on a log of five entries, replay(m, 3) makes
  // entries 3 and 4.
  for (std::size_t i = first; i < entries_.size(); ++i) replay_one(into, i);
}

void ModelChangeLog::replay_declarations(Model& into) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& entry = entries_[i];
    // The check is exact equality, so an item noted with Declared plus any other bit, such as
    // Defined, is skipped here.
    if (entry.kind != Kind::item || entry.flags != kStatusDeclared) continue;
    replay_one(into, i);
    // Only the entry directly after counts, and only for the same name. `++i` consumes it: for
    // [item X declared, body_mark X, call …] entries 0 and 1 are replayed, and the loop then
    // resumes at 2.
    if (i + 1 < entries_.size() && entries_[i + 1].kind == Kind::body_mark &&
        entries_[i + 1].name == entry.name) {
      replay_one(into, ++i);
    }
  }
}

}  // namespace trg::model
