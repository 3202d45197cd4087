/*
 * Tests the scanner's fixed-form warnings and the lines they name, the options that turn them on
 * or off, rewinding, include readers, token overflow, opening files and reopening on a marked
 * intermediate file, and identifier characters. Each test builds a fresh scanner through the
 * fixture with its current options, opens the text as /src/T.F, and compares the rendered tokens
 * and the captured screen with literal expectations.
 */
#include "analyzer/source/scanner.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "analyzer/source/scanner_test_support.h"
#include "tests/support/temp_dir.h"

namespace trg::source {
namespace {

using ScannerWarningsTest = testing::ScannerTest;
using ScannerTest = testing::ScannerTest;

// Six blanks put the text in the fixed-form statement field, from column 7.
std::string s(const std::string& text) { return "      " + text + "\n"; }
// `text` padded with blanks to column 72, then `tail` from column 73.
std::string beyond72(const std::string& text, const std::string& tail) {
  std::string line = text;
  // resize pads the line to 72 characters or cuts it there, so the tail always begins at column
  // 73.
  line.resize(72, ' ');
  return line + tail + "\n";
}

TEST_F(ScannerWarningsTest, FixedFormWarningsAndTheirLines) {
  struct Case {
    const char* name;
    std::string source;
    std::string screen;
  };
  const Case cases[] = {
      {"column 72: first line, continuation line, line read ahead; not for punctuation",
       beyond72("      X = 1 +", "0001") + beyond72("     &  2", "0002") +
           beyond72("      Y = 3", "ABC") + beyond72("      Z = 4", " ,.-") + s("END"),
       "/src/T.F(1): warning: characters beyond column 72\n"
       "/src/T.F(2): warning: characters beyond column 72\n"
       "/src/T.F(3): warning: characters beyond column 72\n"},
      {"comment between continuation lines",
       s("X = 1 +") + "     &  2 +\nC comment\n     &  3\n" + s("END"),
       "/src/T.F(5): warning: comment or empty line between continuation lines at or near "
       "line 5\n"},
      {"empty line between continuation lines", s("X = 1 +") + "     &  2 +\n\n     &  3\n",
       "/src/T.F(5): warning: comment or empty line between continuation lines at or near "
       "line 5\n"},
      {"comment before the first continuation or after the last one",
       s("X = 1 +") + "C one\n     &  2\nC two\n" + s("END"), ""},
      {"character warnings name the line being read, also when read ahead",
       s("X = 1 +") + "     &  2\n\tY = 3\n" + std::string("      Z = 4\0\n", 13),
       "/src/T.F(4): warning: unexpected character '0x00' (EOS) found\n"},
      {"unclosed constant", s("Y = 1") + s("X = 'AB") + s("Z = 1"),
       "/src/T.F(2): error: unclosed character constant - file scan stopped\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // tokens() reopens a new scanner each time, so every case's screen holds only its own
    // messages.
    tokens(c.source);
    EXPECT_EQ(screen(), c.screen);
  }
}

TEST_F(ScannerWarningsTest, OptionsThatEnableOrSilenceWarnings) {
  options_.charwarn = true;
  options_.tabwarn = true;
  tokens(s("Y = 1") + s("X = 1") + "     & ? 2\n\tZ = 3\n");
  EXPECT_EQ(screen(),
            "/src/T.F(4): warning: tabulator character '0x09' found\n"
            "/src/T.F(2): warning: unknown/illegal character '0x3f'\n");

  const std::string sequence_numbered = beyond72("      X = 1", "0001");
  options_.no_warn72 = true;
  tokens(sequence_numbered);
  EXPECT_EQ(screen(), "");
  options_.no_warn72 = false;
  options_.warning_mask = 1;  // -W1 leaves out level bit 2
  tokens(sequence_numbered);
  EXPECT_EQ(screen(), "");
  // With the level enabled again, the warning is silenced only because messages are switched off
  // after open.
  options_.warning_mask = 15;
  open(sequence_numbered);
  scanner_->set_messages_on(false);
  rest_of_tokens();
  EXPECT_EQ(screen(), "");
}

TEST_F(ScannerTest, RewindGivesTheSamePassWithoutRepeatingWarnings) {
  // The empty first line follows the end-of-file line of the first pass in the
  // reader's line buffer: it must still read as empty.
  const std::string source = "\nC note\n" + beyond72("      CALL A(X)", "0001") +
                             std::string("     &  ,Y\0)\n", 13) + s("END");
  open(source);
  const std::string first = rest_of_tokens();
  const std::string warnings = screen();
  EXPECT_EQ(warnings,
            "/src/T.F(3): warning: characters beyond column 72\n"
            "/src/T.F(4): warning: unexpected character '0x00' (EOS) found\n");
  const std::uint32_t lines = scanner_->physical_lines();
  const std::uint32_t code = scanner_->code_lines();
  const std::uint32_t comments = scanner_->comment_bytes();
  EXPECT_EQ(code, 3u);
  EXPECT_EQ(comments, 6u);

  scanner_->rewind();
  // A rewind switches messages off and resets the line and code counters to their starting values.
  EXPECT_FALSE(scanner_->messages_on());
  EXPECT_EQ(scanner_->global_line(), 1u);
  EXPECT_EQ(scanner_->line_number(), 1u);
  EXPECT_EQ(scanner_->code_lines(), 0u);
  scanner_->set_messages_on(true);  // even so, nothing is said twice
  // The second pass must give the same tokens and end with the same counters as the first.
  EXPECT_EQ(rest_of_tokens(), first);
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(scanner_->physical_lines(), lines);
  EXPECT_EQ(scanner_->code_lines(), code);
  EXPECT_EQ(scanner_->comment_bytes(), comments);
}

TEST_F(ScannerTest, IncludedReaderLeavesTheOneBelowInPlace) {
  Scanner& scanner = open(s("CALL A") + s("CALL B"));
  ASSERT_EQ(scanner.next_token(), 1);
  ASSERT_EQ(scanner.next_token(), 1);
  EXPECT_EQ(scanner.token_text(), "A");
  scanner.push_text(s("X = 1"), "/inc/", "INC.F", scanner.current_form());
  EXPECT_EQ(scanner.depth(), 2u);
  ASSERT_EQ(scanner.next_token(), 1);
  EXPECT_EQ(scanner.token_text(), "X");
  EXPECT_EQ(scanner.message_position().name, "INC.F");
  // The include ends with its own EOF while the main file is still below it.
  EXPECT_EQ(rest_of_tokens(), "=:d 1:# EOF");
  scanner.pop_reader();
  EXPECT_EQ(scanner.message_position().name, "T.F");
  EXPECT_EQ(rest_of_tokens(), "CALL:k B:n EOF");
  EXPECT_EQ(scanner.line_number(), 3u);
}

TEST_F(ScannerTest, OverlongTokenWithIgnoreOverflowIsCut) {
  options_.ignore_overflow = true;
  const std::string long_name(4000, 'a');
  // The 4000-character name is cut to 3999 and upper-cased, and ignore_overflow turns the error
  // into a warning.
  EXPECT_EQ(tokens("x = " + long_name + " + y\n", SourceForm::free_form),
            "X:n =:d " + std::string(3999, 'A') + ":n +:d Y:n \\n:d EOF");
  EXPECT_EQ(screen(), "/src/T.F(1): warning: internal buffer overflow\n");
}

TEST_F(ScannerTest, OverlongTokenAbandonsTheFileWithItsIncludes) {
  Scanner& scanner = open("call a\n", SourceForm::free_form);
  scanner.push_text("x = " + std::string(5000, 'a') + "\n", "/inc/", "I.F", SourceForm::free_form);
  ASSERT_EQ(scanner.next_token(), 1);
  ASSERT_EQ(scanner.next_token(), 1);
  EXPECT_THROW(scanner.next_token(), ScanAbandoned);
  // The error names the include, and the exception leaves both readers to be popped by the caller.
  EXPECT_EQ(screen(), "/inc/I.F(1): error: internal buffer overflow\n");
  scanner.pop_to_depth(0);
  EXPECT_FALSE(scanner.has_reader());

  // Fixed form: a constant over many continuation lines.
  options_.max_continuation_lines = 40;
  options_.no_warn72 = true;
  std::string text = "      X = '\n";
  for (int i = 0; i < 35; ++i) text += "     &" + std::string(120, 'c') + "\n";
  open(text + "     &'\n");
  EXPECT_THROW(rest_of_tokens(), ScanAbandoned);
  EXPECT_EQ(screen(), "/src/T.F(1): error: internal buffer overflow\n");
}

TEST_F(ScannerTest, ReadsFilesAndReopensOnAnotherFile) {
  trg::testing::TempDir dir;
  const std::string path = dir.write("src/main.f", s("CALL X"));
  const std::string intermediate =
      dir.write("src/main.II", "      # 1 '" + path + "'\n" + s("CALL Y"));
  scanner_ = std::make_unique<Scanner>(options_, engine_.messages, nullptr);
  int error = 0;
  // A missing file returns false, puts the errno value in error, and leaves no reader open.
  EXPECT_FALSE(scanner_->push_file(dir / "missing.f", SourceForm::fixed_form, nullptr, &error));
  EXPECT_EQ(error, ENOENT);
  EXPECT_FALSE(scanner_->has_reader());
  ASSERT_TRUE(scanner_->push_file(path, SourceForm::fixed_form, nullptr, &error));
  EXPECT_EQ(scanner_->reader().directory(), dir.path() + "/src/");
  EXPECT_EQ(scanner_->reader().name(), "main.f");
  // The 13 bytes are six blanks, "CALL X" and the line feed.
  EXPECT_EQ(scanner_->reader().size(), 13u);
  EXPECT_EQ(rest_of_tokens(), "CALL:k X:n EOF");
  // The intermediate file's marker line maps back to main.f, so messages keep naming the original
  // file.
  ASSERT_TRUE(scanner_->reopen(intermediate, &error));
  EXPECT_EQ(rest_of_tokens(), "CALL:k Y:n EOF");
  EXPECT_EQ(scanner_->message_position().name, "main.f");
}

TEST_F(ScannerTest, IdentifierCharacters) {
  open("");
  EXPECT_TRUE(scanner_->is_identifier_char('a'));
  EXPECT_TRUE(scanner_->is_identifier_char('_'));
  EXPECT_TRUE(scanner_->is_identifier_char(0xc3));  // names are kept as bytes
  EXPECT_FALSE(scanner_->is_identifier_char('$'));
  EXPECT_FALSE(scanner_->is_identifier_char(0xff));
  // -1, the end-of-file value, is never an identifier character.
  EXPECT_FALSE(scanner_->is_identifier_char(-1));
  options_.dollar_identifier = true;
  options_.extended_identifiers = true;
  options_.extra_identifier_chars = "@";
  // The options are read when the scanner is created, so it is opened again after they change.
  open("");
  EXPECT_TRUE(scanner_->is_identifier_char('$'));
  EXPECT_TRUE(scanner_->is_identifier_char('@'));
}

}  // namespace
}  // namespace trg::source
