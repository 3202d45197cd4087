// Appends N item-table records (every field set, as the database writer does),
// then reads them back in order, and prints the times. With --flush-each the
// table is flushed after every append: the count on disk is then rewritten per
// record, which shows what batching the appends saves.
//
//   dbf_append_bench [--flush-each] [records] [directory]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "database/database_table.h"

namespace {

class StderrSink : public trg::dbf::DbfMessageSink {
 public:
  void report(std::string_view text) override { std::fwrite(text.data(), 1, text.size(), stderr); }
};

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace trg::dbf;
  bool flush_each = false;
  int arg = 1;
  if (arg < argc && std::string(argv[arg]) == "--flush-each") {
    flush_each = true;
    ++arg;
  }
  const std::uint32_t count =
      arg < argc ? static_cast<std::uint32_t>(std::atol(argv[arg++])) : 500000;
  const std::string directory = arg < argc ? argv[arg++] : ".";
  const std::string base = directory + "/BENCH";
  StderrSink sink;

  auto start = std::chrono::steady_clock::now();
  auto table = create_database_table(TableKind::items, NumberWidths::widened, base, sink);
  if (table == nullptr) return 1;
  std::string name;
  for (std::uint32_t i = 1; i <= count; ++i) {
    name = "ITEM_" + std::to_string(i);
    bool ok = table->set_text("NAME", name) && table->set_number("ID_D", i) &&
              table->set_number("STATUS", 0x8) && table->set_number("MCNT", 0) &&
              table->append_record();
    if (ok && flush_each) ok = table->flush();
    if (!ok) {
      std::fprintf(stderr, "append %u failed: %s\n", i,
                   dbf_error_name(table->last_failure().error));
      return 1;
    }
  }
  if (!table->close()) return 1;
  const double write_seconds = seconds_since(start);

  start = std::chrono::steady_clock::now();
  table = open_database_table(TableKind::items, base, sink);
  if (table == nullptr) return 1;
  std::int64_t sum = 0;
  for (std::uint32_t n = 1; table->read_record(n); ++n) {
    std::int64_t id = 0;
    if (!table->get_text("NAME", &name) || !table->get_number("ID_D", &id)) return 1;
    sum += id;
  }
  const double read_seconds = seconds_since(start);
  std::printf(
      "%u records of %zu bytes%s: append %.3f s (%.2f us/record), read %.3f s (check %lld)\n",
      count, table->record_length(), flush_each ? ", flushed after each append" : "", write_seconds,
      write_seconds * 1e6 / count, read_seconds, static_cast<long long>(sum));
  return 0;
}
