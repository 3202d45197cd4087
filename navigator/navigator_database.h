// The navigators' read-only view of an analysis database: five of the six tables
// (the include table only for the queries over the whole call structure), searches
// over their fields and the lookups that turn record numbers into names, types and
// locations.
// Invariant: records marked deleted are never found, and every reference that a
// lookup follows is checked; a record that cannot be read, a number field that
// holds no valid number and a reference to a record that is not there all throw
// DamagedDatabase, so that no query ever answers from a damaged database.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/database_lock.h"
#include "database/dbf_table.h"
#include "database/message_sink.h"
#include "navigator/pattern.h"
#include "platform/file_system.h"

namespace trg::nav {

// The name that an empty name was stored under; such items are never reported.
inline constexpr std::string_view kPseudoItemName = "<possible error?>";

// Item status bits the navigators look at.
inline constexpr std::int64_t kStatusDefined = 0x1;
inline constexpr std::int64_t kStatusCalled = 0x2;
inline constexpr std::int64_t kStatusEntry = 0x80;
inline constexpr std::int64_t kStatusProgram = 0x1000;  // the first PROGRAM unit
inline constexpr std::int64_t kStatusCommon = 0x2000;   // a COMMON block "/NAME/"

enum class NavTable { items, definitions, relations, files, types, includes };

// Whether open() opens the include table as well (after the other five).
enum class IncludeTable { skip, open };

// The damage that ended a query. `message` names the table and the damage, with
// its line end ("error: KMBFE.DBF is damaged: record 4 refers in ID_S to record
// 99, KMBFS.DBF holds 12\n").
struct DamagedDatabase {
  std::string message;
};

// A record number found in field `field` of record `record` of `table`, which
// refers to a record of another table.
struct Reference {
  NavTable table = NavTable::items;
  std::uint32_t record = 0;
  std::string_view field;
  std::uint32_t number = 0;
};

struct ItemRecord {  // FS
  std::uint32_t number = 0;
  std::string name;
  std::uint32_t definition = 0;  // ID_D
  std::int64_t status = 0;
  // The pseudo item, or a record without a name (read as the pseudo item).
  bool is_pseudo() const { return name.empty() || name == kPseudoItemName; }
};

struct DefinitionRecord {  // FD
  std::uint32_t number = 0;
  std::uint32_t type = 0;  // ID_N
  std::uint32_t file = 0;  // ID_SRC
  std::uint32_t line = 0;
};

struct RelationRecord {  // FE
  std::uint32_t number = 0;
  bool is_call = false;          // TYPE "E"; "M" records are further definitions
  std::uint32_t definition = 0;  // ID_D: the calling definition of a call
  std::uint32_t target = 0;      // ID_S: the called item of a call
  std::uint32_t line = 0;
};

struct FileRecord {  // FF
  std::uint32_t number = 0;
  std::string drive;
  std::string path;  // PATH as stored
  std::string name;  // FNAME
  std::int64_t time = 0;
  std::int64_t size = 0;

  // The pseudo file, or a record without a file name: neither is a file to show.
  bool is_pseudo() const;
  // The normalised directory and the normalised full path.
  std::string display_directory() const;
  std::string display_path() const;
};

struct IncludeRecord {  // FI
  std::uint32_t number = 0;
  std::uint32_t source = 0;    // ID_SRC: the source file whose include tree this is
  std::uint32_t included = 0;  // ID_INCSRC
  std::uint32_t parent = 0;    // PREV: the including node's number in the tree (0: the source)
};

// Where an item is defined. The file record's name is empty for items that are
// defined nowhere in a source file (those in the pseudo file).
struct ItemLocation {
  std::string type_text;
  FileRecord file;
  std::uint32_t line = 0;
  bool located() const { return !file.name.empty(); }
};

// The table base name that a navigator base name stands for: one that ends in a
// separator names the default tables in that directory ("KMB" is put after it).
std::string navigator_base_name(std::string_view base_name);

class NavigatorDatabase {
 public:
  // Opens FS, FD, FE, FF and FN under `base_name` (after navigator_base_name;
  // "" for the default names in the working directory), each checked against the
  // standard or the widened layout. Stops at the first failure, whose message goes
  // to `sink`, and returns nullptr. The tables are opened under the database's
  // shared lock, so that all five are of one write; open, they stay as they are
  // when a writer replaces their files later (by rename), so the lock is not kept.
  // A writer that holds the lock longer than dbf::lock_wait_ms() makes the open
  // fail with "database %s is locked by another run\n" and *locked set. With
  // IncludeTable::open the include table FI is opened sixth.
  static std::unique_ptr<NavigatorDatabase> open(std::string_view base_name,
                                                 dbf::DbfMessageSink& sink, bool* locked = nullptr,
                                                 IncludeTable includes = IncludeTable::skip);

