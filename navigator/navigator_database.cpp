// Opening the navigator's tables, field searches and record lookups.
#include "navigator/navigator_database.h"

#include <limits>

#include "database/database_table.h"
#include "database/table_layouts.h"
#include "navigator/display_path.h"

namespace trg::nav {

namespace {

// Record numbers and lines are unsigned 32-bit values; anything else in a field
// is no valid reference and reads as 0, which no record has.
std::uint32_t to_record_number(std::int64_t value) {
  if (value < 0 || value > std::numeric_limits<std::uint32_t>::max()) return 0;
  return static_cast<std::uint32_t>(value);
}

bool get_u32(const dbf::DbfTable& table, std::string_view field, std::uint32_t* value) {
  std::int64_t number = 0;
  if (!table.get_number(field, &number)) return false;
  *value = to_record_number(number);
  return true;
}

std::string_view trim_trailing_blanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

bool FileRecord::is_pseudo() const { return record_directory(drive, path) == kPseudoDirectory; }

std::string FileRecord::display_directory() const {
  return normalise_path(record_directory(drive, path));
}

std::string FileRecord::display_path() const {
  return normalise_path(record_directory(drive, path) + name);
}

std::string navigator_base_name(std::string_view base_name) {
  std::string base(base_name);
  if (!base.empty() && (base.back() == '/' || base.back() == '\\')) base += "KMB";
  return base;
}

std::unique_ptr<NavigatorDatabase> NavigatorDatabase::open(std::string_view base_name,
                                                           dbf::DbfMessageSink& sink,
                                                           bool* locked) {
  const std::string base = navigator_base_name(base_name);
  std::unique_ptr<NavigatorDatabase> db(new NavigatorDatabase());
  if (locked != nullptr) *locked = false;
  dbf::DatabaseLock lock;
  if (lock.acquire(base, dbf::DatabaseLock::Kind::shared, platform::system_clock()) ==
      dbf::LockOutcome::busy) {
    sink.report(dbf::locked_message(base));
    if (locked != nullptr) *locked = true;
    return nullptr;
  }
  const struct {
    dbf::TableKind kind;
    std::unique_ptr<dbf::DbfTable>* slot;
  } order[] = {
      {dbf::TableKind::items, &db->items_},
      {dbf::TableKind::definitions, &db->definitions_},
      {dbf::TableKind::relations, &db->relations_},
      {dbf::TableKind::files, &db->files_},
      {dbf::TableKind::types, &db->types_},
  };
  for (const auto& entry : order) {
    *entry.slot = dbf::open_database_table(entry.kind, base, sink);
    if (*entry.slot == nullptr) return nullptr;
  }
  return db;
}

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
    case NavTable::types:
      break;
  }
  return *types_;
}

std::uint32_t NavigatorDatabase::record_count(NavTable which) const {
  return table(which).record_count();
}

bool NavigatorDatabase::load(NavTable which, std::uint32_t number) {
  return table(which).read_record(number);
}

std::uint32_t NavigatorDatabase::search_text(NavTable which, std::string_view field,
                                             const Pattern& pattern, std::uint32_t from) {
  dbf::DbfTable& t = table(which);
  field = trim_trailing_blanks(field);
  const int index = t.field_index(field);
  if (index < 0 || t.fields()[index].type != 'C') return 0;
  Pattern wanted{std::string(trim_trailing_blanks(pattern.text)), pattern.kind};
  std::string text;
  for (std::uint32_t n = from == 0 ? 1 : from; n <= t.record_count(); ++n) {
    if (!t.read_record(n) || !t.get_text(field, &text)) return 0;
    if (wanted.matches(text)) return n;
  }
  return 0;
}

std::uint32_t NavigatorDatabase::search_number(NavTable which, std::string_view field,
                                               std::int64_t value, std::uint32_t from) {
  dbf::DbfTable& t = table(which);
  field = trim_trailing_blanks(field);
  const int index = t.field_index(field);
  if (index < 0 || t.fields()[index].type != 'N') return 0;
  std::int64_t stored = 0;
  for (std::uint32_t n = from == 0 ? 1 : from; n <= t.record_count(); ++n) {
    if (!t.read_record(n) || !t.get_number(field, &stored)) return 0;
    if (stored == value) return n;
  }
  return 0;
}

std::optional<ItemRecord> NavigatorDatabase::item(std::uint32_t number) {
  ItemRecord r;
  r.number = number;
  if (!load(NavTable::items, number) || !items_->get_text("NAME", &r.name) ||
      !get_u32(*items_, "ID_D", &r.definition) || !items_->get_number("STATUS", &r.status)) {
    return std::nullopt;
  }
  return r;
}

std::optional<DefinitionRecord> NavigatorDatabase::definition(std::uint32_t number) {
  DefinitionRecord r;
  r.number = number;
  if (!load(NavTable::definitions, number) || !get_u32(*definitions_, "ID_N", &r.type) ||
      !get_u32(*definitions_, "ID_SRC", &r.file) || !get_u32(*definitions_, "LINE", &r.line)) {
    return std::nullopt;
  }
  return r;
}

std::optional<RelationRecord> NavigatorDatabase::relation(std::uint32_t number) {
  RelationRecord r;
  r.number = number;
  std::string type;
  if (!load(NavTable::relations, number) || !relations_->get_text("TYPE", &type) ||
      !get_u32(*relations_, "ID_D", &r.definition) || !get_u32(*relations_, "ID_S", &r.target) ||
      !get_u32(*relations_, "LINE", &r.line)) {
    return std::nullopt;
  }
  r.is_call = type == "E";
  return r;
}

std::optional<FileRecord> NavigatorDatabase::file(std::uint32_t number) {
  FileRecord r;
  r.number = number;
  if (!load(NavTable::files, number) || !files_->get_text("DRIVE", &r.drive) ||
      !files_->get_text("PATH", &r.path) || !files_->get_text("FNAME", &r.name) ||
      !files_->get_number("FTIME", &r.time) || !files_->get_number("SIZE", &r.size)) {
    return std::nullopt;
  }
  return r;
}

std::optional<std::string> NavigatorDatabase::type_text(std::uint32_t number) {
  std::string text;
  if (!load(NavTable::types, number) || !types_->get_text("NAME", &text)) return std::nullopt;
  return text;
}

std::optional<ItemLocation> NavigatorDatabase::locate(const ItemRecord& item_record) {
  const std::optional<DefinitionRecord> def = definition(item_record.definition);
  if (!def) return std::nullopt;
  std::optional<std::string> type = type_text(def->type);
  if (!type) return std::nullopt;
  std::optional<FileRecord> where = file(def->file);
  if (!where) return std::nullopt;
  return ItemLocation{std::move(*type), std::move(*where), def->line};
}

}  // namespace trg::nav
