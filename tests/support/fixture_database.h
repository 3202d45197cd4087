// Writes small analysis databases for the navigator's unit tests through the
// record layer, in either table layout, numbered and ordered as `trg -G` stores a
// model: items sorted by name, bodies numbered by first use in that order with
// their calls after their first item, files sorted by name (the pseudo file, whose
// name is empty, first). Fields the navigators never read are written as 0.
// Whole-program tests use databases written by trg itself.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "database/database_table.h"
#include "database/message_sink.h"
#include "platform/file_system.h"
#include "platform/file_time_value.h"
#include "platform/ignore_case.h"

namespace trg::testing {

// Holds files, bodies and items in creation order, with items pointing at bodies by index so
// several names can share one body; only write() sorts and numbers them into table records.
class FixtureDatabase {
 public:
  // Status bits are ORed into both the item and its body, and the items table stores the two
  // combined.
  static constexpr std::uint32_t kDefined = 0x1, kCalled = 0x2, kLibrary = 0x4000;

  // File index 0 is the pseudo file: its name is empty, so it sorts first, and file_index() falls
  // back to it. Item 0 is the "<possible error?>" entry with an empty type in that file.
  FixtureDatabase() {
    files_.push_back({"user defined name", ""});
    new_item("<possible error?>", new_body("", 0, 0));
  }

  // A source file; FTIME and SIZE are taken from the file on disk when the
  // database is written.
  void file(const std::string& path) {
    // With no slash, rfind gives npos and npos + 1 wraps to 0, so the directory is empty and the
    // name is the whole path; "/src/A.FOR" gives "/src/" and "A.FOR".
    const std::size_t slash = path.rfind('/');
    files_.push_back({path.substr(0, slash + 1), path.substr(slash + 1)});
  }

  // A unit header defining `name` (once); `path` must have been given to file().
  void define(const std::string& name, const std::string& type, const std::string& path,
              unsigned line) {
    // A path never given to file() yields 0, the pseudo file.
    const int file = file_index(path);
    int item = find_item(name);
    // An item already created by call() keeps its body, which is then overwritten with the
    // definition's type, file and line.
    if (item < 0) item = new_item(name, new_body(type, file, line));
    Body& body = bodies_[items_[item].body];
    body.type = type;
    body.file = file;
    body.line = line;
    body.status |= kDefined;
    items_[item].status |= kDefined;
  }

  // A call in `caller`'s file; a new callee is located at this call.
  void call(const std::string& caller, const std::string& callee, unsigned line) {
    // `caller` must already be an item; a callee seen for the first time gets a body in the
    // caller's file at the call line.
    int target = find_item(callee);
    const Body& from = bodies_[items_[find_item(caller)].body];
    if (target < 0) target = new_item(callee, new_body("", from.file, line));
    items_[target].status |= kCalled;
    bodies_[items_[target].body].status |= kCalled;
    // The caller is looked up again because new_body() may have reallocated bodies_, which leaves
    // `from` pointing at old storage.
    bodies_[items_[find_item(caller)].body].calls.push_back({target, line});
  }

  // -LIB name: an item in the pseudo file.
  void library_name(const std::string& name) {
    items_[new_item(name, new_body("", 0, 0))].status |= kLibrary;
  }

  // Writes the six tables under `base_name`; false when one cannot be created.
  bool write(const std::string& base_name,
             dbf::NumberWidths widths = dbf::NumberWidths::standard) const {
    std::vector<int> order(items_.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // A stable, case-insensitive sort, so names that differ only in case keep their creation
    // order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return compare_ignoring_case(items_[a].name, items_[b].name) < 0;
    });
    std::vector<int> file_order(files_.size());
    for (std::size_t i = 0; i < file_order.size(); ++i) file_order[i] = static_cast<int>(i);
    // Ties on the file name are broken by directory, and the empty pseudo name sorts before every
    // real file.
    std::stable_sort(file_order.begin(), file_order.end(), [&](int a, int b) {
      const int by_name = compare_ignoring_case(files_[a].name, files_[b].name);
      if (by_name != 0) return by_name < 0;
      return compare_ignoring_case(files_[a].directory, files_[b].directory) < 0;
    });
    std::vector<int> file_number(files_.size()), item_number(items_.size());
    // Record numbers start at 1, in sorted order.
    for (std::size_t k = 0; k < file_order.size(); ++k) file_number[file_order[k]] = k + 1;
    for (std::size_t k = 0; k < order.size(); ++k) item_number[order[k]] = k + 1;
    // The empty type is always number 1. Other texts are numbered by first use while bodies are
    // written; emplace keeps an existing number, so the first "SUBROUTINE" gets 2 and every later
    // one reuses it.
    std::map<std::string, int> type_number{{"", 1}};
    std::vector<std::string> types{""};
    auto type_of = [&](const std::string& text) {
      auto [it, added] = type_number.emplace(text, static_cast<int>(types.size()) + 1);
      if (added) types.push_back(text);
      return it->second;
    };

