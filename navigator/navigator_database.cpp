// Opening the navigator's tables, field searches and record lookups.
#include "navigator/navigator_database.h"

#include <cassert>
#include <limits>

#include "database/database_table.h"
#include "database/field_encoding.h"
#include "database/table_damage.h"
#include "database/table_layouts.h"
#include "navigator/display_path.h"

namespace trg::nav {

namespace {

// Only trailing blanks go, so a padded name such as "NAME   " still finds the field NAME.
std::string_view trim_trailing_blanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

// A record with no file name, or whose directory is the pseudo directory, is not a real source
// file.
bool FileRecord::is_pseudo() const {
  return name.empty() || record_directory(drive, path) == kPseudoDirectory;
}

std::string FileRecord::display_directory() const {
  return normalise_path(record_directory(drive, path));
}

std::string FileRecord::display_path() const {
  return normalise_path(record_directory(drive, path) + name);
}

// "/db/" becomes "/db/KMB" and "C:\DB\" becomes "C:\DB\KMB"; "" and "/db/P" come back unchanged.
std::string navigator_base_name(std::string_view base_name) {
  std::string base(base_name);
  if (!base.empty() && (base.back() == '/' || base.back() == '\\')) base += "KMB";
  return base;
}

std::unique_ptr<NavigatorDatabase> NavigatorDatabase::open(std::string_view base_name,
                                                           dbf::DbfMessageSink& sink, bool* locked,
                                                           IncludeTable includes) {
  const std::string base = navigator_base_name(base_name);
  std::unique_ptr<NavigatorDatabase> db(new NavigatorDatabase());
  // Cleared first, so that callers see false after any failure other than a busy lock.
  if (locked != nullptr) *locked = false;
  dbf::DatabaseLock lock;
  // Only a busy lock stops the open here; any other outcome of acquire goes on to open the tables.
  if (lock.acquire(base, dbf::DatabaseLock::Kind::shared, platform::system_clock()) ==
      dbf::LockOutcome::busy) {
    sink.report(dbf::locked_message(base));
    if (locked != nullptr) *locked = true;
    return nullptr;
  }
  // The order fixes the order of file_keys_. Includes come last, so skipping them leaves the first
  // five keys at the same indexes in both modes.
  const struct {
    dbf::TableKind kind;
    std::unique_ptr<dbf::DbfTable>* slot;
  } order[] = {
      {dbf::TableKind::items, &db->items_},
      {dbf::TableKind::definitions, &db->definitions_},
      {dbf::TableKind::relations, &db->relations_},
      {dbf::TableKind::files, &db->files_},
      {dbf::TableKind::types, &db->types_},
      {dbf::TableKind::includes, &db->includes_},
  };
  for (const auto& entry : order) {
    // break, not continue: the include table is the last entry, so nothing after it is skipped.
    if (entry.kind == dbf::TableKind::includes && includes == IncludeTable::skip) break;
    *entry.slot = dbf::open_database_table(entry.kind, base, sink);
    // The first table that fails ends the open, and db is destroyed together with the tables
    // opened so far.
    if (*entry.slot == nullptr) return nullptr;
    // Taken under the lock, so that the key is that of the file just opened.
    platform::FileKey key;
    // A key that cannot be taken is stored as {} rather than skipped, so index k of file_keys_
    // still belongs to the k-th table opened.
    if (!platform::file_key((*entry.slot)->path(), &key)) key = {};
    db->file_keys_.push_back(key);
  }
  // Needs every table opened above, because the slots are looked up in their field descriptors.
  db->find_slots();
  return db;
}

// types leaves the switch and reaches the final return, so every path returns a table. includes_
// is null unless open() was given IncludeTable::open.
dbf::DbfTable& NavigatorDatabase::table(NavTable which) const {
  switch (which) {
    case NavTable::items:
      return *items_;
    case NavTable::definitions:
      return *definitions_;
    case NavTable::relations:
      return *relations_;
    case NavTable::files:
      return *files_;
    case NavTable::includes:
      assert(includes_ != nullptr);
      return *includes_;
    case NavTable::types:
      break;
  }
  return *types_;
}

std::uint32_t NavigatorDatabase::record_count(NavTable which) const {
  return table(which).record_count();
}

const std::string& NavigatorDatabase::table_path(NavTable which) const {
  return table(which).path();
}

void NavigatorDatabase::damaged(NavTable which, std::string_view damage) const {
  throw DamagedDatabase{dbf::damaged_table_message(table(which).path(), damage)};
}

// Record numbers are 1-based: with 12 records, 0 and 13 give false without a read. A failed read
// throws. A deleted record is read and then gives false.
bool NavigatorDatabase::load(NavTable which, std::uint32_t number) {
  dbf::DbfTable& t = table(which);
  if (number == 0 || number > t.record_count()) return false;
  if (!t.read_record(number)) damaged(which, dbf::unreadable_record(number));
  return !t.record_deleted();
}

// The blame goes to reference.table, the table whose field holds the bad number, not to the
// target. For example, FE record 4 with ID_S 99 against 12 items is reported in FE as a missing
// record.
void NavigatorDatabase::follow(const Reference& reference, NavTable target) {
  if (load(target, reference.number)) return;
  const dbf::DbfTable& to = table(target);
  if (reference.number == 0 || reference.number > to.record_count()) {
    damaged(reference.table, dbf::missing_record(reference.record, reference.field,
                                                 reference.number, to.path(), to.record_count()));
  }
  // damaged() does not return, so this is reached only for a number in range whose record is
  // marked deleted.
  damaged(reference.table,
          dbf::deleted_record(reference.record, reference.field, reference.number, to.path()));
}

// The slot is found by name, and then the type must match too. A C search on an N field therefore
// gets nullopt, and the search returns 0.
std::optional<NavigatorDatabase::FieldSlot> NavigatorDatabase::find_slot(NavTable which,
                                                                         std::string_view field,
                                                                         char type) const {
  const dbf::DbfTable& t = table(which);
  const int index = t.field_index(field);
  if (index < 0) return std::nullopt;
  const dbf::FieldInfo& info = t.fields()[static_cast<std::size_t>(index)];
  if (info.type != type) return std::nullopt;
  // name views the table's own field descriptor, so a slot is valid only while that table stays
  // open.
  return FieldSlot{info.name, info.offset, info.width};
}

// With the include table skipped, the include slots keep offset 0 and width 0.
void NavigatorDatabase::find_slots() {
  // The assert only acts in debug builds; the structure check when each table is opened is what
  // guarantees these fields.
  auto slot = [this](NavTable which, std::string_view field, char type) {
    const std::optional<FieldSlot> found = find_slot(which, field, type);
    assert(found);
    return *found;
  };
  constexpr NavTable kItems = NavTable::items, kDefinitions = NavTable::definitions,
                     kRelations = NavTable::relations, kFiles = NavTable::files;
  slots_.item_name = slot(kItems, "NAME", 'C');
  slots_.item_definition = slot(kItems, "ID_D", 'N');
  slots_.item_status = slot(kItems, "STATUS", 'N');
  slots_.definition_type = slot(kDefinitions, "ID_N", 'N');
  slots_.definition_file = slot(kDefinitions, "ID_SRC", 'N');
  slots_.definition_line = slot(kDefinitions, "LINE", 'N');
  slots_.relation_type = slot(kRelations, "TYPE", 'C');
  slots_.relation_definition = slot(kRelations, "ID_D", 'N');
  slots_.relation_target = slot(kRelations, "ID_S", 'N');
  slots_.relation_line = slot(kRelations, "LINE", 'N');
  slots_.file_drive = slot(kFiles, "DRIVE", 'C');
  slots_.file_path = slot(kFiles, "PATH", 'C');
  slots_.file_name = slot(kFiles, "FNAME", 'C');
  slots_.file_time = slot(kFiles, "FTIME", 'N');
  slots_.file_size = slot(kFiles, "SIZE", 'N');
  slots_.type_name = slot(NavTable::types, "NAME", 'C');
  if (includes_ != nullptr) {
    slots_.include_source = slot(NavTable::includes, "ID_SRC", 'N');
    slots_.include_included = slot(NavTable::includes, "ID_INCSRC", 'N');
    slots_.include_parent = slot(NavTable::includes, "PREV", 'N');
  }
}

// Reads from whatever record of `which` was loaded last, so the caller must load first. A bad
// number throws, naming that record and the field.
std::int64_t NavigatorDatabase::number_field(NavTable which, const FieldSlot& field) {
  const dbf::DbfTable& t = table(which);
  std::int64_t value = 0;
  if (!dbf::decode_number(t.record().substr(field.offset, field.width), &value)) {
    damaged(which, dbf::invalid_number(t.current_record(), field.name));
  }
  return value;
}

// Record numbers and lines are unsigned 32-bit values; anything else is damage.
std::uint32_t NavigatorDatabase::u32_field(NavTable which, const FieldSlot& field) {
  const std::int64_t value = number_field(which, field);
  // For example, -1 and 4294967296 throw, while 4294967295 passes.
  if (value < 0 || value > std::numeric_limits<std::uint32_t>::max()) {
    damaged(which, dbf::invalid_number(table(which).current_record(), field.name));
  }
  return static_cast<std::uint32_t>(value);
}

std::string NavigatorDatabase::text_field(NavTable which, const FieldSlot& field) const {
  return dbf::decode_text(table(which).record().substr(field.offset, field.width));
}

// The slot is looked up on every call, and a missing field or one of the wrong type gives 0 before
// any record is read.
std::uint32_t NavigatorDatabase::search_text(NavTable which, std::string_view field,
                                             const Pattern& pattern, std::uint32_t from) {
  const dbf::DbfTable& t = table(which);
  const std::optional<FieldSlot> slot = find_slot(which, trim_trailing_blanks(field), 'C');
  if (!slot) return 0;
  // Trailing blanks are trimmed from the pattern text as well, so padding in the pattern takes no
  // part in matching.
  Pattern wanted{std::string(trim_trailing_blanks(pattern.text)), pattern.kind};
  // A `from` of 0 is read as 1. Deleted records fail load() and are passed over.
  for (std::uint32_t n = from == 0 ? 1 : from; n <= t.record_count(); ++n) {
    if (load(which, n) && wanted.matches(text_field(which, *slot))) return n;
  }
  return 0;
}

std::uint32_t NavigatorDatabase::search_number(NavTable which, std::string_view field,
                                               std::int64_t value, std::uint32_t from) {
  const dbf::DbfTable& t = table(which);
  const std::optional<FieldSlot> slot = find_slot(which, trim_trailing_blanks(field), 'N');
  if (!slot) return 0;
  for (std::uint32_t n = from == 0 ? 1 : from; n <= t.record_count(); ++n) {
    // A damaged number in any record that is scanned throws rather than being skipped.
    if (load(which, n) && number_field(which, *slot) == value) return n;
  }
  return 0;
}

// The loaded_* readers take every field from the record already loaded in their table; `number` is
// only copied into the result.
ItemRecord NavigatorDatabase::loaded_item(std::uint32_t number) {
  constexpr NavTable kItems = NavTable::items;
  ItemRecord r;
  r.number = number;
  r.name = text_field(kItems, slots_.item_name);
  r.definition = u32_field(kItems, slots_.item_definition);
  // Status is kept as a signed 64-bit value because callers test bits in it, for example
  // kStatusCalled.
  r.status = number_field(kItems, slots_.item_status);
  return r;
}

DefinitionRecord NavigatorDatabase::loaded_definition(std::uint32_t number) {
  constexpr NavTable kDefinitions = NavTable::definitions;
  DefinitionRecord r;
  r.number = number;
  r.type = u32_field(kDefinitions, slots_.definition_type);
  r.file = u32_field(kDefinitions, slots_.definition_file);
  r.line = u32_field(kDefinitions, slots_.definition_line);
  return r;
}

RelationRecord NavigatorDatabase::loaded_relation(std::uint32_t number) {
  constexpr NavTable kRelations = NavTable::relations;
  RelationRecord r;
  r.number = number;
  // Only "E" marks a call; any other TYPE, "M" included, gives false.
  r.is_call = text_field(kRelations, slots_.relation_type) == "E";
  r.definition = u32_field(kRelations, slots_.relation_definition);
  r.target = u32_field(kRelations, slots_.relation_target);
  r.line = u32_field(kRelations, slots_.relation_line);
  return r;
}

FileRecord NavigatorDatabase::loaded_file(std::uint32_t number) {
  constexpr NavTable kFiles = NavTable::files;
  FileRecord r;
  r.number = number;
  r.drive = text_field(kFiles, slots_.file_drive);
  r.path = text_field(kFiles, slots_.file_path);
  r.name = text_field(kFiles, slots_.file_name);
  // Time and size go through number_field, not u32_field, so they have no range check beyond being
  // a valid number.
  r.time = number_field(kFiles, slots_.file_time);
  r.size = number_field(kFiles, slots_.file_size);
  return r;
}

IncludeRecord NavigatorDatabase::loaded_include(std::uint32_t number) {
  constexpr NavTable kIncludes = NavTable::includes;
  IncludeRecord r;
  r.number = number;
  r.source = u32_field(kIncludes, slots_.include_source);
  r.included = u32_field(kIncludes, slots_.include_included);
  r.parent = u32_field(kIncludes, slots_.include_parent);
  return r;
}

// The numbered lookups give nullopt for a missing or deleted record, but throw for damage.
std::optional<ItemRecord> NavigatorDatabase::item(std::uint32_t number) {
  if (!load(NavTable::items, number)) return std::nullopt;
  return loaded_item(number);
}

std::optional<DefinitionRecord> NavigatorDatabase::definition(std::uint32_t number) {
  if (!load(NavTable::definitions, number)) return std::nullopt;
  return loaded_definition(number);
}

std::optional<RelationRecord> NavigatorDatabase::relation(std::uint32_t number) {
  if (!load(NavTable::relations, number)) return std::nullopt;
  return loaded_relation(number);
}

std::optional<FileRecord> NavigatorDatabase::file(std::uint32_t number) {
  if (!load(NavTable::files, number)) return std::nullopt;
  return loaded_file(number);
}

std::optional<std::string> NavigatorDatabase::type(std::uint32_t number) {
  if (!load(NavTable::types, number)) return std::nullopt;
  return text_field(NavTable::types, slots_.type_name);
}

std::optional<IncludeRecord> NavigatorDatabase::include(std::uint32_t number) {
  if (!load(NavTable::includes, number)) return std::nullopt;
  return loaded_include(number);
}

// The reference lookups treat a missing or deleted record as damage of the referring table, so
// they never give an empty answer.
ItemRecord NavigatorDatabase::item(const Reference& reference) {
  follow(reference, NavTable::items);
  return loaded_item(reference.number);
}

DefinitionRecord NavigatorDatabase::definition(const Reference& reference) {
  follow(reference, NavTable::definitions);
  return loaded_definition(reference.number);
}

FileRecord NavigatorDatabase::file(const Reference& reference) {
  follow(reference, NavTable::files);
  return loaded_file(reference.number);
}

std::string NavigatorDatabase::type_text(const Reference& reference) {
  follow(reference, NavTable::types);
  return text_field(NavTable::types, slots_.type_name);
}

// The item leads to its definition through ID_D; the definition leads to its type through ID_N and
// to its file through ID_SRC. Each Reference names the record and field that holds the number, so
// a failure names the referring record. def is copied out before the other tables are loaded.
ItemLocation NavigatorDatabase::locate(const ItemRecord& item_record) {
  const DefinitionRecord def =
      definition(Reference{NavTable::items, item_record.number, "ID_D", item_record.definition});
  std::string type = type_text(Reference{NavTable::definitions, def.number, "ID_N", def.type});
  FileRecord where = file(Reference{NavTable::definitions, def.number, "ID_SRC", def.file});
  return ItemLocation{std::move(type), std::move(where), def.line};
}

}  // namespace trg::nav
