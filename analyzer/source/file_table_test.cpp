/*
 * Tests finish_file_table and compute_scan_totals on a model held by a fixture. The table is
 * checked for its sort order and numbering under both keys and for its same-name and pseudo-record
 * marks. Times and sizes are taken from disk only where still zero. The totals count included text
 * once per inclusion.
 */
#include "analyzer/source/file_table.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <string>

#include "analyzer/model/model.h"
#include "analyzer/run/engine.h"
#include "platform/file_time_value.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace trg::source {
namespace {

using trg::testing::TempDir;

class FileTableTest : public ::testing::Test {
 protected:
  // Renders the table as one line per record (number, directory and name), with " *" appended when
  // the record carries kFileSameName.
  std::string order() const {
    std::string out;
    for (const model::SourceFile* file : model_.files()) {
      out += std::to_string(file->file_number) + " " + file->directory + file->name;
      if (file->flags & model::kFileSameName) out += " *";
      out += "\n";
    }
    return out;
  }

  TempDir dir_;
  trg::testing::FakeHost host_;
  Engine engine_{host_};
  model::Model model_{engine_.messages};
};

// MAIN.F and the two main.f compare equal by name when case is ignored, so they are ordered by
// directory and all marked. The pseudo record comes first by name and last by directory, and it is
// marked though no neighbour shares its name. The second call re-sorts and renumbers the same
// records.
TEST_F(FileTableTest, SortedByNameThenDirectoryNumberedAndMarked) {
  model_.find_or_add_file("/b/main.f");
  model_.find_or_add_file("/a/Util.f");
  model_.find_or_add_file("/a/MAIN.F");
  model_.pseudo_file();
  model_.find_or_add_file("/c/main.f");
  finish_file_table(model_, false);
  EXPECT_EQ(order(),
            "1 user defined name *\n"
            "2 /a/MAIN.F *\n"
            "3 /b/main.f *\n"
            "4 /c/main.f *\n"
            "5 /a/Util.f\n");
  finish_file_table(model_, true);
  EXPECT_EQ(order(),
            "1 /a/MAIN.F *\n"
            "2 /a/Util.f\n"
            "3 /b/main.f *\n"
            "4 /c/main.f *\n"
            "5 user defined name *\n");
}

// Only fields still at zero are filled: a.f gets both from disk, b.f keeps its preset values, and
// a missing file stays at zero.
TEST_F(FileTableTest, TimesAndSizesFromTheFileSystem) {
  std::string path = dir_.write("a.f", "12345");
  // 1999-01-01 00:00:00 UTC.
  struct utimbuf times = {915148800, 915148800};
  ASSERT_EQ(::utime(path.c_str(), &times), 0);
  model::SourceFile* file = model_.find_or_add_file(path);
  model::SourceFile* sized = model_.find_or_add_file(dir_.write("b.f", "12"));
  sized->size = 7;  // a size stored by the processing stays
  sized->time = 42;  // so does a time read from a database
  model::SourceFile* missing = model_.find_or_add_file(dir_ / "missing.f");
  finish_file_table(model_, false);
  // The expected value is the file time value for the time set by utime, not the raw seconds given
  // to it.
  EXPECT_EQ(file->time, 703401856u);
  EXPECT_EQ(file->size, 5u);
  EXPECT_EQ(sized->size, 7u);
  EXPECT_EQ(sized->time, 42u);
  EXPECT_EQ(missing->time, 0u);
  EXPECT_EQ(missing->size, 0u);
}

// Only a and d carry kFileSource, so e's 1000 bytes count nowhere. The processed totals are a plus
// d (101 bytes, 11 lines). b and c count only through a's include list: b twice, c not at all
// since its count is 0.
TEST_F(FileTableTest, ScanTotalsCountIncludedFilesPerInclusion) {
  model::SourceFile* a = model_.find_or_add_file("/s/a.f");
  model::SourceFile* b = model_.find_or_add_file("/s/b.inc");
  model::SourceFile* c = model_.find_or_add_file("/s/c.inc");
  model::SourceFile* d = model_.find_or_add_file("/s/d.f");
  model::SourceFile* unscanned = model_.find_or_add_file("/s/e.f");
  a->flags = d->flags = model::kFileSource;
  a->size = 100, a->lines = 10;
  b->size = 50, b->lines = 5;
  c->size = 20, c->lines = 3;
  d->size = 1, d->lines = 1;
  unscanned->size = 1000, unscanned->lines = 100;
  a->note_included(b).count = 2;
  a->note_included(c).count = 0;  // adds no bytes
  ScanTotals totals = compute_scan_totals(model_);
  EXPECT_EQ(totals.files, 2u);
  EXPECT_EQ(totals.processed_bytes, 101u);
  EXPECT_EQ(totals.processed_lines, 11u);
  EXPECT_EQ(totals.bytes_total, 100u + 2 * 50u + 1u);
  // Each file counts its own lines: a's 10, b's 5 twice, d's 1.
  EXPECT_EQ(totals.lines_total, 10u + 2 * 5u + 1u);
}

}  // namespace
}  // namespace trg::source
