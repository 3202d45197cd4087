// The call structure of a whole database, read once and indexed in memory for the
// queries that walk it (call paths, reachability, recursion, change impact).
// Invariant: once index() has run, every number held here refers to something
// present (units, items, files, types, include nodes); the loader checks each
// reference of the tables and throws DamagedDatabase for one that does not hold.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace trg::nav {

class NavigatorDatabase;

// A program unit: a definition record (FD) and its number. 0 is no unit.
using UnitId = std::uint32_t;

struct GraphItem {
  std::string name;
  UnitId unit = 0;
  std::int64_t status = 0;
};

struct GraphUnit {
  std::uint32_t type = 0;  // type record (FN)
  std::uint32_t file = 0;  // file record (FF)
  std::uint32_t line = 0;
};

struct GraphFile {
  std::string directory;  // normalised, ending in '/' when not empty
  std::string name;       // FNAME
  bool pseudo = false;    // the file of user-defined names, or one without a name
  std::int64_t time = 0;
  std::int64_t size = 0;
  std::string path() const { return directory + name; }
};

// A call of a unit, the first of its caller's calls that reach that unit: the
// called item (it may be an ENTRY name or an alias of the unit) and the line.
struct GraphCall {
  UnitId target = 0;
  std::uint32_t item = 0;
  std::uint32_t line = 0;
};

// A node of a source file's include tree.
struct GraphInclude {
  std::uint32_t source = 0;  // the source file whose tree holds the node
  std::uint32_t file = 0;    // the included file
  std::int64_t parent = -1;  // index of the including node in includes(); -1: the source
};

class CallGraph {
 public:
  // Movable only: the name index refers into the item records.
  CallGraph() = default;
  CallGraph(CallGraph&&) = default;
  CallGraph& operator=(CallGraph&&) = default;
  CallGraph(const CallGraph&) = delete;
  CallGraph& operator=(const CallGraph&) = delete;

  // Building: records are added with their record numbers, in ascending order,
  // leaving gaps for deleted records; calls in the order of the relation table.
  // Numbers given to add_item, add_unit and add_call must be valid once index()
  // runs (it asserts so); the loader checks them against the tables first.
  void add_item(std::uint32_t number, GraphItem item);
  void add_unit(UnitId number, GraphUnit unit);
  void add_file(std::uint32_t number, GraphFile file);
  void add_type(std::uint32_t number, std::string text);
  void add_include(GraphInclude node) { includes_.push_back(node); }
  void add_call(UnitId caller, std::uint32_t item, std::uint32_t line);
  // Builds the items of each unit, the unit names, the call and caller lists
  // (each pair of units once, in the order of their first call) and the name
  // index. An ENTRY name, which has a unit of its own, is made to call the unit
  // that holds its ENTRY statement (the last other unit defined before it in its
  // file), whose calls are those made from the ENTRY on: the call's item is that
  // unit's name and its line the line of the ENTRY statement. Units without a
  // name (name_item() 0) neither call nor are called.
  void index();

  // Counts are one above the highest record number (numbers start at 1).
  std::uint32_t item_count() const { return static_cast<std::uint32_t>(items_.size()); }
  std::uint32_t unit_count() const { return static_cast<std::uint32_t>(units_.size()); }
  std::uint32_t file_count() const { return static_cast<std::uint32_t>(files_.size()); }

  bool has_item(std::uint32_t n) const { return n < items_.size() && item_present_[n]; }
  bool has_unit(UnitId u) const { return u < units_.size() && unit_present_[u]; }
  bool has_file(std::uint32_t n) const { return n < files_.size() && file_present_[n]; }
  const GraphItem& item(std::uint32_t n) const { return items_[n]; }
  const GraphUnit& unit(UnitId u) const { return units_[u]; }
  const GraphFile& file(std::uint32_t n) const { return files_[n]; }
  std::string_view type_text(std::uint32_t n) const;
  std::span<const GraphInclude> includes() const { return includes_; }

  // The calls a unit makes, one per called unit, in the order of the first call;
  // a call's index in calls() is its position in the whole list.
  std::span<const GraphCall> calls_of(UnitId u) const;
  std::uint32_t first_call_index(UnitId u) const { return call_begin_[u]; }
  std::span<const GraphCall> calls() const { return calls_; }
  // The units that call `u`, each once.
  std::span<const UnitId> callers_of(UnitId u) const;
  // The items whose definition is `u`, in record (name) order.
  std::span<const std::uint32_t> items_of(UnitId u) const;

  // The item a unit is shown by: the first of its items, in record order, that is
  // defined in a source file and no ENTRY name; else its first item that is not
  // the pseudo item; 0 when it has none (such a unit is never shown).
  std::uint32_t name_item(UnitId u) const { return name_item_[u]; }
  std::string_view unit_name(UnitId u) const { return items_[name_item_[u]].name; }
  // A unit of the program: one of its items is defined in a source file.
  bool is_defined(UnitId u) const { return defined_[u]; }
  // A unit that only ENTRY names name.
  bool is_entry(UnitId u) const;
  // The item record named exactly `name`, or 0 (never the pseudo item).
  std::uint32_t find_item(std::string_view name) const;

 private:
  std::vector<GraphItem> items_{1};
  std::vector<bool> item_present_{false};
  std::vector<GraphUnit> units_{1};
  std::vector<bool> unit_present_{false};
  std::vector<GraphFile> files_{1};
  std::vector<bool> file_present_{false};
  std::vector<std::string> types_{1};
  std::vector<GraphInclude> includes_;

  struct RawCall {
    UnitId caller;
    std::uint32_t item;
    std::uint32_t line;
  };
  std::vector<RawCall> raw_calls_;

  void index_items();
  void link_entries();
  void index_calls();

  std::vector<std::uint32_t> call_begin_;  // unit_count() + 1 entries
  std::vector<GraphCall> calls_;
  std::vector<std::uint32_t> caller_begin_;
  std::vector<UnitId> callers_;
  std::vector<std::uint32_t> item_begin_;
  std::vector<std::uint32_t> unit_items_;
  std::vector<std::uint32_t> name_item_;
  std::vector<bool> defined_;
  std::unordered_map<std::string_view, std::uint32_t> by_name_;  // views into items_
};

// Reads every record of the five tables and of the include table (which `db`
// must have opened) into an indexed graph. Deleted records are left out; a
// reference to a record that is missing or deleted, a number field that holds
// no number and an include node whose parent its tree does not hold throw
// DamagedDatabase.
CallGraph load_call_graph(NavigatorDatabase& db);

}  // namespace trg::nav
