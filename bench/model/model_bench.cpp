// Times the program model far beyond real trees: one million units in a thousand
// files with five calls each (five million calls), one routine called from a tenth
// of them, a call chain through a tenth of them, and calls of undefined names. The
// other calls go to any unit with equal chance (the worst case for the caches) or,
// with "skewed", mostly to a few popular routines, as in real libraries.
// Times are processor seconds.
// Usage: model_bench [items] [uniform|skewed]   (default: 1000000, both)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analyzer/model/item_index.h"
#include "analyzer/model/model.h"
#include "analyzer/run/analyzer_host.h"
#include "analyzer/run/engine.h"

namespace {

using namespace trg::model;
// Processor time of this process: other builds on a shared machine stretch the
// wall clock but hardly this.
class Stopwatch {
 public:
  double lap() {
    std::clock_t now = std::clock();
    double seconds = static_cast<double>(now - last_) / CLOCKS_PER_SEC;
    last_ = now;
    return seconds;
  }

 private:
  std::clock_t last_ = std::clock();
};

// Distinct names whose order has nothing to do with their creation order, made in
// a small buffer as a scanner would hold them.
std::string_view unit_name(unsigned i, char (&buffer)[24]) {
  unsigned scramble = (i * 2654435761u) >> 7;
  int length = std::snprintf(buffer, sizeof buffer, "%c%c%u", 'A' + scramble % 26,
                             'A' + (scramble / 26) % 26, i);
  return std::string_view(buffer, static_cast<std::size_t>(length));
}

void run(unsigned items, bool skewed) {
  constexpr unsigned kCallsPerUnit = 5;
  constexpr unsigned kFiles = 1000;
  const unsigned chain = items / 10;

  trg::ConsoleHost host;
  trg::Engine engine(host);
  unsigned no_warnings = 0;
  engine.messages.bind_warning_mask(&no_warnings);
  FixedPosition position;
  auto model = std::make_unique<Model>(engine.messages, &position);
  std::mt19937_64 random(20240601);
  std::uniform_int_distribution<unsigned> any_unit(0, items - 1);
  std::uniform_int_distribution<unsigned> popular(0, items / 100);
  std::uniform_int_distribution<unsigned> percent(0, 99);
  char name[24];
  char callee[24];

  Stopwatch watch;
  std::vector<SourceFile*> files;
  for (unsigned f = 0; f < kFiles; ++f) {
    char path[64];
    std::snprintf(path, sizeof path, "/bench/dir%02u/FILE%04u.F", f % 50, f);
    files.push_back(model->find_or_add_file(path));
  }
  model->enter_pseudo_item();
  unsigned long calls = 0;
  for (unsigned i = 0; i < items; ++i) {
    unsigned line = 1 + (i / kFiles) * 20;
    position.set(files[i % kFiles], line, i * 20);
    Item* unit = model->note_item(unit_name(i, name), i % 7 ? "SUBROUTINE" : "INTEGER FUNCTION",
                                  kStatusDefined);
    for (unsigned k = 0; k < kCallsPerUnit; ++k) {
      position.set(files[i % kFiles], line + 1 + k, i * 20 + 1 + k);
      if (k == 0 && i % 10 == 0) {
        model->add_call("XERBLA", unit);
      } else if (k == 1 && i + 1 < chain) {
        model->add_call(unit_name(i + 1, callee), unit);
      } else if (k == 2 && i % 20 == 0) {
        std::snprintf(callee, sizeof callee, "EXT%u", i);  // never defined
        model->add_call(callee, unit);
      } else {
        unsigned target = skewed && percent(random) < 80 ? popular(random) : any_unit(random);
        model->add_call(unit_name(target, callee), unit);
      }
      ++calls;
    }
  }
  double build = watch.lap();
  std::printf("%s calls: %zu items, %lu calls, %zu files\n", skewed ? "skewed" : "uniform",
              model->item_count(), calls, model->files().size());
  std::printf("  build (note_item, add_call)      %7.3f s\n", build);

  ItemIndex& index = model->build_item_index();
  std::printf("  build_item_index, all steps      %7.3f s\n", watch.lap());
  std::printf("    (max call depth %u, %u nodes, %lu connections, %zu callers of XERBLA)\n",
              model->max_call_depth(), model->defined_or_called_count(),
              model->caller_relation_count(), model->find_item("XERBLA")->body->callers.size());

  // Its steps again, one by one.
  index.sort(ItemOrder::by_call_depth);
  std::printf("    sort by call depth             %7.3f s\n", watch.lap());
  index.sort(ItemOrder::by_name);
  std::printf("    sort by name                   %7.3f s\n", watch.lap());
  count_calls(index);
  std::printf("    count_calls                    %7.3f s\n", watch.lap());
  compute_call_depth(index);
  std::printf("    compute_call_depth             %7.3f s\n", watch.lap());

  std::size_t found = 0;
  for (unsigned i = 0; i < items; ++i) {
    found += model->find_item(unit_name(any_unit(random), name)) != nullptr;
  }
  std::printf("  %u x find_item              %7.3f s\n", items, watch.lap());
  model.reset();
  std::printf("  free the model                   %7.3f s\n", watch.lap());
  if (found != items) std::printf("  lookups failed\n");
}

}  // namespace

int main(int argc, char** argv) {
  unsigned items = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 1000000u;
  if (items < 100) items = 100;
  const char* mode = argc > 2 ? argv[2] : "";
  if (std::strcmp(mode, "skewed") != 0) run(items, false);
  if (std::strcmp(mode, "uniform") != 0) run(items, true);
  return 0;
}
