// trgn's modes. A damaged database ends the query with DamagedDatabase (thrown
// by the lookups), which trgn's main reports; records marked deleted are not
// there for any mode.
#include "navigator/console_navigator.h"

#include <cstdio>

#include "database/up_to_date.h"
#include "navigator/call_graph.h"
#include "navigator/display_path.h"
#include "navigator/graph_console.h"
#include "navigator/location_form.h"
#include "platform/command_runner.h"
#include "platform/file_system.h"
#include "platform/ignore_case.h"
#include "platform/keyboard.h"

namespace trg::nav {

namespace {

// A relative name that starts with '-' gets "./" so that the editor cannot take
// it for an option.
std::string path_word(const std::string& path) {
  // For example "-old.f" becomes "./-old.f"; a path that starts with '/' or with a drive letter is
  // returned as it is.
  if (path.starts_with('-')) return "./" + path;
  return path;
}

}  // namespace

ConsoleNavigator::ConsoleNavigator(NavigatorDatabase& db, const TrgnOptions& options,
                                   const Pattern& pattern, std::string editor_form,
                                   ConsoleOutput& output, int& exit_code)
    : db_(db),
      options_(options),
      pattern_(pattern),
      editor_form_(std::move(editor_form)),
      output_(output),
      exit_code_(exit_code) {}

// 100 is set before any mode runs, so a mode that finds nothing, or one that throws, leaves "not
// found"; each mode raises the code only as it prints results.
void ConsoleNavigator::run() {
  exit_code_ = kExitNotFound;
  if (options_.files) {
    list_files();
  } else if (options_.cross_reference) {
    cross_reference();
  } else if (options_.contents) {
    contents();
  } else if (options_.graph) {
    // The whole graph is read only for a graph query; load_call_graph throws DamagedDatabase for a
    // bad reference before this mode prints anything.
    print_graph_answer(load_call_graph(db_), *options_.graph, options_, output_, exit_code_);
  } else {
    search();
  }
}

void ConsoleNavigator::list_files() {
  // Record numbers run from 1 to record_count() inclusive; a deleted record comes back as an empty
  // optional and is skipped.
  for (std::uint32_t n = 1; n <= db_.record_count(NavTable::files); ++n) {
    const std::optional<FileRecord> file = db_.file(n);
    if (!file || file->is_pseudo()) continue;
    // The code is set before the print, so it already reads 101 if that write throws.
    exit_code_ = kExitFound;
    print(file->display_directory() + file->name + "\n");
  }
}

void ConsoleNavigator::cross_reference() {
  // The item name is matched exactly, and only the first matching record is used.
  const Pattern name{options_.item_name, PatternKind::exact};
  const std::uint32_t found = db_.search_text(NavTable::items, "NAME", name, 1);
  if (found == 0) return;
  const ItemRecord item = *db_.item(found);
  // The item and every name that shares its definition (-D aliases).
  for (std::uint32_t alias = db_.search_number(NavTable::items, "ID_D", item.definition, 1);
       alias != 0; alias = db_.search_number(NavTable::items, "ID_D", item.definition, alias + 1)) {
    // Every relation whose ID_S is this alias is a call of it or a further definition; both show
    // up in this search.
    for (std::uint32_t r = db_.search_number(NavTable::relations, "ID_S", alias, 1); r != 0;
         r = db_.search_number(NavTable::relations, "ID_S", alias, r + 1)) {
      const RelationRecord call = *db_.relation(r);
      if (!call.is_call) continue;  // a further definition: ID_S is a file there
      // The Reference names the table, record and field the number came from, so that a failed
      // lookup can say where the damage lies.
      const DefinitionRecord caller =
          db_.definition(Reference{NavTable::relations, r, "ID_D", call.definition});
      const FileRecord file =
          db_.file(Reference{NavTable::definitions, caller.number, "ID_SRC", caller.file});
      // Calls from units defined in the pseudo file (-D aliases, -LIB names) are not reported.
      if (file.is_pseudo()) continue;
      exit_code_ = kExitFound;
      print(file.display_directory() + file.name + "\t" + std::to_string(call.line) + "\n");
    }
  }
}

void ConsoleNavigator::contents() {
  // The wanted name is normalised like the stored paths and then compared ignoring case.
  const std::string wanted = normalise_path(options_.file_name);
  for (std::uint32_t n = 1; n <= db_.record_count(NavTable::files); ++n) {
    const std::optional<FileRecord> file = db_.file(n);
    if (!file || file->is_pseudo() || !equal_ignoring_case(file->display_path(), wanted)) {
      continue;
    }
    // The units whose ID_SRC is this file, then for each unit the items whose ID_D is that unit;
    // every defined name of a unit is printed with the unit's line, so aliases share a line.
    for (std::uint32_t d = db_.search_number(NavTable::definitions, "ID_SRC", n, 1); d != 0;
         d = db_.search_number(NavTable::definitions, "ID_SRC", n, d + 1)) {
      const DefinitionRecord unit = *db_.definition(d);
      for (std::uint32_t i = db_.search_number(NavTable::items, "ID_D", d, 1); i != 0;
           i = db_.search_number(NavTable::items, "ID_D", d, i + 1)) {
        const ItemRecord item = *db_.item(i);
        if (item.is_pseudo() || (item.status & kStatusDefined) == 0) continue;
        exit_code_ = kExitFound;
        print(item.name + "\t" + std::to_string(unit.line) + "\n");
      }
    }
    return;  // only the first file of that name
  }
}

void ConsoleNavigator::search() {
  // search_text returns the next matching record at or after the given number, or 0 when there is
  // none.
  std::uint32_t n = db_.search_text(NavTable::items, "NAME", pattern_, 1);
  if (n == 0) {
    // Batch mode prints nothing here; the exit code stays 100.
    if (!options_.batch) print("'" + pattern_.text + "' not found\n");
    return;
  }
  // Found is set as soon as one record matches, even if each match is skipped later as pseudo or
  // not located.
  exit_code_ = kExitFound;
  for (; n != 0; n = db_.search_text(NavTable::items, "NAME", pattern_, n + 1)) {
    const ItemRecord item = *db_.item(n);
    if (item.is_pseudo()) continue;
    if (options_.list || options_.list_numbers) {
      // The list forms show only names that are defined or called; -list_numbers adds the
      // definition record number.
      if ((item.status & (kStatusDefined | kStatusCalled)) == 0) continue;
      if (options_.list_numbers) {
        print(item.name + "\t" + std::to_string(item.definition) + "\n");
      } else {
        print(item.name + "\n");
      }
      continue;
    }
    // A record filter of 0 lets every definition through.
    if (options_.batch && options_.record_filter != 0 &&
        item.definition != options_.record_filter) {
      continue;
    }
    const ItemLocation location = db_.locate(item);
    if (!location.located()) continue;
    const std::string path = location.file.display_path();
    if (options_.batch) {
      print(fill_location_form(options_.batch_form, path, location.line) + "\n");
      // A source that differs from its recorded time or size only changes the exit code to 102;
      // its line is still printed.
      if (dbf::file_changed(path, "", location.file.time, location.file.size)) {
        exit_code_ = kExitFileChanged;
      }
    } else if (options_.editor) {
      // Q ends the whole search; N goes on to the next match.
      if (!offer_edit(item, location)) return;
    } else {
      std::string line;
      if (!location.type_text.empty()) line = location.type_text + " ";
      line += item.name + ": " + path + "(" + std::to_string(location.line) + ")\n";
      print(line);
    }
    // An exact pattern stops after the first match that is shown; matches that were skipped let
    // the loop go on.
    if (pattern_.kind == PatternKind::exact) return;
  }
}

bool ConsoleNavigator::offer_edit(const ItemRecord& item, const ItemLocation& location) {
  print("'" + item.name + "' found - edit? (Y[es] N[o] Q[uit]) ");
  char answer = ask();
  // Returns false only for Q; N skips this edit and keeps the search going.
  if (answer != 'Y') return answer == 'N';
  const std::string path = location.file.display_path();
  // The existence check and the editor use the path spelled as it is on disk, while the change
  // check uses the stored path.
  const std::string on_disk = platform::resolve_case(path);
  if (platform::file_status(on_disk).exists) {
    if (dbf::file_changed(path, "", location.file.time, location.file.size)) {
      print("file '" + path +
            "' has changed, database may be not up-to-date - continue? (Y[es] N[o] Q[uit]) ");
      answer = ask();
      if (answer != 'Y') return answer == 'N';
    }
  } else {
    // A missing file is reported, but the editor is still started with that path.
    print("error, file '" + path + "' not found\n");
  }
  const std::vector<std::string> command =
      platform::fill_command_template(editor_form_, path_word(on_disk), location.line);
  if (!command.empty()) {
    // Both the ConsoleOutput buffer and the C stdout buffer are emptied so that every prompt and
    // result is out before the editor takes the terminal.
    output_.flush();
    std::fflush(stdout);
    int error = 0;
    // A negative result means the command could not be started; `error` then holds the system
    // error number.
    if (platform::run_command(command, &error) < 0) {
      print("error - cannot start '" + command.front() + "': " + platform::error_text(error) +
            "\n");
    }
  }
  // True even when the editor failed to start, so the search goes on.
  return true;
}

char ConsoleNavigator::ask() {
  // The prompt must be visible before the wait for a key.
  output_.flush();
  for (;;) {
    int key = platform::read_key_no_echo();
    // A negative key is the end of input, which answers Q.
    if (key < 0) key = 'Q';
    // Lower-case letters are taken as upper case; any key other than Y, N or Q is ignored and the
    // loop waits again.
    if (key >= 'a' && key <= 'z') key = key - 'a' + 'A';
    if (key == 'Y' || key == 'N' || key == 'Q') {
      const char answer = static_cast<char>(key);
      // Keys are read without echo, so the accepted answer is printed here.
      print(std::string(1, answer) + "\n");
      return answer;
    }
  }
}

}  // namespace trg::nav
