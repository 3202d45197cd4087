// libFuzzer target: arbitrary bytes opened as a table, every record read and
// every field decoded, one record rewritten and one appended. Whatever the
// header claims, this must end without a crash, a hang or a huge allocation.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "database/dbf_table.h"
#include "database/table_layouts.h"

namespace {

// The file each input is written to, removed when the fuzzer exits.
class ScratchFile {
 public:
  ScratchFile() {
    // tmpfs: rewriting a file on a journalling file system costs a flush each time.
    char pattern[] = "/dev/shm/dbf-fuzz-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0) std::abort();
    ::close(fd);
    path_ = pattern;
  }
  ~ScratchFile() { ::unlink(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& scratch_path() {
  static const ScratchFile file;
  return file.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trg::dbf;
  const std::string& path = scratch_path();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  auto table = DbfTable::open(path);
  if (table == nullptr) return 0;
  for (TableKind kind : kTableOpenOrder) (void)matching_widths(*table, kind);
  std::string text;
  std::int64_t number = 0;
  for (std::uint32_t n = 1; table->read_record(n); ++n) {
    for (const FieldInfo& field : table->fields()) {
      (void)table->get_text(field.name, &text);
      (void)table->get_number(field.name, &number);
    }
  }
  if (!table->fields().empty()) {
    const std::string& name = table->fields().front().name;
    (void)table->set_number_in_record(1, name, -12345);
    (void)table->set_text(name, "FUZZ");
    (void)table->append_record();
    (void)table->read_record(table->record_count());
  }
  (void)table->close();
  return 0;
}
