// The six phases of a read, each over one table in record order. Records refer
// to each other by record number; every such number is looked up in a vector
// indexed by it, so a read is linear in the size of the tables.
#include "database/database_reader.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "database/analyzer_message_sink.h"
#include "database/base_name_notice.h"
#include "database/database_lock.h"
#include "database/database_progress.h"
#include "database/database_table.h"
#include "database/table_damage.h"
#include "database/up_to_date.h"

namespace trg::database {

using dbf::DbfTable;
using dbf::TableKind;
using model::FunctionBody;
using model::Item;
using model::SourceFile;
using model::TypeName;

namespace {

// A record that cannot be read, holds no number where one belongs, or refers to
// a record that does not exist or is deleted. `message` names the table and the
// damage, with its line end.
struct ReadError {
  std::string message;
};

constexpr std::int64_t kUnsignedMax = std::numeric_limits<std::uint32_t>::max();

// The model's position follows the reader while it runs (calls are placed in
// their caller's file) and is given back afterwards, also when the run unwinds.
class PositionGuard {
 public:
  PositionGuard(model::Model& model, const model::CurrentPosition* position)
      : model_(model), previous_(model.set_position(position)) {}
  ~PositionGuard() { model_.set_position(previous_); }
  PositionGuard(const PositionGuard&) = delete;
  PositionGuard& operator=(const PositionGuard&) = delete;

 private:
  model::Model& model_;
  const model::CurrentPosition* previous_;
};

// One item record as phase 4 keeps it for phase 5.
struct ItemRecord {
  bool deleted = false;
  std::string name;
  std::uint32_t body = 0;
  model::StatusFlags status = 0;
  std::uint32_t definition_count = 0;
};

class Reader {
 public:
  Reader(model::Model& model, const ReadRequest& request, Engine& engine)
      : model_(model), request_(request), engine_(engine), sink_(engine.messages) {}

  ReadOutcome read();

 private:
  bool open_tables();
  void read_types();
  void read_files();
  void read_includes();
  void read_item_records();
  void read_bodies();
  void read_relations();
  void check_up_to_date();
  void touch_changed_files();
  void warn_changed_files();
  bool changed(const SourceFile& file);
  void close_tables();
  bool replace_file_table();

  Item* make_item(const ItemRecord& record, FunctionBody* body);
  void fill_body(FunctionBody* body, std::uint32_t body_number, const TypeName* type,
                 SourceFile* file);

  DbfTable& table(TableKind kind) { return *tables_[static_cast<std::size_t>(kind)]; }
  // Calls `each(n)` for every record n of `kind` that is not marked deleted,
  // loaded, between pump and progress.
  template <typename Each>
  void each_record(TableKind kind, Each&& each);

  // The error that ends the read: `damage` found in table `kind`.
  ReadError damaged(TableKind kind, std::string_view damage) {
    return ReadError{dbf::damaged_table_message(table(kind).path(), damage)};
  }

  std::string text(TableKind kind, std::string_view field);
  std::int64_t number(TableKind kind, std::string_view field, std::int64_t low, std::int64_t high);
  std::uint32_t count(TableKind kind, std::string_view field) {
    return static_cast<std::uint32_t>(number(kind, field, 0, kUnsignedMax));
  }
  // The record of table `to` that `number`, read from `field` of record `record`
  // in table `from`, refers to. 0, numbers beyond the table and deleted records
  // refer to nothing: the read ends with the damage named.
  template <typename T>
  T* follow(const std::vector<T*>& records, TableKind from, std::uint32_t record,
            std::string_view field, std::uint32_t number, TableKind to) {
    const std::string& target = table(to).path();
    if (number == 0 || number >= records.size()) {
      throw damaged(from, dbf::missing_record(record, field, number, target,
                                              static_cast<std::uint32_t>(records.size() - 1)));
    }
    if (records[number] == nullptr) {
      throw damaged(from, deleted(to, number)
                              ? dbf::deleted_record(record, field, number, target)
                              : dbf::unnamed_definition(record, field, number, target));
    }
    return records[number];
  }
  // Follows `field` of the current record of `from`.
  template <typename T>
  T* follow(const std::vector<T*>& records, TableKind from, std::string_view field, TableKind to) {
    return follow(records, from, table(from).current_record(), field, count(from, field), to);
  }
  bool deleted(TableKind kind, std::uint32_t number) const {
    const std::vector<bool>& marks = deleted_[static_cast<std::size_t>(kind)];
    return number < marks.size() && marks[number];
  }