    // Messages from table creation are discarded; only the returned pointers tell failure.
    struct : dbf::DbfMessageSink {
      void report(std::string_view) override {}
    } sink;
    auto create = [&](dbf::TableKind kind) {
      return dbf::create_database_table(kind, widths, base_name, sink);
    };
    auto fs = create(dbf::TableKind::items), fd = create(dbf::TableKind::definitions),
         fe = create(dbf::TableKind::relations), ff = create(dbf::TableKind::files),
         fi = create(dbf::TableKind::includes), fn = create(dbf::TableKind::types);
    // The includes table is created but no records are ever written to it.
    if (!fs || !fd || !fe || !ff || !fi || !fn) return false;
    bool ok = true;
    std::vector<int> body_number(bodies_.size(), 0);
    int bodies_written = 0;
    for (int i : order) {
      const Item& item = items_[i];
      const Body& body = bodies_[item.body];
      // A body is numbered when the first item using it is written in name order; a later item
      // sharing it writes the same ID_D. For example, names B and A on one body give A body 1 and
      // B body 1.
      const bool first_use = body_number[item.body] == 0;
      if (first_use) body_number[item.body] = ++bodies_written;
      // Within a chain, && stops at the first failing call, so that record is not appended; `ok`
      // stays false but the later records are still attempted.
      ok &= fs->set_text("NAME", item.name) && fs->set_number("ID_D", body_number[item.body]) &&
            fs->set_number("STATUS", item.status | body.status) && fs->set_number("MCNT", 0) &&
            fs->append_record();
      // Each body's definition and calls are written only once, right after its first item, which
      // keeps the bodies table in step with body_number.
      if (first_use) {
        ok &= fd->set_number("ID_N", type_of(body.type)) &&
              fd->set_number("ID_SRC", file_number[body.file]) &&
              fd->set_number("LINE", body.line) && fd->set_number("F_BYTES", 0) &&
              fd->set_number("F_CBYTES", 0) && fd->set_number("F_LINES", 0) &&
              fd->set_number("F_CTRLS", 0) && fd->set_number("STATUS", body.status) &&
              fd->append_record();
        for (const Call& c : body.calls) {
          // ID_S is the callee's item record number; calls follow the order in which call() added
          // them.
          ok &= fe->set_text("TYPE", "E") && fe->set_number("ID_D", body_number[item.body]) &&
                fe->set_number("ID_N", 0) && fe->set_number("ID_S", item_number[c.item]) &&
                fe->set_number("LINE", c.line) && fe->append_record();
        }
      }
    }
    for (int f : file_order) {
      const File& file = files_[f];
      const std::string path = file.directory + file.name;
      // The pseudo file gets size and time 0; for real files both are read from disk when write()
      // runs.
      const bool real = !file.name.empty();
      const auto size = real ? platform::file_status(path).size : 0;
      const auto time =
          real ? static_cast<std::int32_t>(platform::file_time_value_of_path(path)) : 0;
      ok &= ff->set_text("FNAME", file.name) && ff->set_text("PATH", file.directory) &&
            ff->set_text("DRIVE", "") && ff->set_number("FTIME", time) &&
            ff->set_number("SIZE", static_cast<std::int64_t>(size));
      for (const char* zero : {"CBYTES", "LINES", "LOC", "CNT", "MCNT", "FLAG"}) {
        ok &= ff->set_number(zero, 0);
      }
      ok &= ff->append_record();
    }
    // Types are written in numbering order, so record k holds type number k.
    for (const std::string& text : types) ok &= fn->set_text("NAME", text) && fn->append_record();
    // All six tables are closed even when an earlier step failed.
    for (auto* table : {fs.get(), fd.get(), fe.get(), ff.get(), fi.get(), fn.get()}) {
      ok &= table->close();
    }
    return ok;
  }

 private:
  struct File {
    std::string directory;
    std::string name;
  };
  struct Call {
    int item;
    unsigned line;
  };
  struct Body {
    std::string type;
    int file;
    unsigned line;
    std::uint32_t status = 0;
    std::vector<Call> calls;
  };
  struct Item {
    std::string name;
    int body;
    std::uint32_t status = 0;
  };

  int new_body(const std::string& type, int file, unsigned line) {
    bodies_.push_back(Body{type, file, line, 0, {}});
    return static_cast<int>(bodies_.size()) - 1;
  }
  int new_item(const std::string& name, int body) {
    items_.push_back(Item{name, body, 0});
    return static_cast<int>(items_.size()) - 1;
  }
  int find_item(const std::string& name) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].name == name) return static_cast<int>(i);
    }
    return -1;
  }
  int file_index(const std::string& path) const {
    for (std::size_t i = 1; i < files_.size(); ++i) {
      if (files_[i].directory + files_[i].name == path) return static_cast<int>(i);
    }
    return 0;
  }

  std::vector<File> files_;
  std::vector<Body> bodies_;
  std::vector<Item> items_;
};

}  // namespace trg::testing
