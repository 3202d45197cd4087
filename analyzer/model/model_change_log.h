// The changes one model was given, kept in order with their positions so that
// another model can be given the same ones later, or only its declarations. The
// recognizer reads a main program without PROGRAM statement into a model aside:
// whether it is one is known only at its END. Positions point to file records of
// the model the changes are replayed into; the aside model's own pseudo file
// stands for "no file".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/model/model_recorder.h"

namespace trg::model {

class Model;
struct Item;

class ModelChangeLog final : public ModelRecorder {
 public:
  void clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }

  // Makes the change `index` in `into`; the first change of a unit's log names the
  // unit (note_item), whose item is returned. Null for other changes.
  Item* replay_one(Model& into, std::size_t index) const;
  // Makes the changes from `first` on, in order.
  void replay(Model& into, std::size_t first) const;
  // Makes only the EXTERNAL and INTRINSIC declarations among the changes: names
  // noted as declared, and the intrinsic mark each such name got right after.
  void replay_declarations(Model& into) const;

  // ModelRecorder
  void file_added(SourceFile*, std::string_view) override {}
  void unit_header_checked(std::string_view, bool) override {}
  void item_noted(std::string_view name, std::string_view type, StatusFlags flags,
                  const ModelPosition& where) override;
  void call_added(std::string_view callee, std::string_view caller,
                  const ModelPosition& where) override;
  void redefinition_noted(std::string_view name, std::string_view type,
                          const ModelPosition& where) override;
  void body_marked(std::string_view name, StatusFlags flags) override;
  void common_block_made(std::string_view name) override;
  void body_line_set(std::string_view name, unsigned line) override;
  void unit_size_stored(std::string_view name, const UnitSize& size) override;
  void program_set(std::string_view name) override;

 private:
  enum class Kind {
    item,
    call,
    redefinition,
    body_mark,
    common_block,
    body_line,
    unit_size,
    program
  };
  struct Entry {
    Kind kind;
    std::string name;   // the item or callee
    std::string other;  // the type or caller
    StatusFlags flags = 0;
    unsigned line = 0;
    ModelPosition where;
    UnitSize size;
  };
  Entry& add(Kind kind, std::string_view name, std::string_view other = {});

  std::vector<Entry> entries_;
};

}  // namespace trg::model
