#include "platform/file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace trg::platform {
namespace {

using trg::testing::read_file;
using trg::testing::TempDir;

// The names in a directory: a temporary file left behind shows here.
std::vector<std::string> names_in(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool write_whole(FileWriter& writer, const std::string& path, std::string_view text) {
  return writer.open(path, FileWriter::Mode::replace, nullptr) && writer.write(text, nullptr) &&
         writer.commit(nullptr);
}

// The target changes only at commit(), from the old content to the whole new one,
// by a file of its own in the same directory; abandon() leaves no trace.
TEST(FileWriter, ReplacesTheTargetOnlyWhenCommitted) {
  TempDir dir;
  dir.write("out.lst", "old\n");
  FileWriter writer;
  ASSERT_TRUE(writer.open(dir / "out.lst", FileWriter::Mode::replace, nullptr));
  ASSERT_TRUE(writer.write("new\n", nullptr));
  EXPECT_NE(writer.writing_path(), dir / "out.lst");
  EXPECT_EQ(writer.writing_path().rfind(dir.path() + "/.out.lst.", 0), 0u);
  EXPECT_EQ(read_file(dir / "out.lst"), "old\n");
  writer.abandon();
  EXPECT_EQ(read_file(dir / "out.lst"), "old\n");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"out.lst"});

  ASSERT_TRUE(write_whole(writer, dir / "out.lst", "new\n"));
  EXPECT_EQ(read_file(dir / "out.lst"), "new\n");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"out.lst"});
  // A relative name, and a new file.
  trg::testing::ScopedWorkingDirectory cwd(dir.path());
  ASSERT_TRUE(write_whole(writer, "fresh.lst", "x"));
  EXPECT_EQ(read_file(dir / "fresh.lst"), "x");
}

// A symbolic link at the target is replaced by the new file; what it pointed to
// is never written. The permissions of a replaced regular file are kept.
TEST(FileWriter, ReplacesLinksAndKeepsPermissions) {
  TempDir dir;
  dir.write("victim", "precious\n");
  std::filesystem::create_symlink(dir / "victim", dir / "out.lst");
  FileWriter writer;
  ASSERT_TRUE(write_whole(writer, dir / "out.lst", "listing\n"));
  EXPECT_EQ(read_file(dir / "victim"), "precious\n");
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "out.lst"));
  EXPECT_EQ(read_file(dir / "out.lst"), "listing\n");

  ASSERT_EQ(::chmod((dir / "out.lst").c_str(), 0640), 0);
  ASSERT_TRUE(write_whole(writer, dir / "out.lst", "again\n"));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "out.lst").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  // A file made read-only stays, as an open for writing would have left it (root
  // may write every file).
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod((dir / "out.lst").c_str(), 0440), 0);
    int error = 0;
    EXPECT_FALSE(writer.open(dir / "out.lst", FileWriter::Mode::replace, &error));
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(read_file(dir / "out.lst"), "again\n");
  }
}

TEST(FileWriter, TargetsThatCannotBeReplaced) {
  TempDir dir;
  dir.make_dir("sub");
  FileWriter writer;
  int error = 0;
  EXPECT_FALSE(writer.open(dir / "sub", FileWriter::Mode::replace, &error));
  EXPECT_EQ(error, EISDIR);
  EXPECT_FALSE(writer.open(dir / "missing/x", FileWriter::Mode::replace, &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(writer.is_open());
  // A device cannot be replaced: it is written directly.
  ASSERT_TRUE(writer.open("/dev/null", FileWriter::Mode::replace, &error));
  EXPECT_EQ(writer.writing_path(), "/dev/null");
  EXPECT_TRUE(writer.write("gone", nullptr));
  EXPECT_TRUE(writer.commit(nullptr));
  ASSERT_TRUE(writer.open("/dev/full", FileWriter::Mode::replace, &error));
  EXPECT_FALSE(writer.write("full", &error));
  EXPECT_EQ(error, ENOSPC);
  writer.abandon();
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"sub"});
}

// The appended log writes to its own file only: a planted link is refused.
TEST(FileWriter, AppendingNeverFollowsALink) {
  TempDir dir;
  dir.write("TRG.LOG", "first\n");
  FileWriter writer;
  ASSERT_TRUE(writer.open(dir / "TRG.LOG", FileWriter::Mode::append, nullptr));
  EXPECT_EQ(writer.writing_path(), dir / "TRG.LOG");
  ASSERT_TRUE(writer.write("second\n", nullptr));
  ASSERT_TRUE(writer.commit(nullptr));
  EXPECT_EQ(read_file(dir / "TRG.LOG"), "first\nsecond\n");

  dir.write("victim", "precious\n");
  std::filesystem::create_symlink(dir / "victim", dir / "LINK.LOG");
  int error = 0;
  EXPECT_FALSE(writer.open(dir / "LINK.LOG", FileWriter::Mode::append, &error));
  EXPECT_EQ(error, ELOOP);
  EXPECT_EQ(read_file(dir / "victim"), "precious\n");
}

// What the signal handlers do before the process ends: every temporary file of an
// unfinished output goes, and the targets keep their old content. A moved writer
// keeps its file registered.
TEST(FileWriter, TemporaryFilesAreRemovedForASignal) {
  TempDir dir;
  dir.write("a.lst", "old a\n");
  FileWriter a, moved_from;
  ASSERT_TRUE(a.open(dir / "a.lst", FileWriter::Mode::replace, nullptr));
  ASSERT_TRUE(moved_from.open(dir / "b.lst", FileWriter::Mode::replace, nullptr));
  FileWriter b(std::move(moved_from));
  EXPECT_FALSE(moved_from.is_open());
  ASSERT_TRUE(a.write("new", nullptr) && b.write("new", nullptr));
  EXPECT_EQ(names_in(dir.path()).size(), 3u);
  remove_temporary_files_now();
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a.lst"});
  EXPECT_EQ(read_file(dir / "a.lst"), "old a\n");
  // The commit after it finds no file to rename and fails; nothing changes.
  EXPECT_FALSE(a.commit(nullptr));
  EXPECT_EQ(read_file(dir / "a.lst"), "old a\n");
}

// A file that is reopened by its path (the tables): its handle is closed, the
// temporary file stays for the commit.
TEST(FileWriter, WritersThatReopenTheTemporaryFile) {
  TempDir dir;
  FileWriter writer;
  ASSERT_TRUE(writer.open(dir / "T.DBF", FileWriter::Mode::replace, nullptr));
  ASSERT_TRUE(writer.close_handle(nullptr));
  { std::ofstream(writer.writing_path(), std::ios::app) << "table"; }
  EXPECT_FALSE(std::filesystem::exists(dir / "T.DBF"));
  ASSERT_TRUE(writer.commit(nullptr));
  EXPECT_EQ(read_file(dir / "T.DBF"), "table");
}

}  // namespace
}  // namespace trg::platform
