// The modes of trgn over an open database: the file list (-F), the cross
// reference of an item (-R), the contents of a file (-D), the queries over the
// whole call graph (-PATHS, -UNREACHED, -CYCLES, -IMPACT) and the pattern search
// with its list, batch and editor forms. Results go to a ConsoleOutput; the exit
// code is kept up to date as the results come, so it is right even when a write
// failure or a lack of memory ends the run half-way. The lookups throw
// DamagedDatabase out of run() when the database is damaged.
#pragma once

#include <string>

#include "navigator/console_output.h"
#include "navigator/navigator_database.h"
#include "navigator/pattern.h"
#include "navigator/trgn_options.h"

namespace trg::nav {

inline constexpr int kExitNotFound = 100;
inline constexpr int kExitFound = 101;
inline constexpr int kExitFileChanged = 102;

class ConsoleNavigator {
 public:
  // `editor_form` is the editor command form ("vi +%d %s"); all references must
  // outlive the navigator. `exit_code` receives 100 at once and then 101 or 102.
  ConsoleNavigator(NavigatorDatabase& db, const TrgnOptions& options, const Pattern& pattern,
                   std::string editor_form, ConsoleOutput& output, int& exit_code);

  // Runs the first mode that applies: -F, -R, -D, a graph query, else the search.
  // A graph query needs the include table open.
  void run();

 private:
  void list_files();
  void cross_reference();
  void contents();
  void search();
  // Asks whether to edit the match; returns false when the search is to end (Q).
  bool offer_edit(const ItemRecord& item, const ItemLocation& location);
  // Reads keys until Y, N or Q (upper-cased) and echoes the answer; the end of
  // input answers Q.
  char ask();
  void print(const std::string& text) { output_.write(text); }

  NavigatorDatabase& db_;
  const TrgnOptions& options_;
  const Pattern& pattern_;
  std::string editor_form_;
  ConsoleOutput& output_;
  int& exit_code_;
};

}  // namespace trg::nav