  model::Model& model_;
  const ReadRequest& request_;
  Engine& engine_;
  AnalyzerMessageSink sink_;
  std::array<std::unique_ptr<DbfTable>, 6> tables_;
  std::array<std::vector<bool>, 6> deleted_;  // by table and record number
  std::optional<DatabaseProgress> progress_;
  model::FixedPosition position_;
  bool touched_ = false;

  // Lookups by record number; index 0 stays empty.
  std::vector<TypeName*> types_;
  std::vector<SourceFile*> files_;
  std::vector<ItemRecord> item_records_;
  std::vector<Item*> items_;
  std::vector<Item*> callers_;  // by body number: the item whose calls the body holds
  // Each file is examined once, however many sources include it.
  std::unordered_map<const SourceFile*, bool> changed_;
};

template <typename Each>
void Reader::each_record(TableKind kind, Each&& each) {
  DbfTable& records = table(kind);
  const std::uint32_t total = records.record_count();
  std::vector<bool>& marks = deleted_[static_cast<std::size_t>(kind)];
  marks.assign(total + std::size_t{1}, false);
  for (std::uint32_t n = 1; n <= total; ++n) {
    engine_.pump.pump();
    if (!records.read_record(n)) throw damaged(kind, dbf::unreadable_record(n));
    if (records.record_deleted()) {
      marks[n] = true;
    } else {
      each(n);
    }
    progress_->show_record(n);
  }
}

std::string Reader::text(TableKind kind, std::string_view field) {
  std::string value;
  DbfTable& records = table(kind);
  if (!records.get_text(field, &value)) {
    throw damaged(kind, dbf::unreadable_record(records.current_record()));
  }
  return value;
}

std::int64_t Reader::number(TableKind kind, std::string_view field, std::int64_t low,
                            std::int64_t high) {
  std::int64_t value = 0;
  DbfTable& records = table(kind);
  if (!records.get_number(field, &value) || value < low || value > high) {
    throw damaged(kind, dbf::invalid_number(records.current_record(), field));
  }
  return value;
}

ReadOutcome Reader::read() {
  engine_.messages.message("reading database %.*s\n", static_cast<int>(request_.base_name.size()),
                           request_.base_name.data());
  report_cut_base_name(request_.base_name, engine_.messages);
  dbf::DatabaseLock lock;
  const auto kind =
      request_.touch ? dbf::DatabaseLock::Kind::exclusive : dbf::DatabaseLock::Kind::shared;
  if (lock.acquire(request_.base_name, kind, engine_.host.clock(),
                   [this] { engine_.pump.pump(); }) == dbf::LockOutcome::busy) {
    engine_.messages.screen("%s", dbf::locked_message(request_.base_name).c_str());
    return ReadOutcome::locked;
  }
  ReadOutcome outcome = ReadOutcome::read;
  const bool opened = open_tables();
  // Open tables stay as they are when a writer replaces their files (it renames
  // new ones into place): once all six are open, the read has one database and
  // needs the lock no longer. -touch keeps it: it replaces the file table itself.
  if (!request_.touch) lock.release();
  if (!opened) {
    outcome = ReadOutcome::opening_failed;
  } else {
    PositionGuard position(model_, &position_);
    progress_.emplace(engine_.host, engine_.messages, "Database Read: ", 6);
    try {
      read_types();
      read_files();
      read_includes();
      read_item_records();
      read_bodies();
      read_relations();
      check_up_to_date();
    } catch (const ReadError& error) {
      sink_.report(error.message);
      outcome = ReadOutcome::reading_failed;
    }
    progress_.reset();
  }
  close_tables();
  if (outcome != ReadOutcome::read) {
    engine_.messages.screen("error %s database - execution stopped\n",
                            outcome == ReadOutcome::opening_failed ? "opening" : "reading");
  }
  return outcome;
}

bool Reader::open_tables() {
  for (TableKind kind : dbf::kTableOpenOrder) {
    auto opened = dbf::open_database_table(kind, request_.base_name, sink_);
    if (opened == nullptr) return false;
    tables_[static_cast<std::size_t>(kind)] = std::move(opened);
  }
  return true;
}

void Reader::close_tables() {
  // An interrupt keeps the file table as it was, touched records and all.
  if (touched_) engine_.pump.unwind_if_aborted();
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    if (tables_[i] == nullptr) continue;
    // Only -touch writes, into a copy of the file table that replaces it here;
    // its write errors are fatal like any other.
    const bool closed = tables_[i]->close();
    const std::string path = tables_[i]->path();
    const dbf::DbfFailure failure = tables_[i]->last_failure();
    tables_[i].reset();
    if (!closed && touched_ && static_cast<TableKind>(i) == TableKind::files) {
      if (failure.error != dbf::DbfError::replace_failed) engine_.fatal.disk_full();
      engine_.fatal.on_replace_failed(path, failure.error_number);
    }
  }
}

// The file table is rewritten in a copy that replaces it when the read ends, so
// that no reader ever meets it half touched. False (reported) when the copy
// cannot be made.
bool Reader::replace_file_table() {
  std::unique_ptr<DbfTable>& files = tables_[static_cast<std::size_t>(TableKind::files)];
  if (touched_) return true;
  dbf::DbfFailure failure;
  std::unique_ptr<DbfTable> copy = DbfTable::open_replacement(files->path(), &failure);
  if (copy == nullptr) {
    if (failure.is_write_failure()) engine_.fatal.disk_full();
    engine_.messages.message("error: cannot create database file %s\n", files->path().c_str());
    engine_.control.request_failed = true;
    return false;
  }
  files = std::move(copy);
  touched_ = true;
  return true;
}

// Phase 1: the type texts, numbered by their records.
void Reader::read_types() {
  progress_->start_phase(1);
  types_.assign(table(TableKind::types).record_count() + std::size_t{1}, nullptr);
  each_record(TableKind::types, [this](std::uint32_t n) {
    TypeName* type = model_.types().intern(text(TableKind::types, "NAME"));
    type->number = n;
    types_[n] = type;
  });
}

// Phase 2: the file table, in its order.
void Reader::read_files() {
  progress_->start_phase(2);
  constexpr TableKind kFiles = TableKind::files;
  files_.assign(table(kFiles).record_count() + std::size_t{1}, nullptr);
  each_record(kFiles, [this](std::uint32_t n) {
    const std::string name = text(kFiles, "FNAME");
    std::string directory = text(kFiles, "PATH");
    SourceFile* file = nullptr;
    if (directory == model::kPseudoDirectory) {
      file = model_.pseudo_file();
    } else {
      const std::string drive = text(kFiles, "DRIVE");
      if (!drive.empty()) directory = drive + ":" + directory;
      file = model_.find_or_add_file(directory + name);
    }
    // FTIME holds the 32-bit value as a signed number; older writers stored it unsigned.
    file->time = static_cast<std::uint32_t>(
        number(kFiles, "FTIME", std::numeric_limits<std::int32_t>::min(), kUnsignedMax));
    file->size = static_cast<unsigned long>(
        number(kFiles, "SIZE", 0, std::numeric_limits<std::int64_t>::max()));
    file->comment_bytes = static_cast<unsigned long>(
        number(kFiles, "CBYTES", 0, std::numeric_limits<std::int64_t>::max()));
    file->lines = count(kFiles, "LINES");
    file->loc = count(kFiles, "LOC");
    file->unit_count = count(kFiles, "CNT");
    file->redefinition_count = count(kFiles, "MCNT");
    file->flags = count(kFiles, "FLAG");
    file->file_number = n;
    files_[n] = file;
  });
  // The file list takes the table's order; files the model held before and the
  // database does not know (none but a pseudo file) follow.
  model_.sort_files([](const SourceFile& a, const SourceFile& b) {
    const auto key = [](const SourceFile& f) {
      return f.file_number != 0 ? f.file_number : std::numeric_limits<unsigned>::max();
    };
    return key(a) < key(b);
  });
}

// Phase 3: the include trees, and the include lists with their counts.
void Reader::read_includes() {
  progress_->start_phase(3);
  constexpr TableKind kIncludes = TableKind::includes;
  std::uint32_t last_source = 0;
  SourceFile* source = nullptr;
  each_record(kIncludes, [&](std::uint32_t n) {
    const std::uint32_t source_number = count(kIncludes, "ID_SRC");
    if (source == nullptr || source_number != last_source) {
      source = follow(files_, kIncludes, n, "ID_SRC", source_number, TableKind::files);
      last_source = source_number;
    }
    SourceFile* included = follow(files_, kIncludes, "ID_INCSRC", TableKind::files);
    const std::uint32_t parent_number = count(kIncludes, "PREV");
    if (included != source) {
      ++source->note_included(included).count;
      included->flags |= model::kFileInclude;
    }
    // A node refers to its parent by the parent's number in the same tree, which
    // the node's own position gives as records come in depth-first order.
    model::IncludeNode* parent = source->include_node(parent_number);
    if (parent == nullptr) {
      throw damaged(kIncludes, "record " + std::to_string(n) + " refers in PREV to node " +
                                   std::to_string(parent_number) +
                                   ", which its include tree does not hold");
    }
    model_.add_include_node(parent, included);
  });
}

// Phase 4: every item record, kept for phase 5, which takes them body by body.
void Reader::read_item_records() {
  progress_->start_phase(4);
  constexpr TableKind kItems = TableKind::items;
  item_records_.assign(table(kItems).record_count() + std::size_t{1}, ItemRecord{});
  for (ItemRecord& record : item_records_) record.deleted = true;
  each_record(kItems, [this](std::uint32_t m) {
    ItemRecord& record = item_records_[m];
    record.deleted = false;
    record.name = text(kItems, "NAME");
    record.body = count(kItems, "ID_D");
    record.status = count(kItems, "STATUS");
    record.definition_count = count(kItems, "MCNT");
  });
}

// Phase 5: the bodies and, for each, its items in ascending item number.
void Reader::read_bodies() {
  progress_->start_phase(5);
  constexpr TableKind kBodies = TableKind::definitions;
  const std::size_t body_total = table(kBodies).record_count();
  callers_.assign(body_total + 1, nullptr);
  items_.assign(item_records_.size(), nullptr);

  // The item numbers of each body, grouped by a counting sort: first[n] to
  // first[n + 1] in `members`. Every item's body must exist.
  std::vector<std::uint32_t> first(body_total + 2, 0);
  for (std::size_t m = 1; m < item_records_.size(); ++m) {
    const ItemRecord& record = item_records_[m];
    if (record.deleted) continue;
    const std::uint32_t body = record.body;
    const auto item = static_cast<std::uint32_t>(m);
    if (body == 0 || body > body_total) {
      throw damaged(TableKind::items, dbf::missing_record(item, "ID_D", body, table(kBodies).path(),
                                                          static_cast<std::uint32_t>(body_total)));
    }
    ++first[body + 1];
  }
  for (std::size_t n = 1; n < first.size(); ++n) first[n] += first[n - 1];
  std::vector<std::uint32_t> members(first.back());
  std::vector<std::uint32_t> filled(first.begin(), first.end() - 1);
  for (std::size_t m = 1; m < item_records_.size(); ++m) {
    if (item_records_[m].deleted) continue;
    const std::uint32_t body = item_records_[m].body;
    members[filled[body]++] = static_cast<std::uint32_t>(m);
  }

  each_record(kBodies, [&](std::uint32_t n) {
    const TypeName* type = follow(types_, kBodies, "ID_N", TableKind::types);
    SourceFile* file = follow(files_, kBodies, "ID_SRC", TableKind::files);
    FunctionBody* body = nullptr;
    for (std::uint32_t i = first[n]; i < first[n + 1]; ++i) {
      engine_.pump.pump();
      const std::uint32_t m = members[i];
      Item* item = make_item(item_records_[m], body);
      if (body == nullptr) {
        body = item->body;
        callers_[n] = item;
        // A body the model already held (a name entered before the read) takes
        // the database's values; one that an earlier record filled keeps them.
        if (body->body_number == 0) fill_body(body, n, type, file);
      }
      item->item_number = m;
      items_[m] = item;
    }
  });
  // The items of a deleted body were not made; they must not have been there.
  for (std::size_t m = 1; m < item_records_.size(); ++m) {
    const ItemRecord& record = item_records_[m];
    if (!record.deleted && deleted(kBodies, record.body)) {
      throw damaged(TableKind::items, dbf::deleted_record(static_cast<std::uint32_t>(m), "ID_D",
                                                          record.body, table(kBodies).path()));
    }
  }
}

Item* Reader::make_item(const ItemRecord& record, FunctionBody* body) {
  const std::string_view name = record.name.empty() ? model::kPseudoItemName : record.name;
  Item* item = model_.find_item(name);
  if (item == nullptr) {
    item = model_.add_item(name, body);
    item->status = record.status;
  } else {
    // The name was in the model before: update that item. A further name of a
    // body takes the body over from a body the database does not know (a -D
    // link made before the read), with every name linked to it.
    if (body != nullptr && item->body != body && item->body->body_number == 0) {
      model_.merge_body(item->body, body);
    }
    item->status |= record.status;
  }
  model_.set_definition_count(item, record.definition_count);
  return item;
}

void Reader::fill_body(FunctionBody* body, std::uint32_t body_number, const TypeName* type,
                       SourceFile* file) {
  constexpr TableKind kBodies = TableKind::definitions;
  constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();
  body->type = type;
  body->file = file;
  body->line = count(kBodies, "LINE");
  body->global_line = 0;
  body->byte_count = static_cast<unsigned long>(number(kBodies, "F_BYTES", 0, kLongMax));
  body->comment_byte_count = static_cast<unsigned long>(number(kBodies, "F_CBYTES", 0, kLongMax));
  body->line_count = count(kBodies, "F_LINES");
  body->control_count = count(kBodies, "F_CTRLS");
  body->status = count(kBodies, "STATUS");
  body->body_number = body_number;
}

// Phase 6: the calls, in ascending body order, and the further definitions.
void Reader::read_relations() {
  progress_->start_phase(6);
  constexpr TableKind kRelations = TableKind::relations;
  std::uint32_t last_body = 0;
  Item* caller = nullptr;
  each_record(kRelations, [&](std::uint32_t r) {
    const std::string type = text(kRelations, "TYPE");
    const std::uint32_t id_d = count(kRelations, "ID_D");
    const std::uint32_t id_s = count(kRelations, "ID_S");
    const std::uint32_t line = count(kRelations, "LINE");
    if (type == "E") {
      // A body's calls stand together, the bodies in ascending order. Further
      // definitions between them refer to items and do not count here.
      if (caller == nullptr || id_d != last_body) {
        if (id_d < last_body) {
          throw damaged(kRelations, "record " + std::to_string(r) + " puts a call of body " +
                                        std::to_string(id_d) + " after those of body " +
                                        std::to_string(last_body));
        }
        caller = follow(callers_, kRelations, r, "ID_D", id_d, TableKind::definitions);
        last_body = id_d;
      }
      Item* callee = follow(items_, kRelations, r, "ID_S", id_s, TableKind::items);
      position_.set(caller->body->file, line);
      // The body status was stored as it was; a call read back adds nothing to it.
      const model::StatusFlags status = callee->body->status;
      model_.add_call(callee, caller).line = line;
      callee->body->status = status;
    } else if (type == "M") {
      Item* item = follow(items_, kRelations, r, "ID_D", id_d, TableKind::items);
      SourceFile* file = follow(files_, kRelations, r, "ID_S", id_s, TableKind::files);
      const TypeName* site_type = follow(types_, kRelations, "ID_N", TableKind::types);
      item->multiple_definitions.push_back(model::MultipleDefinition{site_type, file, line});
    } else {
      throw damaged(kRelations, "record " + std::to_string(r) + " holds '" + type +
                                    "' in TYPE, neither E nor M");
    }
  });
  position_.set(nullptr, 0);
}

void Reader::check_up_to_date() {
  if (request_.touch) touch_changed_files();
  warn_changed_files();
}

// True when the file on disk is no longer what the model holds for it.
bool Reader::changed(const SourceFile& file) {
  const auto [known, inserted] = changed_.try_emplace(&file, false);
  if (inserted) {
    known->second =
        dbf::file_changed(file.directory, file.name, static_cast<std::int32_t>(file.time),
                          static_cast<std::int64_t>(file.size));
  }
  return known->second;
}

// -touch: every changed file's record takes the file's current time and size.
void Reader::touch_changed_files() {
  for (SourceFile* file : model_.files()) {
    engine_.pump.pump();
    if (file->file_number == 0 || file->name.empty() || !changed(*file)) continue;
    if (!replace_file_table()) return;
    std::uint32_t time = 0;
    std::uint64_t size = 0;
    const dbf::TouchResult result =
        dbf::touch_file_record(table(TableKind::files), file->file_number, file->directory,
                               file->name, sink_, &time, &size);
    if (result == dbf::TouchResult::touched) {
      changed_[file] = false;
      file->time = time;
      file->size = static_cast<unsigned long>(size);
    } else if (result == dbf::TouchResult::failed &&
               table(TableKind::files).last_failure().is_write_failure()) {
      engine_.fatal.disk_full();
    }
    // A size too wide for the table's SIZE field leaves record and model as they
    // were: the warning below then names the file.
  }
}

// A source file that changed is named; for one that did not, the first of its
// include files that changed.
void Reader::warn_changed_files() {
  Messages& messages = engine_.messages;
  for (const SourceFile* file : model_.files()) {
    engine_.pump.pump();
    if ((file->flags & model::kFileInclude) || file->name.empty()) continue;
    if (changed(*file)) {
      messages.message("warning: %s%s is not up-to-date\n", file->directory.c_str(),
                       file->name.c_str());
      continue;
    }
    for (const model::IncludedFile& entry : file->included_files) {
      if (!changed(*entry.file)) continue;
      messages.message("warning: %s%s (due to include file %s%s) is not up-to-date\n",
                       file->directory.c_str(), file->name.c_str(), entry.file->directory.c_str(),
                       entry.file->name.c_str());
      break;
    }
  }
}

}  // namespace

ReadOutcome read_database(model::Model& model, const ReadRequest& request, Engine& engine) {
  return Reader(model, request, engine).read();
}

}  // namespace trg::database
