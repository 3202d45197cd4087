#include "database/up_to_date.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <filesystem>

#include "database/table_layouts.h"
#include "tests/support/temp_dir.h"

namespace trg::dbf {
namespace {

using trg::testing::TempDir;

// Collects every reported message into one string, so a test can compare the whole output,
// including the empty output of a touch that wrote nothing.
class RecordingSink : public DbfMessageSink {
 public:
  void report(std::string_view text) override { text_ += text; }
  std::string text_;
};

// 2001-01-01 10:15:30 UTC, whose file time value is 766510786.
constexpr time_t kModified = 978344130;
constexpr std::int64_t kValue = 766510786;

// Sets both the access and the modification time to `seconds`. On failure, ASSERT_EQ in a void
// helper returns only from this helper, not from the calling test.
void set_modified(const std::string& path, time_t seconds) {
  timeval times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimes(path.c_str(), times), 0);
}

TEST(FileChanged, ToleratesAnHourEitherWayAndFiveSecondsAround) {
  TempDir dir;
  const std::string path = dir.write("src/a.f", "      END\n");  // 10 bytes
  set_modified(path, kModified);
  struct Case {
    std::int64_t stored_offset;
    bool changed;
  };
  // Each offset is added to kValue. An offset of 6 either way is outside the 5-second window, and
  // 3606 or 3594 is just outside the window shifted by an hour. An offset of 1800 lies between the
  // windows and 7200 is two hours off, so both count as changed.
  const Case kCases[] = {
      {0, false},     {5, false},     {-5, false},   {6, true},    {-6, true},
      {3600, false},  {3605, false},  {3595, false}, {3606, true}, {3594, true},
      {-3600, false}, {-3605, false}, {-3606, true}, {1800, true}, {7200, true},
  };
  for (const Case& c : kCases) {
    // Tags a failure with its offset, so the failing row can be found among the fifteen.
    SCOPED_TRACE(c.stored_offset);
    EXPECT_EQ(file_changed(dir / "src/", "a.f", kValue + c.stored_offset, 10), c.changed);
  }
  EXPECT_TRUE(file_changed(dir / "src/", "a.f", kValue, 11));      // size differs
  EXPECT_FALSE(file_changed(dir / "src/", "gone.f", kValue, 11));  // vanished: not reported
  // An empty directory with the full path as the name must reach the same file as directory +
  // name.
  EXPECT_FALSE(file_changed("", path, kValue, 10));                // no directory part
}

TEST(FileChanged, ComparesAcrossTheWrapOfThe32BitValue) {
  TempDir dir;
  const std::string path = dir.write("a.f", "x");
  // 2249-01-01 00:00:00 UTC (8804419200) has the value 4292434560; 2532734 seconds
  // later, within the same year, the value is 4294967294, two short of the wrap.
  set_modified(path, 8804419200 + 2532734);
  EXPECT_FALSE(file_changed("", path, 4294967294, 1));
  EXPECT_FALSE(file_changed("", path, 1, 1));   // 3 seconds on, past the wrap
  EXPECT_FALSE(file_changed("", path, -2, 1));  // the same value as a signed FTIME
  // Across the wrap, 4 is 6 seconds past 4294967294, one second beyond the tolerance, while 1 is
  // only 3 seconds past it.
  EXPECT_TRUE(file_changed("", path, 4, 1));
}

class TouchTest : public ::testing::Test {
 protected:
  // Values are set in the table's current record and then appended, so both records start
  // identical. The tests address them as records 1 and 2.
  void SetUp() override {
    ASSERT_TRUE(DbfTable::create(dir_ / "KMBFF.DBF", table_layout(TableKind::files).fields,
                                 DbfDate{2000, 1, 1}));
    table_ = DbfTable::open(dir_ / "KMBFF.DBF");
    ASSERT_NE(table_, nullptr);
    for (const char* name : {"a.f", "b.f"}) {
      ASSERT_TRUE(table_->set_text("FNAME", name));
      ASSERT_TRUE(table_->set_text("PATH", dir_.path() + "/"));
      ASSERT_TRUE(table_->set_number("FTIME", 1));
      ASSERT_TRUE(table_->set_number("SIZE", 2));
      ASSERT_TRUE(table_->set_number("LINES", 3));
      ASSERT_TRUE(table_->append_record());
    }
  }

  // Returns -1 when the read or the lookup fails. EXPECT is used rather than ASSERT because
  // gtest's fatal assertions cannot return from a function that returns a value.
  std::int64_t field(std::uint32_t record, const char* name) {
    EXPECT_TRUE(table_->read_record(record));
    std::int64_t value = -1;
    EXPECT_TRUE(table_->get_number(name, &value));
    return value;
  }

  TempDir dir_;
  std::unique_ptr<DbfTable> table_;
  RecordingSink sink_;
};

TEST_F(TouchTest, StoresTheFileTimeValueAndSizeOfTheFile) {
  set_modified(dir_.write("b.f", "      END\n"), kModified);
  std::uint32_t time = 0;
  std::uint64_t size = 0;
  EXPECT_EQ(touch_file_record(*table_, 2, dir_.path() + "/", "b.f", sink_, &time, &size),
            TouchResult::touched);
  EXPECT_EQ(time, kValue);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(sink_.text_, "file " + (dir_ / "b.f") + " not up-to-date, information touched!\n");
  EXPECT_EQ(field(2, "FTIME"), kValue);
  EXPECT_EQ(field(2, "SIZE"), 10);
  EXPECT_EQ(field(2, "LINES"), 3);  // the rest of the record stays
  EXPECT_EQ(field(1, "FTIME"), 1);  // and so do the other records
  // The values just stored must be ones that file_changed treats as unchanged, which ties the two
  // functions together.
  EXPECT_FALSE(file_changed(dir_.path() + "/", "b.f", field(2, "FTIME"), field(2, "SIZE")));
}

TEST_F(TouchTest, StoresAValueAboveTheSigned32BitRangeAsItsSignedForm) {
  // 2100-01-01 00:00:00 UTC: 3888537856, stored as 3888537856 - 2^32.
  set_modified(dir_.write("a.f", "x"), 4102444800);
  EXPECT_EQ(touch_file_record(*table_, 1, dir_.path() + "/", "a.f", sink_), TouchResult::touched);
  // The signed form is 3888537856 - 4294967296 = -406429440.
  EXPECT_EQ(field(1, "FTIME"), -406429440);
}

TEST_F(TouchTest, LeavesTheRecordAloneWhenNothingCanBeStored) {
  EXPECT_EQ(touch_file_record(*table_, 1, dir_.path() + "/", "missing.f", sink_),
            TouchResult::skipped);
  dir_.write("a.f", "x");
  // Record 9 lies beyond the two appended records, so the record cannot be read and nothing is
  // written.
  EXPECT_EQ(touch_file_record(*table_, 9, dir_.path() + "/", "a.f", sink_), TouchResult::skipped);

  // 10,000,000 bytes do not fit the 7 digits of SIZE: refused, nothing written.
  std::filesystem::resize_file(dir_ / "a.f", 10000000);
  EXPECT_EQ(touch_file_record(*table_, 1, dir_.path() + "/", "a.f", sink_), TouchResult::failed);
  EXPECT_EQ(table_->last_failure().error, DbfError::value_does_not_fit);
  EXPECT_EQ(field(1, "FTIME"), 1);
  EXPECT_EQ(field(1, "SIZE"), 2);
  // Neither a skipped nor a failed touch reports anything, so the sink stays empty across all
  // three calls.
  EXPECT_EQ(sink_.text_, "");
}

}  // namespace
}  // namespace trg::dbf
