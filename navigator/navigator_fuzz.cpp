// libFuzzer target: a small analysis database with one of its six tables
// damaged by the input, then every mode of trgn and every library query over it,
// the graph queries among them.
// Whatever the tables hold, each query must end with an answer, "not found" or
// the damage named: no crash, no hang, no huge allocation.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "navigator/library_queries.h"
#include "navigator/trgn_main.h"
#include "tests/support/fixture_database.h"

namespace {

constexpr const char* kTables[] = {"PFS.DBF", "PFD.DBF", "PFE.DBF",
                                   "PFF.DBF", "PFN.DBF", "PFI.DBF"};

std::string read_all(const std::string& path) {
  std::string bytes;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char block[4096];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
      bytes.append(block, got);
    }
    std::fclose(file);
  }
  return bytes;
}

void write_all(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// The database written once per process (tmpfs: rewriting is cheap there): a.f
// with SUBROUTINE ABC calling XYZ, LIBF and ABCD, which calls ABC back.
struct Database {
  Database() {
    char pattern[] = "/dev/shm/nav-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    dir = pattern;
    write_all(dir + "/a.f", "      SUBROUTINE ABC\n");
    trg::testing::FixtureDatabase db;
    db.library_name("LIBF");
    db.file(dir + "/a.f");
    db.define("ABC", "SUBROUTINE", dir + "/a.f", 1);
    db.call("ABC", "XYZ", 2);
    db.call("ABC", "LIBF", 3);
    db.call("ABC", "ABCD", 4);
    db.define("ABCD", "INTEGER FUNCTION", dir + "/a.f", 5);
    db.call("ABCD", "ABC", 6);
    if (!db.write(dir + "/P")) std::abort();
    for (const char* table : kTables) pristine.push_back(read_all(dir + "/" + table));
  }
  ~Database() {
    for (const char* name :
         {"PFS.DBF", "PFD.DBF", "PFE.DBF", "PFF.DBF", "PFI.DBF", "PFN.DBF", "a.f", "out"}) {
      ::unlink((dir + "/" + name).c_str());
    }
    ::rmdir(dir.c_str());
  }
  std::string dir;
  std::vector<std::string> pristine;
};

const Database& database() {
  static const Database instance;
  return instance;
}

}  // namespace

// The first byte picks the table; with its high bit set the rest replaces the
// whole file, otherwise it is laid over the records from the offset that the next
// two bytes give, so that most inputs pass the header and reach the queries.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trg::nav;
  const Database& db = database();
  if (size < 3) return 0;
  for (std::size_t i = 0; i < db.pristine.size(); ++i) {
    write_all(db.dir + "/" + kTables[i], db.pristine[i]);
  }
  const std::size_t which = data[0] % db.pristine.size();
  std::string table = db.pristine[which];
  if (data[0] & 0x80) {
    table.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  } else {
    const std::size_t header =
        static_cast<unsigned char>(table[8]) + 256u * static_cast<unsigned char>(table[9]);
    const std::size_t area = table.size() - header;
    std::size_t at = header + (data[1] + 256u * data[2]) % area;
    for (std::size_t i = 3; i < size && at < table.size(); ++i) {
      table[at++] = static_cast<char>(data[i]);
    }
  }
  write_all(db.dir + "/" + kTables[which], table);

  const std::string base = "-f" + db.dir + "/P";
  const std::string out = "-o" + db.dir + "/out";
  const std::vector<std::vector<std::string>> queries = {
      {base, out, "*"},
      {base, out, "-b", "*"},
      {base, out, "-B", "*"},
      {base, out, "-F"},
      {base, out, "-RABC"},
      {base, out, "-D" + db.dir + "/a.f"},
      {base, out, "abc*"},
      {base, out, "-r2", "-b", "abc*"},
      {base, out, "-CYCLES"},
      {base, out, "-UNREACHED"},
      {base, out, "-UNREACHED=ABCD"},
      {base, out, "-PATHS=ABC,ABC"},
      {base, out, "-b", "-PATHS=ABC,XYZ,3,2"},
      {base, out, "-IMPACT=a.f"},
      {base, out, "-IMPACT=/ABC/"},
  };
  for (const auto& query : queries) {
    const int code = trgn_main(query);
    if (code != 100 && code != 101 && code != 102) std::abort();
  }
  SteppingState state;
  for (LibraryQuery query :
       {LibraryQuery::location, LibraryQuery::first_name, LibraryQuery::next_name,
        LibraryQuery::first_defined_name, LibraryQuery::next_defined_name,
        LibraryQuery::first_called_item, LibraryQuery::next_called_item,
        LibraryQuery::first_calling_item, LibraryQuery::next_calling_item, LibraryQuery::first_file,
        LibraryQuery::next_file}) {
    LibraryAnswer answer;
    if (run_library_query(query, db.dir + "/P", "ABC*", state, answer) == kLibraryFound &&
        answer.name.empty() && answer.location.empty() && answer.file.empty()) {
      std::abort();  // found, and nothing to show for it
    }
  }
  // The tables are rewritten in place above, which a kept graph would not
  // notice: a new cache per input.
  GraphCache cache;
  GraphRequest paths;
  paths.from = "ABC";
  paths.to = "ABC";
  GraphRequest impact;
  impact.target = "a.f";
  for (LibraryGraphQuery query :
       {LibraryGraphQuery::first_path, LibraryGraphQuery::next_path_step,
        LibraryGraphQuery::next_path, LibraryGraphQuery::first_cycle,
        LibraryGraphQuery::next_cycle_member, LibraryGraphQuery::next_cycle,
        LibraryGraphQuery::first_unreached, LibraryGraphQuery::next_unreached,
        LibraryGraphQuery::first_impact, LibraryGraphQuery::next_impact}) {
    LibraryAnswer answer;
    const GraphRequest& request =
        query == LibraryGraphQuery::first_impact || query == LibraryGraphQuery::next_impact ? impact
                                                                                            : paths;
    if (run_library_graph_query(query, db.dir + "/P", request, cache, state, answer) ==
            kLibraryFound &&
        answer.name.empty()) {
      std::abort();
    }
  }
  return 0;
}
