#include "shell/settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "shell/settings/argument_vector.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scripted_editors.h"
#include "tests/support/temp_dir.h"

namespace trg::shell {
namespace {

using Strings = std::vector<std::string>;
using trg::testing::CollectedMessages;
using trg::testing::read_file;
using trg::testing::TempDir;

// The lines, each ended by a line feed.
std::string joined(const Strings& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

Strings vector_of(const ShellSettings& settings) {
  return build_argument_vector({"trgwin"}, settings.options, settings.lists);
}

// A damaged file: every bad value is named and takes its default, every good
// one is read, lists end at their first missing or empty key and skip an entry
// too long.
TEST(SettingsFile, CorruptFile) {
  const Strings lines = {
      "[FILES]",
      "1=a.f",
      "2=b.f",
      "4=d.f",
      "[OPTIONS]",
      "option_CALL=1",
      "option_COMMON=2",
      "this line is garbage",
      "option_T=abc",
      "option_W=9",
      "option__q_n=0",
      "option_J=" + std::string(261, 'j'),
      "option__e=1",
      "option__e_char=;;",
      "option_DOT=1",
      "option_DOT_name=calls.dot",
      "option__lbpfile=-5",
      "option__lcpfile=50",
      "outputflag=0",
      "messageflag=x",
      "[OPTION -D]",
      "1=A=B",
      "2=" + std::string(261, 'y'),
      "3=C=D",
      "4=",
      "5=E=F",
  };
  TempDir dir;
  const std::string path = dir.write("bad.ini", joined(lines));
  ShellSettings settings;
  CollectedMessages messages;
  EXPECT_TRUE(read_settings_file(path, settings, messages));
  EXPECT_EQ(vector_of(settings), (Strings{"trgwin", "-CALL", "-DA=B", "-DC=D", "-DOTcalls.dot",
                                          "-W4", "-e", "-lcpfile50", "-q19", "a.f", "b.f"}));
  EXPECT_FALSE(settings.progress_display);
  EXPECT_TRUE(settings.message_display);

  const std::string file = "settings file '" + path + "'";
  const std::string key = file + ", section [OPTIONS], key ";
  const std::string used = " - the default is used";
  EXPECT_EQ(
      messages.text(),
      joined({
          file + ", line 8: 'this line is garbage' is neither a section, a key nor a comment" +
              " - ignored",
          key + "option_COMMON: '2' is neither 0 nor 1" + used,
          file + ", section [OPTION -D], key 2: the value is longer than 260 characters" +
              " - the entry is skipped",
          key + "option_J: the value is longer than 260 characters" + used,
          key + "option_T: 'abc' is not a number from 1 to 99" + used,
          key + "option_W: '9' is not a number from 0 to 4" + used,
          key + "option__e_char: the value is longer than 1 character" + used,
          key + "option__lbpfile: '-5' is not a number from 0 to 999999999" + used,
          key + "option__q_n: '0' is not a number from 1 to 200" + used,
          key + "messageflag: 'x' is neither 0 nor 1" + used,
      }));
}

// Reading replaces every option, so a file without section OPTIONS leaves them
// at their defaults; the lists gain the entries they do not hold yet.
TEST(SettingsFile, ReadingOverSettings) {
  TempDir dir;
  ShellSettings settings;
  trg::testing::ScriptedEditors editors;
  editors.answers = {SwitchAnswer::yes};
  ASSERT_TRUE(settings.options.edit(*settings.options.find("-CALL"), editors));
  settings.lists.add(Selection::source_files, "b.f");
  const std::string path = dir.write("files.ini", "[FILES]\n1=a.f\n2=b.f\n3=a.f\n");
  CollectedMessages messages;
  EXPECT_TRUE(read_settings_file(path, settings, messages));
  EXPECT_EQ(messages.text(), "");
  EXPECT_EQ(vector_of(settings), (Strings{"trgwin", "-W4", "-q19", "b.f", "a.f"}));
}

// A missing or unreadable file reads as an empty one: defaults everywhere. A
// missing file is said only when asked for.
TEST(SettingsFile, MissingOrUnreadable) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string path;
    MissingFile missing;
    std::string message;
  };
  const std::string absent = dir / "absent.ini";
  const Case kCases[] = {
      {"missing, silent", absent, MissingFile::silent, ""},
      {"missing, reported", absent, MissingFile::report,
       "settings file '" + absent +
           "' cannot be read: No such file or directory - the defaults are used\n"},
      {"a directory", dir.path(), MissingFile::silent,
       "settings file '" + dir.path() +
           "' cannot be read: Is a directory - the defaults are used\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ShellSettings settings;
    settings.progress_display = false;
    CollectedMessages messages;
    EXPECT_FALSE(read_settings_file(c.path, settings, messages, c.missing));
    EXPECT_EQ(messages.text(), c.message);
    EXPECT_EQ(vector_of(settings), (Strings{"trgwin", "-W4", "-q19"}));
    EXPECT_TRUE(settings.progress_display);
  }
}

// Writing keeps what is not the program's (other sections, comments), puts the
// list sections first and section OPTIONS after them, and writes a list section
// only for a list with entries.
TEST(SettingsFile, WritingKeepsOtherSections) {
  TempDir dir;
  const std::string path = dir.write("TRGWIN.INI",
                                     "; my settings\n"
                                     "[OPTIONS]\noption_CALL=1\n"
                                     "[FILES]\n1=old.f\n"
                                     "[Recent]\n1=x.ini\n"
                                     "[OPTION -D]\n1=OLD=X\n");
  ShellSettings settings;
  settings.lists.add(Selection::source_files, "a.f");
  settings.lists.add(Selection::list_files, "files.src");
  CollectedMessages messages;
  ASSERT_TRUE(write_settings_file(path, settings, messages));
  const std::string text = read_file(path);
  EXPECT_TRUE(
      text.starts_with("; my settings\n\n[Recent]\n1=x.ini\n\n[FILES]\n1=a.f\n\n"
                       "[FILELIST FILES]\n1=files.src\n\n[OPTIONS]\noption_C=0\n"))
      << text;
  EXPECT_EQ(text.find("OPTION -D"), std::string::npos);
  EXPECT_TRUE(
      text.ends_with("option_external_sourceview_application=\n"
                     "outputflag=1\nmessageflag=1\nworking_directory=\n"))
      << text;
  EXPECT_EQ(messages.text(), "");
}

// A write that fails leaves the previous file as it was and says why; a file
// that is there but cannot be read is not overwritten.
TEST(SettingsFile, FailedWritesKeepThePreviousFile) {
  TempDir dir;
  const std::string old_text = "[OPTIONS]\noption_CALL=1\n";
  const std::string path = dir.write("TRGWIN.INI", old_text);
  ShellSettings settings;
  for (int i = 0; i < 200; ++i)
    settings.lists.add(Selection::source_files, std::string(100, 'f') + std::to_string(i));
  CollectedMessages messages;
  {
    trg::testing::FileSizeLimit limit(2048);
    EXPECT_FALSE(write_settings_file(path, settings, messages));
  }
  EXPECT_EQ(read_file(path), old_text);
  EXPECT_EQ(messages.text(),
            "settings file '" + path +
                "' cannot be written: File too large - the previous file is kept\n");

  const std::string fifo = dir / "fifo.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  CollectedMessages refused;
  EXPECT_FALSE(write_settings_file(fifo, settings, refused));
  EXPECT_EQ(refused.text(), "settings file '" + fifo +
                                "' cannot be read: not a regular file - it is not written, to keep"
                                " what it holds\n");
}

}  // namespace
}  // namespace trg::shell
