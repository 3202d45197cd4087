#include "shell/settings/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace trg::shell {
namespace {

using trg::testing::read_file;
using trg::testing::TempDir;

std::string string_of(const Profile& profile, std::string_view section, std::string_view key) {
  std::string value;
  EXPECT_EQ(profile.get_string(section, key, &value), Profile::Lookup::found) << section << key;
  return value;
}

// Keys written into a fresh profile come out as sections in the order they were
// created, keys in the order they were set, a blank line between sections; the
// text reads back to the same values, from memory and from a file.
TEST(Profile, RoundTrip) {
  Profile profile;
  profile.set_string("FILES", "1", "src/main.f");
  profile.set_string("FILES", "2", "src/util.f");
  profile.set_int("OPTIONS", "option_T", 4);
  profile.set_int("OPTIONS", "option_W", -1);
  profile.set_string("OPTIONS", "option_J", "");
  profile.set_string("FILES", "1", "src/prog.f");  // replaces in place
  const std::string expected =
      "[FILES]\n"
      "1=src/prog.f\n"
      "2=src/util.f\n"
      "\n"
      "[OPTIONS]\n"
      "option_T=4\n"
      "option_W=-1\n"
      "option_J=\n";
  EXPECT_EQ(profile.text(), expected);

  TempDir dir;
  int error = 0;
  ASSERT_TRUE(profile.save(dir / "TRGWIN.INI", &error));
  EXPECT_EQ(read_file(dir / "TRGWIN.INI"), expected);

  Profile back;
  std::vector<ProfileLineProblem> problems;
  ASSERT_TRUE(back.load(dir / "TRGWIN.INI", &error, &problems));
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(string_of(back, "FILES", "1"), "src/prog.f");
  EXPECT_EQ(string_of(back, "FILES", "2"), "src/util.f");
  int number = 0;
  EXPECT_EQ(back.get_int("OPTIONS", "option_W", &number), Profile::Number::found);
  EXPECT_EQ(number, -1);
  EXPECT_EQ(string_of(back, "OPTIONS", "option_J"), "");
  EXPECT_EQ(back.text(), expected);
}

// A missing section or key is told apart from an empty value, and leaves the
// output empty; names compare ignoring case; the first of two equal keys counts.
TEST(Profile, MissingKeysAndNames) {
  Profile profile = Profile::parse(
      "[Options]\n"
      "Option_T=4\n"
      "option_t=5\n"
      "empty=\n",
      nullptr);
  std::string value = "stale";
  EXPECT_EQ(profile.get_string("OPTIONS", "option_J", &value), Profile::Lookup::missing);
  EXPECT_EQ(value, "");
  EXPECT_EQ(profile.get_string("FILES", "1", &value), Profile::Lookup::missing);
  EXPECT_EQ(profile.get_string("OPTIONS", "EMPTY", &value), Profile::Lookup::found);
  EXPECT_EQ(value, "");
  int number = 7;
  EXPECT_EQ(profile.get_int("OPTIONS", "option_W", &number), Profile::Number::missing);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(profile.get_int("options", "OPTION_T", &number), Profile::Number::found);
  EXPECT_EQ(number, 4);
  EXPECT_TRUE(profile.has_section("OPTIONS"));
  EXPECT_FALSE(profile.has_section("FILES"));
}

// Integer keys take an optional sign and decimal digits that fit an int,
// nothing else.
TEST(Profile, IntegerKeys) {
  struct Case {
    const char* text;
    Profile::Number result;
    int value;
  };
  const Case kCases[] = {
      {"12", Profile::Number::found, 12},      {"-3", Profile::Number::found, -3},
      {"+7", Profile::Number::found, 7},       {"  9  ", Profile::Number::found, 9},
      {"0", Profile::Number::found, 0},        {"2147483647", Profile::Number::found, 2147483647},
      {"", Profile::Number::malformed, 0},     {"12abc", Profile::Number::malformed, 0},
      {"abc", Profile::Number::malformed, 0},  {"1 2", Profile::Number::malformed, 0},
      {"+-1", Profile::Number::malformed, 0},  {"-", Profile::Number::malformed, 0},
      {"0x10", Profile::Number::malformed, 0}, {"2147483648", Profile::Number::malformed, 0},
      {"1.5", Profile::Number::malformed, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    Profile profile = Profile::parse(std::string("[S]\nk=") + c.text + "\n", nullptr);
    int value = 0;
    EXPECT_EQ(profile.get_int("S", "k", &value), c.result);
    if (c.result == Profile::Number::found) {
      EXPECT_EQ(value, c.value);
    }
  }
}

// Values up to 260 characters are whole; a longer one is cut to 260 characters
// and said to be too long. Characters, not bytes: a UTF-8 sequence is one.
TEST(Profile, LongValues) {
  std::string umlauts;
  for (int i = 0; i < 260; ++i) umlauts += "\xC3\xA4";  // ä
  struct Case {
    const char* name;
    std::string value;
    Profile::Lookup lookup;
    std::string read;
  };
  const Case kCases[] = {
      {"260 letters", std::string(260, 'a'), Profile::Lookup::found, std::string(260, 'a')},
      {"261 letters", std::string(260, 'a') + "b", Profile::Lookup::too_long,
       std::string(260, 'a')},
      {"2000 letters", std::string(2000, 'x'), Profile::Lookup::too_long, std::string(260, 'x')},
      {"260 two-byte characters", umlauts, Profile::Lookup::found, umlauts},
      {"261 two-byte characters", umlauts + "\xC3\xB6", Profile::Lookup::too_long, umlauts},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Profile profile;
    profile.set_string("S", "k", c.value);
    Profile back = Profile::parse(profile.text(), nullptr);
    std::string value;
    EXPECT_EQ(back.get_string("S", "k", &value), c.lookup);
    EXPECT_EQ(value, c.read);
  }
  EXPECT_EQ(character_count(umlauts), 260u);
}

// Files from another system end lines with CR LF (or CR alone) and may start
// with a byte order mark; they read like LF files and are written with LF.
TEST(Profile, CrLfFiles) {
  Profile profile = Profile::parse(
      "\xEF\xBB\xBF[FILES]\r\n"
      "1=C:\\PRJ\\MAIN.FOR\r\n"
      "2 = util.f \r\n"
      "\r\n"
      "[OPTIONS]\r"
      "option_T=4\r\n"
      "option_J=$",
      nullptr);
  EXPECT_EQ(string_of(profile, "FILES", "1"), "C:\\PRJ\\MAIN.FOR");
  EXPECT_EQ(string_of(profile, "FILES", "2"), "util.f");
  EXPECT_EQ(string_of(profile, "OPTIONS", "option_T"), "4");
  EXPECT_EQ(string_of(profile, "OPTIONS", "option_J"), "$");
  EXPECT_EQ(profile.text(),
            "[FILES]\n"
            "1=C:\\PRJ\\MAIN.FOR\n"
            "2=util.f\n"
            "\n"
            "[OPTIONS]\n"
            "option_T=4\n"
            "option_J=$\n");
}

// Comments, lines that are no key and keys before any section are kept where
// they stand and written back; the lines that cannot be read are listed.
TEST(Profile, KeepsWhatItDoesNotRead) {
  std::vector<ProfileLineProblem> problems;
  Profile profile = Profile::parse(
      "; written by hand\n"
      "stray=1\n"
      "[OTHER]\n"
      "# a comment\n"
      "no equals sign\n"
      "[broken\n"
      "=value without key\n"
      "key=value\n",
      &problems);
  ASSERT_EQ(problems.size(), 4u);
  EXPECT_EQ(problems[0].line, 2u);
  EXPECT_EQ(problems[0].text, "stray=1");
  EXPECT_EQ(problems[1].line, 5u);
  EXPECT_EQ(problems[1].text, "no equals sign");
  EXPECT_EQ(problems[2].line, 6u);
  EXPECT_EQ(problems[3].line, 7u);
  EXPECT_EQ(string_of(profile, "OTHER", "key"), "value");
  profile.set_int("OPTIONS", "option_T", 8);
  EXPECT_EQ(profile.text(),
            "; written by hand\n"
            "stray=1\n"
            "\n"
            "[OTHER]\n"
            "# a comment\n"
            "no equals sign\n"
            "[broken\n"
            "=value without key\n"
            "key=value\n"
            "\n"
            "[OPTIONS]\n"
            "option_T=8\n");
}

// Deleting a section removes it wherever it stands, twice-written ones too;
// writing to it afterwards starts it anew at the end.
TEST(Profile, DeletesSections) {
  Profile profile = Profile::parse(
      "[OPTION -D]\n1=A=B\n"
      "[OPTIONS]\noption_T=4\n"
      "[option -d]\n1=C=D\n",
      nullptr);
  profile.delete_section("OPTION -D");
  EXPECT_FALSE(profile.has_section("OPTION -D"));
  profile.set_string("OPTION -D", "1", "E=F");
  EXPECT_EQ(profile.text(),
            "[OPTIONS]\n"
            "option_T=4\n"
            "\n"
            "[OPTION -D]\n"
            "1=E=F\n");
  profile.delete_section("NOT THERE");
  EXPECT_TRUE(profile.has_section("OPTIONS"));
}

// A value cannot break the file apart: line ends in it become blanks.
TEST(Profile, ValuesStayOnTheirLine) {
  Profile profile;
  profile.set_string("S", "k", "one\ntwo\r\n[S2]");
  EXPECT_EQ(profile.text(), "[S]\nk=one two  [S2]\n");
  EXPECT_EQ(string_of(Profile::parse(profile.text(), nullptr), "S", "k"), "one two  [S2]");
}

// A save that fails leaves the previous file whole and no temporary file
// beside it; a file that cannot be read says why.
TEST(Profile, FailedSaveKeepsThePreviousFile) {
  TempDir dir;
  const std::string path = dir.write("TRGWIN.INI", "[OPTIONS]\noption_T=4\n");
  Profile big;
  for (int i = 1; i <= 2000; ++i) big.set_string("FILES", std::to_string(i), std::string(200, 'f'));
  {
    trg::testing::FileSizeLimit limit(4096);
    int error = 0;
    EXPECT_FALSE(big.save(path, &error));
    EXPECT_EQ(error, EFBIG);
  }
  EXPECT_EQ(read_file(path), "[OPTIONS]\noption_T=4\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);

  int error = 0;
  EXPECT_FALSE(big.save(dir / "missing/TRGWIN.INI", &error));
  EXPECT_EQ(error, ENOENT);

  Profile profile;
  std::vector<ProfileLineProblem> problems;
  EXPECT_FALSE(profile.load(dir / "absent.ini", &error, &problems));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(profile.load(dir.path(), &error, &problems));
  EXPECT_EQ(error, EISDIR);
  EXPECT_EQ(profile.text(), "");
}

}  // namespace
}  // namespace trg::shell
