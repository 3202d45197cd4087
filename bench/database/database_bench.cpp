// Times the database writer and reader on a synthetic model: by default 30000
// units in 2000 files with ten calls each (300000 calls), a few includes per file
// and some redefinitions, about twice LAPACK's SRC folder in items and several
// times its calls. Times are wall-clock seconds, table I/O included.
//
//   database_bench [units] [directory]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "analyzer/model/model.h"
#include "analyzer/run/analyzer_host.h"
#include "analyzer/run/engine.h"
#include "database/database_reader.h"
#include "database/database_writer.h"

namespace {

using namespace trg::model;

// Discards every text the engine shows, so nothing is printed during the timed write and read.
class QuietScreen final : public trg::ScreenSink {
 public:
  void show(std::string_view) override {}
};

// Host for the engine in main: a silent screen, a null event pump and console dialogs.
class QuietHost final : public trg::AnalyzerHost {
 public:
  trg::ScreenSink& screen() override { return screen_; }
  trg::platform::EventPump& events() override { return events_; }
  trg::platform::Dialogs& dialogs() override { return dialogs_; }

 private:
  QuietScreen screen_;
  trg::platform::NullEventPump events_;
  trg::platform::ConsoleDialogs dialogs_;
};

// Wall-clock seconds since start; steady_clock, so clock adjustments during a run don't bend the
// result.
double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// at is the position object the written model was created with in main, so each at.set before
// note_item, add_call or note_redefinition sets the file and line that record gets.
void build(Model& model, FixedPosition& at, unsigned units) {
  constexpr unsigned kCallsPerUnit = 10;
  // About fifteen units per file: 30000 units give 2001 files. The +1 keeps at least one file when
  // units is below 15, so u % file_count never divides by zero.
  const unsigned file_count = units / 15 + 1;
  std::vector<SourceFile*> files;
  std::vector<SourceFile*> includes;
  for (unsigned f = 0; f < file_count; ++f) {
    files.push_back(model.find_or_add_file("/lapack/SRC/f" + std::to_string(f) + ".f"));
    files.back()->flags = kFileSource;
    files.back()->size = 4000 + f;
  }
  for (unsigned i = 0; i < 20; ++i) {
    includes.push_back(model.find_or_add_file("/lapack/INCLUDE/i" + std::to_string(i) + ".h"));
    includes.back()->flags = kFileInclude;
  }
  // Fixed seed, so the same units count gives the same names and call targets on every run.
  std::mt19937 random(4711);
  // Each file gets a two-level include tree, e.g. for f = 3: i3 with i4 nested below it, and i10
  // beside it at the top.
  for (unsigned f = 0; f < file_count; ++f) {
    IncludeNode* node = model.add_include_node(files[f]->include_tree, includes[f % 20]);
    model.add_include_node(node, includes[(f + 1) % 20]);
    model.add_include_node(files[f]->include_tree, includes[(f + 7) % 20]);
  }
  model.enter_pseudo_item();
  std::vector<Item*> made;
  for (unsigned u = 0; u < units; ++u) {
    at.set(files[u % file_count], 1 + (u / file_count) * 200);
    // Appended rather than "U" + ...: GCC 12 warns falsely about the latter (-Wrestrict).
    std::string name = "U";
    name += std::to_string(random());
    // Units with u % 3 == 0 are functions; the others are subroutines.
    Item* unit =
        model.note_item(name, u % 3 ? "SUBROUTINE" : "DOUBLE PRECISION FUNCTION", kStatusDefined);
    unit->body->byte_count = 5000;
    unit->body->line_count = 150;
    made.push_back(unit);
  }
  for (unsigned u = 0; u < units; ++u) {
    for (unsigned c = 0; c < kCallsPerUnit; ++c) {
      at.set(files[u % file_count], 10 + c);
      model.add_call(made[random() % units]->name, made[u]);
    }
    if (u % 100 == 0) {
      at.set(files[(u + 1) % file_count], 5000);
      model.note_redefinition(made[u], "SUBROUTINE");
    }
  }
  at.set(nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  // atol turns non-numeric text into 0; with 0 units only files and includes are built.
  const unsigned units = argc > 1 ? static_cast<unsigned>(std::atol(argv[1])) : 30000;
  // Path stem the tables are written under and then read back from.
  const std::string base = std::string(argc > 2 ? argv[2] : ".") + "/BENCH";

  QuietHost host;
  trg::Engine engine(host);
  unsigned no_warnings = 0;
  engine.messages.bind_warning_mask(&no_warnings);
  FixedPosition at;
  auto written = std::make_unique<Model>(engine.messages, &at);
  build(*written, at, units);
  written->build_item_index();
  unsigned long calls = 0;
  // Counted before timing, for the comparison printed at the end.
  for (const Item& item : written->items()) calls += item.body->calls.size();

  auto start = std::chrono::steady_clock::now();
  if (!trg::database::write_database(*written, {base, {}, {}}, engine)) return 1;
  const double write_time = seconds_since(start);

  // The read model gets no position object; it enters the pseudo item before reading, as the
  // written one did before building.
  auto read = std::make_unique<Model>(engine.messages);
  read->enter_pseudo_item();
  start = std::chrono::steady_clock::now();
  // Any outcome but ReadOutcome::read ends the run with status 1 and no output.
  if (trg::database::read_database(*read, {base, false}, engine) !=
      trg::database::ReadOutcome::read) {
    return 1;
  }
  const double read_time = seconds_since(start);

  unsigned long calls_read = 0;
  for (const Item& item : read->items()) calls_read += item.body->calls.size();
  // MISMATCH is appended when the item count or the call total read back differs from what was
  // written.
  std::printf(
      "%zu items, %lu calls, %zu files: write %.3f s, read %.3f s%s\n", written->item_count(),
      calls, written->files().size(), write_time, read_time,
      read->item_count() == written->item_count() && calls_read == calls ? "" : " (MISMATCH)");
  return 0;
}
