/*
 * Holds the program model of a run: items and the bodies they share, call and caller lists,
 * interned type texts, source files with their include trees, and the per-run counts. Mutators
 * such as note_item and add_call record each change at the position object's current file and
 * line, or at the pseudo file when there is none, and report it to the recorder when one is set.
 * The report stage then calls build_item_index, which settles types and statuses and runs sorting,
 * call counting, depth and topmost in that order. reset returns the model to its constructed
 * state.
 */
#include "analyzer/model/model.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "analyzer/model/include_relations.h"
#include "analyzer/run/messages.h"
#include "analyzer/run/pump.h"
#include "platform/ignore_case.h"

namespace trg::model {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\f\v";

// Strips the kBlanks characters at both ends; text made only of blanks gives an empty view.
std::string_view trim(std::string_view text) {
  std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// The characters a -D name may consist of (blanks included).
bool valid_equivalence_name(std::string_view name) {
  // Accepts only letters, digits, underscore and blank, so inner blanks pass; add_equivalence_text
  // trims each side before checking.
  if (name.empty()) return false;
  return std::all_of(name.begin(), name.end(), [](char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == '_' || ch == ' ';
  });
}

int text_length(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

Model::Model(Messages& messages, const CurrentPosition* position, Pump* pump)
    : messages_(messages), position_(position), pump_(pump) {
  // Every run starts with the empty type text in the pool, before any other.
  types_.intern("");
}

// types_ is cleared and then given the empty text again, so the pool starts as the constructor
// leaves it.
void Model::reset() {
  line_forced_to_zero_ = false;
  quiet_ = false;
  program_name_.clear();
  index_ = ItemIndex();
  item_table_.clear();
  items_.clear();
  bodies_.clear();
  types_.clear();
  types_.intern("");
  file_by_path_.clear();
  file_by_name_.clear();
  files_.clear();
  include_nodes_.clear();
  file_records_.clear();
  pseudo_file_ = nullptr;
  multiply_defined_count_ = 0;
  call_counts_ = CallCounts();
  topmost_ = Topmost();
  max_include_depth_ = 0;
}

const CurrentPosition* Model::set_position(const CurrentPosition* position) {
  return std::exchange(position_, position);
}

Model::Location Model::here() {
  SourceFile* file = position_ != nullptr ? position_->file() : nullptr;
  if (file == nullptr) return Location{pseudo_file(), 0, 0};
  return Location{file, line_forced_to_zero_ ? 0u : position_->line(), position_->global_line()};
}

void Model::set_location(FunctionBody* body, const Location& where) {
  body->file = where.file;
  body->line = where.line;
  body->global_line = where.global_line;
}

void Model::move_to_pseudo_file(FunctionBody* body) {
  set_location(body, Location{pseudo_file(), 0, 0});
}

// ---- Items ----

Item* Model::find_item(std::string_view name) const { return item_table_.find(name); }

Item* Model::defined_unit(std::string_view name) {
  Item* item = find_item(name);
  // A name that exists but is not defined counts as absent; the recorder sees the outcome either
  // way.
  if (item != nullptr && !(item->body->status & kStatusDefined)) item = nullptr;
  if (recorder_ != nullptr) recorder_->unit_header_checked(name, item != nullptr);
  return item;
}

FunctionBody* Model::new_body() { return &bodies_.emplace_back(); }

Item* Model::new_item(std::string_view name, FunctionBody* body) {
  // The serial is the item's creation number, the last tie-breaker of every index order. The new
  // item goes to the front of the body's list of names.
  assert(find_item(name) == nullptr);
  Item& item = items_.emplace_back(name, static_cast<std::uint32_t>(items_.size()));
  item_table_.insert(&item);
  item.body = body;
  item.next_name = body->first_name;
  body->first_name = &item;
  ++body->name_count;
  return &item;
}

Item* Model::create_item(std::string_view name, std::string_view type, StatusFlags flags,
                         const Location& where) {
  FunctionBody* body = new_body();
  // A name with no type that is first met as a call from assembler code gets the assembler
  // procedure type. The flag stays on the item's status but is stripped from the body's.
  bool assembler = type.empty() && (flags & kStatusCalledFromAssembler);
  body->type = intern_type(assembler ? kAssemblerProcedureType : type);
  body->status = flags & ~kStatusCalledFromAssembler;
  // For a mere reference this records where the name was first seen.
  set_location(body, where);
  Item* item = new_item(name, body);
  item->status = flags;
  return item;
}

Item* Model::note_item(std::string_view name, std::string_view type, StatusFlags flags) {
  // An empty name becomes the pseudo item's name, so every unnamed mention shares one item.
  if (name.empty()) name = kPseudoItemName;
  if (recorder_ != nullptr) recorder_->item_noted(name, type, flags, here());
  Item* item = find_item(name);
  if (item == nullptr) return create_item(name, type, flags, here());
  FunctionBody* body = item->body;
  // Every mention replaces the type, so a later EXTERNAL empties it.
  body->type = intern_type(type);
  // Only a definition moves the body; a later reference keeps the place first recorded.
  if (flags & kStatusDefined) set_location(body, here());
  body->status |= flags;
  item->status |= flags;
  return item;
}

StatusFlags Model::callee_flags(const Item* caller) {
  // A callee of assembler code, or of code that is itself called from assembler, is also marked as
  // called from assembler.
  bool from_assembler = caller->body->status & (kStatusAssembler | kStatusCalledFromAssembler);
  return kStatusCalled | (from_assembler ? kStatusCalledFromAssembler : 0);
}

CallEntry& Model::append_call(Item* callee, Item* caller, unsigned line) {
  FunctionBody* body = caller->body;
  body->calls.push_back(CallEntry{callee, line});
  add_caller(callee, caller);
  return body->calls.back();
}

CallEntry& Model::add_call(std::string_view callee_name, Item* caller) {
  return add_call_at(callee_name, caller, here());
}

CallEntry& Model::add_call(std::string_view callee_name, Item* caller, unsigned line) {
  Location where = here();
  if (line != 0 && where.line != 0) {
    // The run-wide counter moves with the line (both count the same line ends).
    where.global_line += line - where.line;
    where.line = line;
  }
  return add_call_at(callee_name, caller, where);
}

CallEntry& Model::add_call_at(std::string_view callee_name, Item* caller, const Location& where) {
  // A callee met here for the first time gets an empty type and only the call flags, at the call's
  // location.
  if (callee_name.empty()) callee_name = kPseudoItemName;
  if (recorder_ != nullptr) recorder_->call_added(callee_name, caller->name, where);
  StatusFlags flags = callee_flags(caller);
  Item* callee = find_item(callee_name);
  if (callee == nullptr) {
    callee = create_item(callee_name, "", flags, where);
  } else {
    callee->body->status |= flags;
  }
  return append_call(callee, caller, where.line);
}

CallEntry& Model::add_call(Item* callee, Item* caller) {
  // This overload skips the name lookup and the recorder; the line comes from here().
  callee->body->status |= callee_flags(caller);
  return append_call(callee, caller, here().line);
}

void Model::add_caller(Item* callee, Item* caller) { callee->body->callers.add(caller); }

void Model::note_redefinition(Item* item, std::string_view type) {
  FunctionBody* body = item->body;
  Location where = here();
  if (recorder_ != nullptr) recorder_->redefinition_noted(item->name, type, where);
  // Repeating the body's own site, or a site already listed, adds nothing and warns nothing.
  if (body->file == where.file && body->line == where.line) return;  // the same header again
  for (const MultipleDefinition& site : item->multiple_definitions) {
    if (site.file == where.file && site.line == where.line) return;
  }
  const TypeName* site_type = intern_type(type.empty() ? body->type_text() : type);
  item->multiple_definitions.push_back(MultipleDefinition{site_type, where.file, where.line});

  std::string_view directory =
      body->file != nullptr ? std::string_view(body->file->directory) : std::string_view();
  std::string_view file_name =
      body->file != nullptr ? std::string_view(body->file->name) : std::string_view();
  if (!quiet_) {
    messages_.warning(kLevelMain,
                      "function '%s' redefinition, first definition in <%.*s%.*s, %u>",
                      item->name.c_str(), text_length(directory), directory.data(),
                      text_length(file_name), file_name.data(), body->line);
  }
  if (!(item->status & kStatusMultiplyDefined)) {
    ++multiply_defined_count_;
    item->status |= kStatusMultiplyDefined;
  }
  // The first redefinition sets 2, for the original plus this one, and each later one adds 1;
  // multiply_defined_count_ grows only once per item.
  item->definition_count = item->definition_count == 0 ? 2 : item->definition_count + 1;
  ++where.file->redefinition_count;
}

void Model::mark_body(Item* item, StatusFlags flags) {
  if (recorder_ != nullptr) recorder_->body_marked(item->name, flags);
  item->body->status |= flags;
}

void Model::make_common_block(Item* item) {
  if (recorder_ != nullptr) recorder_->common_block_made(item->name);
  FunctionBody* body = item->body;
  body->type = intern_type("COMMON");
  body->status |= kStatusCommon;
}

void Model::set_body_line(Item* item, unsigned line) {
  if (recorder_ != nullptr) recorder_->body_line_set(item->name, line);
  item->body->line = line;
}

void Model::store_unit_size(Item* item, const UnitSize& size) {
  if (recorder_ != nullptr) recorder_->unit_size_stored(item->name, size);
  FunctionBody* body = item->body;
  body->line_count = size.line_count;
  body->byte_count = size.byte_count;
  body->comment_byte_count = size.comment_byte_count;
  body->control_count = size.control_count;
}

void Model::set_program(Item* item) {
  if (recorder_ != nullptr) recorder_->program_set(item->name);
  program_name_ = item->name;
  item->status |= kStatusProgram;
}

bool Model::add_equivalence_text(std::string_view text) {
  text = trim(text);
  std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return false;
  std::string_view alias = trim(text.substr(0, equals));
  std::string_view target = trim(text.substr(equals + 1));
  if (!valid_equivalence_name(alias) || !valid_equivalence_name(target)) return false;
  add_equivalence(alias, target);
  return true;
}

void Model::add_equivalence(std::string_view alias, std::string_view target) {
  // Pairs are read with the options, where no line is current.
  struct LineZero {
    explicit LineZero(bool& flag_in) : flag(flag_in) { flag = true; }
    ~LineZero() { flag = false; }
    bool& flag;
  } line_zero(line_forced_to_zero_);

  // The target is noted first, so it exists and its body becomes the shared one; note_item also
  // resets its type to the empty text.
  Item* target_item = note_item(target, "", kStatusAlias);
  FunctionBody* shared = target_item->body;
  Item* alias_item = find_item(alias);
  if (alias_item == nullptr) {
    alias_item = new_item(alias, shared);
    alias_item->status = kStatusAlias;
  } else if (alias_item->body != shared) {
    FunctionBody* old = alias_item->body;
    bool old_defined = (old->status & kStatusDefined) != 0;
    // When the old body is defined, or when both bodies have calls, the run is warned and the link
    // is skipped.
    if (old_defined || (!old->calls.empty() && !shared->calls.empty())) {
      std::string_view file_name =
          old->file != nullptr ? std::string_view(old->file->name) : std::string_view();
      messages_.warning(kLevelMain,
                        "macro name '%s' already declared, first declaration in <%.*s, %u>, "
                        "status %s\n",
                        alias_item->name.c_str(), text_length(file_name), file_name.data(),
                        old->line, status_text(old->status).c_str());
      return;
    }
    // Only the target's calls may survive a link: an alias with calls of its own
    // stays as it is.
    if (!old->calls.empty()) return;
    // The shared body takes over the old body's status, names, callers and calls; the old body is
    // left empty.
    shared->status |= old->status;
    alias_item->status |= kStatusAlias;
    merge_body(old, shared);
  } else {
    return;  // linked already
  }
  move_to_pseudo_file(alias_item->body);
}

void Model::merge_body(FunctionBody* from, FunctionBody* into) {
  if (from == into) return;
  // Each name is relinked to `into` and pushed onto its name list. `next` is read first, because
  // relinking overwrites next_name.
  for (Item* item = from->first_name; item != nullptr;) {
    Item* next = item->next_name;
    item->body = into;
    item->next_name = into->first_name;
    into->first_name = item;
    ++into->name_count;
    item = next;
  }
  from->first_name = nullptr;
  from->name_count = 0;
  // Callers are re-added through the list's add, the same call add_caller uses; calls are appended
  // after into's own.
  for (const CallerEntry& entry : from->callers) into->callers.add(entry.caller);
  into->calls.insert(into->calls.end(), from->calls.begin(), from->calls.end());
  // The retired body keeps no memory; no item refers to it any more.
  from->callers.clear();
  from->calls = {};
}

void Model::apply_library_names(NameList& names) {
  for (const std::string& text : names) {
    std::string_view name = trim(text);
    if (name.empty()) continue;
    Item* item = note_item(name, "", kStatusLibrary);
    // A name already defined (read from a database) keeps its real location.
    if (!(item->body->status & kStatusDefined)) move_to_pseudo_file(item->body);
  }
  // The list is consumed: it is empty on return.
  names.clear();
}

Item* Model::add_item(std::string_view name, FunctionBody* body) {
  if (name.empty()) name = kPseudoItemName;
  // Without a body, a fresh one is made; with one, the new name joins it as an alias. The type
  // stays unset until build_item_index.
  return new_item(name, body != nullptr ? body : new_body());
}

void Model::set_definition_count(Item* item, std::uint32_t count) {
  // Moves multiply_defined_count_ only when an item's count crosses zero, so it stays equal to the
  // number of items whose count is nonzero.
  if (item->definition_count == 0 && count != 0) ++multiply_defined_count_;
  if (item->definition_count != 0 && count == 0) --multiply_defined_count_;
  item->definition_count = count;
}

std::size_t Model::shown_item_count() const {
  // The pseudo item, when it exists, is not counted.
  return items_.size() - (pseudo_item() != nullptr ? 1 : 0);
}

// ---- Files ----

SourceFile* Model::add_file_record(std::string_view directory, std::string_view name) {
  SourceFile& file = file_records_.emplace_back(directory, name);
  // Each file record gets a root include node whose top file is the file itself; that node is the
  // first entry of the file's include list.
  IncludeNode& root = include_nodes_.emplace_back();
  root.file = &file;
  root.top_file = &file;
  file.include_tree = &root;
  file.include_nodes.push_back(&root);
  files_.push_back(&file);
  return &file;
}

SourceFile* Model::pseudo_file() {
  // Made on first use, with the pseudo directory and an empty name.
  if (pseudo_file_ == nullptr) pseudo_file_ = add_file_record(kPseudoDirectory, "");
  return pseudo_file_;
}

SourceFile* Model::find_or_add_file(std::string_view path) {
  if (path.empty()) return pseudo_file();
  // Paths match ignoring case. '/src/A.FOR' splits at the last slash into directory '/src/' and
  // name 'A.FOR'; a path without a slash has an empty directory.
  std::string key = to_upper(path);
  if (auto it = file_by_path_.find(key); it != file_by_path_.end()) return it->second;
  std::size_t slash = path.rfind('/');
  std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  SourceFile* file = add_file_record(path.substr(0, name_start), path.substr(name_start));
  file_by_path_.emplace(std::move(key), file);
  file_by_name_.emplace(to_upper(file->name), file);  // keeps the first of a name
  if (recorder_ != nullptr) recorder_->file_added(file, path);
  return file;
}

SourceFile* Model::find_file(std::string_view path) const {
  // This never creates the pseudo file: the result is null until something else has made it.
  if (path.empty()) return pseudo_file_;
  auto it = file_by_path_.find(to_upper(path));
  return it == file_by_path_.end() ? nullptr : it->second;
}

SourceFile* Model::find_file_by_name(std::string_view name) const {
  if (name.empty()) return nullptr;
  auto it = file_by_name_.find(to_upper(name));
  return it == file_by_name_.end() ? nullptr : it->second;
}

IncludeNode* Model::add_include_node(IncludeNode* parent, SourceFile* file) {
  SourceFile* top = parent->top_file;
  IncludeNode& node = include_nodes_.emplace_back();
  node.parent = parent;
  node.file = file;
  node.top_file = top;
  // Nodes are numbered in creation order within their top file. The root is 0, so the first
  // include is 1.
  node.number = static_cast<unsigned>(top->include_nodes.size());
  parent->children.push_back(&node);
  top->include_nodes.push_back(&node);
  return &node;
}

void Model::sort_files(const std::function<bool(const SourceFile&, const SourceFile&)>& less) {
  // Stable, so files that are equal under `less` keep their order of addition.
  std::stable_sort(files_.begin(), files_.end(),
                   [&less](const SourceFile* a, const SourceFile* b) { return less(*a, *b); });
}

// ---- Report stage ----

void Model::clear_visited() {
  for (FunctionBody& body : bodies_) body.visited = 0;
}

ItemIndex& Model::build_item_index() {
  std::vector<Item*> all;
  all.reserve(items_.size());
  for (Item& item : items_) {
    FunctionBody* body = item.body;
    // The body's status, including what aliases and calls added to it, is copied onto every item
    // that names it.
    item.status |= body->status;
    // Settled before sorting, so that the index is ordered by the texts it shows.
    if (body->type == nullptr) {
      bool assembler = (body->status & kStatusCalledFromAssembler) != 0;
      body->type = intern_type(assembler ? kAssemblerProcedureType : "");
    }
    all.push_back(&item);
  }
  index_ = ItemIndex(std::move(all));
  // Name order must come first: count_calls walks callers in this order to match the callers
  // lists, and find_topmost returns the first deepest item in index order.
  index_.sort(ItemOrder::by_name);
  call_counts_ = count_calls(index_, pump_);
  compute_call_depth(index_, pump_);
  topmost_ = find_topmost(index_);
  return index_;
}

void Model::complete_include_relations() { model::complete_include_relations(files_); }

void Model::compute_include_depths() { max_include_depth_ = model::compute_include_depths(files_); }

}  // namespace trg::model
