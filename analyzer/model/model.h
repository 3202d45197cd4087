// The program model of one analyzer run: items and their bodies, the call relation
// in both directions, the type texts, the file table with its include trees, and
// the counters the reports print. One Model per run; destroying it frees it all, so
// a new Model is a clean start. Records live in deques: pointers to them stay valid
// for the Model's lifetime, and nothing is removed before then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analyzer/model/current_position.h"
#include "analyzer/model/item.h"
#include "analyzer/model/item_index.h"
#include "analyzer/model/item_table.h"
#include "analyzer/model/model_recorder.h"
#include "analyzer/model/name_list.h"
#include "analyzer/model/source_file.h"
#include "analyzer/model/status_flags.h"
#include "analyzer/model/type_name_pool.h"

namespace trg {
class Messages;
class Pump;
}  // namespace trg

namespace trg::model {

class Model {
 public:
  // Warnings go through `messages` (level kLevelMain, i.e. bit 1 of the warning
  // mask). `position`, when given, must outlive its use; `pump`, when given, runs
  // during the long walks of the report stage.
  explicit Model(Messages& messages, const CurrentPosition* position = nullptr,
                 Pump* pump = nullptr);
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // Replaces the position provider (null: no file open); returns the previous one.
  const CurrentPosition* set_position(const CurrentPosition* position);
  void set_pump(Pump* pump) { pump_ = pump; }
  // Every change of the file pass is told to `recorder` (null: to nobody).
  void set_recorder(ModelRecorder* recorder) { recorder_ = recorder; }
  // While quiet, changes print no warnings: they were printed where the changes
  // were first made, and are being made again here.
  void set_quiet(bool quiet) { quiet_ = quiet; }
  // Back to the state of a new Model (the empty type text interned), keeping the
  // position provider, pump and recorder. For a model that takes one file at a time.
  void reset();

  // ---- Items ----

  // Exact bytes. Null when absent.
  Item* find_item(std::string_view name) const;
  // The item `name` when its body is defined (a unit header naming it is a
  // redefinition), else null.
  Item* defined_unit(std::string_view name);
  // Defines, declares or references `name` (empty: the pseudo name). A new item
  // gets a new body located at the current position; an existing one gets its
  // type replaced (also by an empty type) and, with D, its location moved here.
  Item* note_item(std::string_view name, std::string_view type, StatusFlags flags);
  // Enters the empty name at the start of a run: the item "<possible error?>".
  Item* enter_pseudo_item() { return note_item("", "", 0); }
  // Appends a call of `callee_name` (empty: the pseudo name) to the body of
  // `caller` at the current line, creating the callee as a mere reference when new.
  // The entry stays valid until the next call is added to the same body.
  CallEntry& add_call(std::string_view callee_name, Item* caller);
  // The same for a call whose name stands on `line` of the current file, which
  // may lie below the current statement's first line (a continuation line); 0
  // means the current line. A callee created here is located there too.
  CallEntry& add_call(std::string_view callee_name, Item* caller, unsigned line);
  // The same with the callee given directly (the database reader).
  CallEntry& add_call(Item* callee, Item* caller);
  // Lists `caller` among the callers of the callee's body unless it is there.
  void add_caller(Item* callee, Item* caller);
  // A unit header names `item`, whose body is already defined: records the further
  // definition site and warns, once per site.
  void note_redefinition(Item* item, std::string_view type);
  // Status bits of the item's body (intrinsic, for one).
  void mark_body(Item* item, StatusFlags flags);
  // The item names a COMMON block: its body gets the type COMMON and the status.
  void make_common_block(Item* item);
  // The line the item's body is located at (blank COMMON: the statement's line).
  void set_body_line(Item* item, unsigned line);
  // The size counters of a unit, at its END.
  void store_unit_size(Item* item, const UnitSize& size);
  // The first PROGRAM unit of the run ("" until one is defined); set_program
  // makes `item` that unit.
  const std::string& program_name() const { return program_name_; }
  void set_program(Item* item);

  // One -D pair, as given: trimmed, split at the first '=', both sides trimmed and
  // checked (non-empty; letters, digits, '_' and blanks only). Returns false, with
  // no message, when the pair is ignored. The caller keeps the text on its -D list.
  bool add_equivalence_text(std::string_view text);
  // Links `alias` to the body of `target` (created as needed), merging the alias's
  // old body when neither body is defined and at most the target has calls;
  // otherwise warns that the alias is already declared, and links nothing.
  void add_equivalence(std::string_view alias, std::string_view target);
  // Every name on `names` (trimmed) becomes a library item located in the pseudo
  // file unless already defined; the list is emptied.
  void apply_library_names(NameList& names);
  // Re-points every item of `from` to `into`, moves the callers (and, should there
  // be any, the calls) across and retires `from`. Used by -D and by the merge of
  // assembler names that differ in case.
  void merge_body(FunctionBody* from, FunctionBody* into);

