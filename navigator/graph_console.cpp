// trgn's forms of the graph answers.
#include "navigator/graph_console.h"

#include <vector>

#include "database/up_to_date.h"
#include "navigator/location_form.h"

namespace trg::nav {

namespace {

// Prints one answer for trgn, writing through `output_` and raising the caller's `exit_code` in
// place. The per-file check cache in `changed_` lives as long as the printer, which lives for one
// call of print_graph_answer.
class GraphPrinter {
 public:
  // `changed_` is indexed by file record, so every `GraphEntry::file` must be below
  // `graph.file_count()`. Every file starts as unknown and is checked at most once.
  GraphPrinter(const CallGraph& graph, const TrgnOptions& options, ConsoleOutput& output,
               int& exit_code)
      : graph_(graph),
        options_(options),
        output_(output),
        exit_code_(exit_code),
        changed_(graph.file_count(), Changed::unknown) {}

  // A failed outcome, or an answer with no groups, leaves the exit code as the caller set it. Only
  // a non-empty answer sets kExitFound, and it does so before printing. That lets place() raise it
  // to kExitFileChanged afterwards without being overwritten.
  void print(const GraphRequest& request, const GraphAnswer& answer) {
    if (answer.outcome != GraphOutcome::answered) {
      if (!options_.batch) message(answer);
      return;
    }
    if (answer.groups.empty()) {
      if (!options_.batch && request.query == GraphQuery::paths) {
        // The bound quoted is the requested maximum. For example, max_length 1 prints "within 1
        // call" and 20 prints "within 20 calls".
        const std::uint32_t calls = request.max_length;
        output_.write("no call path from " + request.from + " to " + request.to + " within " +
                      std::to_string(calls) + (calls == 1 ? " call\n" : " calls\n"));
      }
      return;
    }
    exit_code_ = kExitFound;
    switch (request.query) {
      case GraphQuery::paths:
        paths(answer);
        break;
      case GraphQuery::unreached:
        unreached(answer);
        break;
      case GraphQuery::cycles:
        cycles(answer);
        break;
      case GraphQuery::impact:
        impact(answer);
        break;
    }
  }

 private:
  // Three states, so a file's change check runs only the first time an entry names it.
  enum class Changed { unknown, no, yes };

  void message(const GraphAnswer& answer) {
    switch (answer.outcome) {
      case GraphOutcome::answered:
        break;
      case GraphOutcome::not_found:
        for (const std::string& name : answer.missing) output_.write("'" + name + "' not found\n");
        break;
      case GraphOutcome::no_main_program:
        output_.write("no main program found - name a start item: -UNREACHED=name\n");
        break;
      case GraphOutcome::no_common_blocks:
        output_.write("no COMMON blocks in the database - analyse with -COMMON\n");
        break;
    }
  }

  // The batch form filled with the entry's place; a file that changed since the
  // database was written makes the exit code 102.
  std::string place(const GraphEntry& entry) {
    // Entries without a place get an empty place field and never touch the exit code.
    if (entry.file == 0) return "";
    const GraphFile& file = graph_.file(entry.file);
    const std::string path = file.path();
    Changed& changed = changed_[entry.file];
    if (changed == Changed::unknown) {
      changed = dbf::file_changed(path, "", file.time, file.size) ? Changed::yes : Changed::no;
    }
    // Nothing in this class lowers the code again, so one changed file anywhere in the answer
    // makes the whole run end with kExitFileChanged.
    if (changed == Changed::yes) exit_code_ = kExitFileChanged;
    return fill_location_form(options_.batch_form, path, entry.line);
  }

  // Paths and cycles in batch form: each unit of group k on a line "k\tname\tplace".
  void numbered_groups(const GraphAnswer& answer) {
    std::size_t number = 0;
    for (const std::vector<GraphEntry>& group : answer.groups) {
      ++number;
      for (const GraphEntry& entry : group) {
        write(std::to_string(number) + "\t" + entry.name + "\t" + place(entry) + "\n");
      }
    }
  }

  // Unreached and impact groups carry one line of interest each, so only the first entry of each
  // group is printed.
  void named_places(const GraphAnswer& answer) {
    for (const std::vector<GraphEntry>& group : answer.groups) {
      write(group.front().name + "\t" + place(group.front()) + "\n");
    }
  }

  void paths(const GraphAnswer& answer) {
    if (options_.batch) return numbered_groups(answer);
    for (const std::vector<GraphEntry>& path : answer.groups) {
      std::string line;
      for (const GraphEntry& entry : path) {
        if (!line.empty()) line += " -> ";
        line += entry.name;
      }
      write(line + "\n");
    }
  }

  void unreached(const GraphAnswer& answer) {
    if (options_.batch) return named_places(answer);
    // The groups come sorted by file record, so a path header is written only when the file
    // differs from the previous group's.
    std::uint32_t file = 0;
    for (const std::vector<GraphEntry>& group : answer.groups) {
      const GraphEntry& entry = group.front();
      if (entry.file != file) {
        file = entry.file;
        write(graph_.file(file).path() + "\n");
      }
      write("\t" + entry.name + "\t" + std::to_string(entry.line) + "\n");
    }
  }

  void cycles(const GraphAnswer& answer) {
    if (options_.batch) return numbered_groups(answer);
    for (const std::vector<GraphEntry>& cycle : answer.groups) {
      // A component of one unit is reported only because it calls itself.
      if (cycle.size() == 1) {
        write("self call: " + cycle.front().name + "\n");
        continue;
      }
      std::string line = "cycle of " + std::to_string(cycle.size()) + " units:";
      for (const GraphEntry& entry : cycle) line += " " + entry.name;
      write(line + "\n");
    }
  }

  void impact(const GraphAnswer& answer) {
    if (options_.batch) return named_places(answer);
    for (const std::vector<GraphEntry>& group : answer.groups) {
      const GraphEntry& entry = group.front();
      std::string line;
      // Type text and place are each left out when empty, so the line shrinks to "NAME: reason"
      // for an entry with neither.
      if (!entry.type.empty()) line = entry.type + " ";
      line += entry.name + ": ";
      if (entry.file != 0) {
        line += graph_.file(entry.file).path() + "(" + std::to_string(entry.line) + ") ";
      }
      write(line + entry.reason + "\n");
    }
  }

  void write(const std::string& text) { output_.write(text); }

  const CallGraph& graph_;
  const TrgnOptions& options_;
  ConsoleOutput& output_;
  int& exit_code_;
  std::vector<Changed> changed_;
};

}  // namespace

void print_graph_answer(const CallGraph& graph, const GraphRequest& request,
                        const TrgnOptions& options, ConsoleOutput& output, int& exit_code) {
  // The printer is a temporary: the query is answered and printed in one statement, and the
  // file-change cache starts empty on every call.
  GraphPrinter(graph, options, output, exit_code)
      .print(request, answer_graph_query(graph, request));
}

}  // namespace trg::nav