  // The number of the first record at or after `from` (1-based), not marked
  // deleted, whose C field `field` matches `pattern`, or whose N field equals
  // `value`; 0 when none does, or when the field is missing or of the other
  // type. Field names may carry trailing blanks. Throws DamagedDatabase when a
  // record cannot be read or the N field holds no valid number.
  std::uint32_t search_text(NavTable table, std::string_view field, const Pattern& pattern,
                            std::uint32_t from);
  std::uint32_t search_number(NavTable table, std::string_view field, std::int64_t value,
                              std::uint32_t from);

  // Record `number` of a table; nullopt when the table has no such record or it
  // is marked deleted. Throws DamagedDatabase when it cannot be read or one of
  // its number fields holds no valid number.
  std::optional<ItemRecord> item(std::uint32_t number);
  std::optional<DefinitionRecord> definition(std::uint32_t number);
  std::optional<RelationRecord> relation(std::uint32_t number);
  std::optional<FileRecord> file(std::uint32_t number);
  std::optional<std::string> type(std::uint32_t number);  // NAME of FN
  // Only when the include table was opened.
  std::optional<IncludeRecord> include(std::uint32_t number);

  // The record that `reference` names; throws DamagedDatabase when there is no
  // such record, it is marked deleted, or it is damaged itself.
  ItemRecord item(const Reference& reference);
  DefinitionRecord definition(const Reference& reference);
  FileRecord file(const Reference& reference);
  std::string type_text(const Reference& reference);

  // The definition, type text and file of `item`; throws DamagedDatabase when one
  // of the references cannot be followed.
  ItemLocation locate(const ItemRecord& item);

  // Throws DamagedDatabase for `damage` in table `which` ("record 4 ...").
  [[noreturn]] void damaged(NavTable which, std::string_view damage) const;

  bool has_includes() const { return includes_ != nullptr; }
  // The identity of each opened table file, in the order of opening, taken while
  // the database's lock was held: equal keys mean the same tables (a writer puts
  // new tables in place under new identities, and open tables keep theirs).
  // A key that could not be taken stays zero.
  const std::vector<platform::FileKey>& file_keys() const { return file_keys_; }

  std::uint32_t record_count(NavTable table) const;
  // The file of the table, as opened (for messages).
  const std::string& table_path(NavTable table) const;

 private:
  NavigatorDatabase() = default;
  dbf::DbfTable& table(NavTable which) const;
  // Reads record `number` of `which`: false when the table has no such record
  // or it is marked deleted; throws when it cannot be read.
  bool load(NavTable which, std::uint32_t number);
  // Loads the record `reference` names, or throws.
  void follow(const Reference& reference, NavTable target);

  // Where a field lies in the records of an open table, found once: the lookups
  // read every field of every record through one.
  struct FieldSlot {
    std::string_view name;  // as the table's descriptor has it
    std::size_t offset = 0;
    std::size_t width = 0;
  };
  // The slot of field `field` of `which`, or nullopt when the table has no such
  // field of type `type`.
  std::optional<FieldSlot> find_slot(NavTable which, std::string_view field, char type) const;
  // The fields the lookups read; the structure check guarantees them.
  void find_slots();
  // The number in the field of the loaded record of `which`, or throws.
  std::int64_t number_field(NavTable which, const FieldSlot& field);
  std::uint32_t u32_field(NavTable which, const FieldSlot& field);
  std::string text_field(NavTable which, const FieldSlot& field) const;

  struct Slots {
    FieldSlot item_name, item_definition, item_status;
    FieldSlot definition_type, definition_file, definition_line;
    FieldSlot relation_type, relation_definition, relation_target, relation_line;
    FieldSlot file_drive, file_path, file_name, file_time, file_size;
    FieldSlot type_name;
    FieldSlot include_source, include_included, include_parent;
  };
  Slots slots_;

  ItemRecord loaded_item(std::uint32_t number);
  DefinitionRecord loaded_definition(std::uint32_t number);
  RelationRecord loaded_relation(std::uint32_t number);
  FileRecord loaded_file(std::uint32_t number);
  IncludeRecord loaded_include(std::uint32_t number);

  std::unique_ptr<dbf::DbfTable> items_;
  std::unique_ptr<dbf::DbfTable> definitions_;
  std::unique_ptr<dbf::DbfTable> relations_;
  std::unique_ptr<dbf::DbfTable> files_;
  std::unique_ptr<dbf::DbfTable> types_;
  std::unique_ptr<dbf::DbfTable> includes_;
  std::vector<platform::FileKey> file_keys_;
};

}  // namespace trg::nav