  // For the database reader: a new item `name` (which must not exist) on a new,
  // zeroed body, or sharing `body` when it is given.
  Item* add_item(std::string_view name, FunctionBody* body = nullptr);
  // Sets an item's definition count, keeping the multiply-defined counter in step.
  void set_definition_count(Item* item, std::uint32_t count);

  // Items in creation order.
  const std::deque<Item>& items() const { return items_; }
  std::deque<Item>& items() { return items_; }
  std::size_t item_count() const { return items_.size(); }
  // Without the pseudo item: the count reports show and decide by.
  std::size_t shown_item_count() const;
  Item* pseudo_item() const { return find_item(kPseudoItemName); }

  // ---- Type texts ----

  const TypeName* intern_type(std::string_view text) { return types_.intern(text); }
  TypeNamePool& types() { return types_; }
  const TypeNamePool& types() const { return types_; }

  // ---- Files ----

  // The record for `path`, split at its last '/'; identity by directory and name
  // ignoring case. A new record goes to the end of the list with its include-tree
  // root. The empty path means the pseudo file.
  SourceFile* find_or_add_file(std::string_view path);
  // The record for `path` (identity as above), or null.
  SourceFile* find_file(std::string_view path) const;
  // The first record created with that file name (ignoring case), or null.
  SourceFile* find_file_by_name(std::string_view name) const;
  // The holder of names entered while no source file is open (created on first use).
  SourceFile* pseudo_file();
  // Appends a node for `file` at the end of `parent`'s children, numbered next in
  // the tree of `parent`'s top-level file.
  IncludeNode* add_include_node(IncludeNode* parent, SourceFile* file);
  // The file list in its current order.
  const std::vector<SourceFile*>& files() const { return files_; }
  // Reorders the file list (stable: equal records keep their order).
  void sort_files(const std::function<bool(const SourceFile&, const SourceFile&)>& less);

  // ---- Report stage ----

  // Sets `visited` to 0 in every body.
  void clear_visited();
  // Collects every item (ORing its body's status into it), sorts by name, counts
  // calls, settles unset types, computes call depths and the topmost item.
  ItemIndex& build_item_index();
  ItemIndex& item_index() { return index_; }
  // Include relations and depths of the file table (after it is finished).
  void complete_include_relations();
  void compute_include_depths();

  // ---- Counters ----

  unsigned multiply_defined_count() const { return multiply_defined_count_; }
  unsigned defined_or_called_count() const { return call_counts_.defined_or_called; }
  unsigned long caller_relation_count() const { return call_counts_.caller_relations; }
  unsigned max_call_depth() const { return topmost_.max_call_depth; }
  Item* topmost_item() const { return topmost_.item; }
  unsigned max_include_depth() const { return max_include_depth_; }

 private:
  using Location = ModelPosition;

  Location here();
  Item* create_item(std::string_view name, std::string_view type, StatusFlags flags,
                    const Location& where);
  CallEntry& add_call_at(std::string_view callee_name, Item* caller, const Location& where);
  Item* new_item(std::string_view name, FunctionBody* body);
  static StatusFlags callee_flags(const Item* caller);
  CallEntry& append_call(Item* callee, Item* caller, unsigned line);
  SourceFile* add_file_record(std::string_view directory, std::string_view name);
  FunctionBody* new_body();
  void set_location(FunctionBody* body, const Location& where);
  void move_to_pseudo_file(FunctionBody* body);

  Messages& messages_;
  const CurrentPosition* position_;
  Pump* pump_;
  bool line_forced_to_zero_ = false;
  ModelRecorder* recorder_ = nullptr;
  bool quiet_ = false;
  std::string program_name_;

  TypeNamePool types_;
  std::deque<Item> items_;
  ItemTable item_table_;
  std::deque<FunctionBody> bodies_;

  std::deque<SourceFile> file_records_;
  std::vector<SourceFile*> files_;
  std::unordered_map<std::string, SourceFile*> file_by_path_;  // upper-cased path
  std::unordered_map<std::string, SourceFile*> file_by_name_;  // upper-cased name
  std::deque<IncludeNode> include_nodes_;
  SourceFile* pseudo_file_ = nullptr;

  ItemIndex index_;
  unsigned multiply_defined_count_ = 0;
  CallCounts call_counts_;
  Topmost topmost_;
  unsigned max_include_depth_ = 0;
};

}  // namespace trg::model
