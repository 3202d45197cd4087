#include "platform/directory_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/file_system.h"
#include "tests/support/temp_dir.h"

namespace trg::platform {
namespace {

using trg::testing::TempDir;

// Gives `directory` the modification time it had before, as when a change falls
// into the same clock tick as the listing: only the run's own notes can tell.
class SameTick {
 public:
  explicit SameTick(std::string directory) : directory_(std::move(directory)) {
    struct stat st;
    EXPECT_EQ(::stat(directory_.c_str(), &st), 0);
    times_[0] = st.st_atim;
    times_[1] = st.st_mtim;
  }
  void restore() const { EXPECT_EQ(::utimensat(AT_FDCWD, directory_.c_str(), times_, 0), 0); }

 private:
  std::string directory_;
  timespec times_[2];
};

TEST(DirectoryCache, FindsTheFirstNameInByteOrderIgnoringCase) {
  TempDir dir;
  for (const char* name : {"main.f", "Main.f", "MAIN.F", "other.f"}) dir.write(name, "");
  dir.make_dir("Sub");
  struct Case {
    const char* name;
    std::optional<std::string> found;
  };
  const Case kCases[] = {
      {"Main.F", "MAIN.F"},        {"OTHER.F", "other.f"}, {"sub", "Sub"},
      {"missing.f", std::nullopt}, {"main", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(find_entry_ignoring_case(dir.path(), c.name), c.found);
  }
  EXPECT_EQ(find_entry_ignoring_case(dir / "nowhere", "x"), std::nullopt);
  EXPECT_EQ(find_entry_ignoring_case(dir / "other.f", "x"), std::nullopt);
}

TEST(DirectoryCache, AListingIsKeptUntilTheDirectoryChangesOrTheRunWritesIntoIt) {
  TempDir dir;
  dir.write("a.f", "");
  ASSERT_EQ(find_entry_ignoring_case(dir.path(), "B.F"), std::nullopt);

  // Made in the same tick by someone else: the kept listing answers.
  SameTick tick(dir.path());
  dir.write("b.f", "");
  tick.restore();
  EXPECT_EQ(find_entry_ignoring_case(dir.path(), "B.F"), std::nullopt);
  // The run says it wrote there (any spelling of the directory).
  note_directory_changed(dir.path() + "/./b.f");
  EXPECT_EQ(find_entry_ignoring_case(dir.path(), "B.F"), "b.f");

  // A directory whose time changed is read again.
  dir.write("c.f", "");
  const auto later = std::filesystem::last_write_time(dir.path()) + std::chrono::seconds(5);
  std::filesystem::last_write_time(dir.path(), later);
  EXPECT_EQ(find_entry_ignoring_case(dir.path(), "C.F"), "c.f");

  // Removing through the platform layer is a change of the run's own.
  SameTick again(dir.path());
  ASSERT_TRUE(remove_file(dir / "c.f"));
  again.restore();
  EXPECT_EQ(find_entry_ignoring_case(dir.path(), "C.F"), std::nullopt);
  EXPECT_EQ(resolve_case(dir / "C.F"), dir / "C.F");
  EXPECT_EQ(resolve_case(dir / "A.F"), dir / "a.f");
}

}  // namespace
}  // namespace trg::platform
