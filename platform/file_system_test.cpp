/*
 * Tests for the path and file helpers: case-insensitive wildcard matching, sorted directory
 * listings, case correction of paths, whole-file reads that refuse anything but regular files,
 * entry keys and file status. Each test builds its files in a fresh TempDir. Tests that use
 * relative names first move the working directory there with ScopedWorkingDirectory.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "tests/support/temp_dir.h"

namespace trg::platform {
namespace {

using trg::testing::TempDir;

// The table expects "*.*" to match a name with no dot at all, "?" never to match an empty name,
// and a trailing "*" to match nothing.
TEST(WildcardMatch, MatchesIgnoringCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.f", "MAIN.F", true},      {"*.F", "main.f", true},   {"*.f", "main.for", false},
      {"*.*", "Makefile", true},    {"*.*", "a.b", true},      {"m?in.f", "MAIN.F", true},
      {"m?in.f", "man.f", false},   {"*", "", true},           {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},   {"*.f90", "x.F90", true},  {"x", "X", true},
      {"**a", "bba", true},         {"?", "", false},          {"a*", "a", true},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE labels each failure with its pattern and name, since all cases share one
    // EXPECT.
    SCOPED_TRACE(std::string(c.pattern) + " vs " + c.name);
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match);
  }
}

// Byte order puts ".hidden.f" (0x2E) before "A.F" (0x41), "b.f" (0x62) and "sub.f" (0x73). Hidden
// entries are listed but flagged, and the pattern also selects the directory.
TEST(ListDirectory, SortedByByteOrderWithKinds) {
  TempDir dir;
  dir.write("b.f", "");
  dir.write("A.F", "");
  dir.write(".hidden.f", "");
  dir.make_dir("sub.f");
  auto entries = list_directory(dir.path(), "*.f");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, ".hidden.f");
  EXPECT_TRUE(entries[0].is_hidden);
  EXPECT_EQ(entries[1].name, "A.F");
  EXPECT_EQ(entries[2].name, "b.f");
  EXPECT_EQ(entries[3].name, "sub.f");
  EXPECT_TRUE(entries[3].is_directory);
  EXPECT_FALSE(entries[2].is_directory);
}

TEST(ResolveCase, FindsEntriesComponentByComponent) {
  TempDir dir;
  dir.write("Src/Main.f", "x");
  dir.write("Src/common.inc", "y");
  EXPECT_EQ(resolve_case(dir / "SRC/MAIN.F"), dir / "Src/Main.f");
  EXPECT_EQ(resolve_case(dir / "src/COMMON.INC"), dir / "Src/common.inc");
  // Existing paths are returned unchanged; missing ones keep their unresolved tail.
  EXPECT_EQ(resolve_case(dir / "Src/Main.f"), dir / "Src/Main.f");
  // Only the resolvable prefix is corrected: "SRC" becomes "Src", and the absent "missing.f" keeps
  // its spelling. When the first component cannot be found, as with "nowhere", the whole path
  // stays as given.
  EXPECT_EQ(resolve_case(dir / "SRC/missing.f"), dir / "Src/missing.f");
  EXPECT_EQ(resolve_case(dir / "nowhere/MAIN.F"), dir / "nowhere/MAIN.F");
}

TEST(ResolveCase, RelativeNamesStayRelative) {
  TempDir dir;
  dir.write("main.f", "");
  trg::testing::ScopedWorkingDirectory cwd(dir.path());
  // A relative name resolves against the working directory and comes back relative, with a leading
  // "./" kept.
  EXPECT_EQ(resolve_case("MAIN.F"), "main.f");
  EXPECT_EQ(resolve_case("./MAIN.F"), "./main.f");
}

TEST(ReadWholeFile, ReadsBytesExactlyAndReportsErrors) {
  TempDir dir;
  // The explicit length 6 is needed because the literal holds a NUL, which would otherwise end the
  // string at "a". The CR LF and 0xff bytes check that nothing is translated.
  std::string bytes("a\0b\r\n\xff", 6);
  dir.write("x.bin", bytes);
  std::string contents;
  int error = 0;
  ASSERT_TRUE(read_whole_file(dir / "x.bin", &contents, &error));
  EXPECT_EQ(contents, bytes);
  EXPECT_FALSE(read_whole_file(dir / "none", &contents, &error));
  EXPECT_EQ(error_text(error), "No such file or directory");
  EXPECT_FALSE(read_whole_file(dir.path(), &contents, &error));
}

// Every input must be a regular file: a FIFO without a writer would block the
// open or the read for ever, /dev/zero would never end. Both readers refuse them
// at once (a regression here hangs instead of failing: the open must not wait).
TEST(ReadWholeFile, RefusesEverythingButRegularFiles) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = dir / "sock";
  // sun_path has a fixed size, so a longer temporary path would be cut short by snprintf and bound
  // elsewhere.
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socket_path.c_str());
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  struct Case {
    std::string path;
    int error;
  };
  // A socket fails at the open with ENXIO, a directory with EISDIR, and the FIFO and devices with
  // the library's own not-regular code.
  const Case cases[] = {
      {dir / "fifo", not_regular_file_error()},
      {"/dev/zero", not_regular_file_error()},
      {"/dev/null", not_regular_file_error()},
      {socket_path, ENXIO},  // a socket cannot even be opened
      {dir.path(), EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Contents start as "old" to show that a failed read empties the output.
    std::string contents = "old";
    int error = 0;
    EXPECT_FALSE(read_whole_file(c.path, &contents, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(contents, "");
    error = 0;
    EXPECT_EQ(open_regular_stream(c.path, false, &error), nullptr);
    EXPECT_EQ(error, c.error);
  }
  ::close(sock);
  EXPECT_EQ(error_text(not_regular_file_error()), "not a regular file");
  EXPECT_EQ(read_error_text("x.lst", not_regular_file_error()), "x.lst is not a regular file");
  EXPECT_EQ(read_error_text("x.lst", ENOENT), "No such file or directory");

  dir.write("table", "bytes");
  int error = 0;
  std::FILE* stream = open_regular_stream(dir / "table", true, &error);
  ASSERT_NE(stream, nullptr);
  char read[8] = {};
  // fread asks for 8 bytes and gets the 5 the file holds.
  EXPECT_EQ(std::fread(read, 1, sizeof read, stream), 5u);
  std::fclose(stream);
}

// Two spellings of one directory entry have one key, whether the entry exists yet
// or not; a link to it is an entry of its own.
TEST(EntryKey, NamesTheDirectoryAndTheName) {
  TempDir dir;
  dir.make_dir("sub");
  trg::testing::ScopedWorkingDirectory cwd(dir.path());
  // Keys compare the directory and the exact name: "./sub/../" spells the same entry, while a
  // change of case names another entry.
  EntryKey a, b;
  ASSERT_TRUE(entry_key("TRG.LOG", &a));
  ASSERT_TRUE(entry_key("./sub/../TRG.LOG", &b));
  EXPECT_EQ(a, b);
  ASSERT_TRUE(entry_key(dir / "TRG.LOG", &b));
  EXPECT_EQ(a, b);
  ASSERT_TRUE(entry_key("sub/TRG.LOG", &b));
  EXPECT_NE(a, b);
  ASSERT_TRUE(entry_key("trg.log", &b));
  EXPECT_NE(a, b);
  // A key needs the directory to exist, though not the entry itself.
  EXPECT_FALSE(entry_key("missing/TRG.LOG", &b));
}

TEST(FileStatus, SizeTimeAndKind) {
  TempDir dir;
  dir.write("f", "12345");
  FileStatus st = file_status(dir / "f");
  EXPECT_TRUE(st.exists);
  EXPECT_TRUE(st.is_regular);
  EXPECT_EQ(st.size, 5u);
  EXPECT_GT(st.modified, 0);
  EXPECT_TRUE(file_status(dir.path()).is_directory);
  EXPECT_FALSE(file_status(dir / "g").exists);
  // An empty path reports a file that does not exist rather than failing in some other way.
  EXPECT_FALSE(file_status("").exists);
}

}  // namespace
}  // namespace trg::platform
