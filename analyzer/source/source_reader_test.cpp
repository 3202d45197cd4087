/*
 * Checks SourceReader through the ScannerTest fixture: open() puts text under /src/T.F, and
 * screen() returns the warnings shown since it was last called. The cases start with single bytes,
 * meaning read_char()'s translation and warnings and unread_char() taking line counts back. They
 * then move to physical lines from read_line(), and end with whole scans, where the fixed- and
 * free-form counters and the marker lines that switch the reported file are checked after
 * rest_of_tokens(). The marker tests rebuild the fixture's scanner so that a RecordingListener is
 * installed before any text is pushed.
 */
#include "analyzer/source/source_reader.h"

#include <gtest/gtest.h>

#include "analyzer/source/scanner_test_support.h"

namespace trg::source {
namespace {

class SourceReaderTest : public testing::ScannerTest {
 protected:
  // Every character up to the end, control characters written as <NN>.
  std::string characters(const std::string& text) {
    SourceReader& reader = open(text).reader();
    std::string out;
    // Reading stops at the first negative value, which read_char() gives only when the text is
    // used up.
    for (int c = reader.read_char(); c >= 0; c = reader.read_char()) {
      // Bytes below 32 are spelled as <NN> so expected strings can show line feeds (10) and tabs
      // (9); a CR never shows, since read_char() turns it into 10.
      if (c < 32) {
        out += "<" + std::to_string(c) + ">";
      } else {
        out += static_cast<char>(c);
      }
    }
    return out;
  }
};

TEST_F(SourceReaderTest, CharacterRules) {
  struct Case {
    const char* name;
    std::string input;
    std::string characters;
    std::string warnings;
  };
  // A 0xff or 0x1a that is the last byte ends the text with no warning; the same byte anywhere
  // else becomes a blank and warns at the line holding it, so 0xff on the second line reports (2).
  const Case cases[] = {
      {"CR LF and lone CR", "a\r\nb\rc\r", "a<10>b<10>c<10>", ""},
      {"0x00 becomes a blank", std::string("a\0b", 3), "a b",
       "/src/T.F(1): warning: unexpected character '0x00' (EOS) found\n"},
      {"0xff inside becomes a blank", "x\n\xff\ny", "x<10> <10>y",
       "/src/T.F(2): warning: unknown/illegal character '0xff' (-1, not at EOF)\n"},
      {"0xff at the end ends the file", "ab\xff", "ab", ""},
      {"0x1a inside becomes a blank",
       "a\x1a"
       "b",
       "a b", "/src/T.F(1): warning: unexpected character '0x1a' (^Z) not at EOF\n"},
      {"0x1a at the end ends the file", "ab\n\x1a", "ab<10>", ""},
      {"tab passes without -tabwarn", "a\tb", "a<9>b", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(characters(c.input), c.characters);
    // screen() is checked after every case, so each case must leave no warning behind for the next
    // one.
    EXPECT_EQ(screen(), c.warnings);
  }
  // With tabwarn on, the tab still comes through as 9, but it is reported at its line.
  options_.tabwarn = true;
  EXPECT_EQ(characters("a\n\tb"), "a<10><9>b");
  EXPECT_EQ(screen(), "/src/T.F(2): warning: tabulator character '0x09' found\n");
}

TEST_F(SourceReaderTest, CharacterWarningsNeedMessagesOnAndTheirLevel) {
  // The 0x00 warning is silenced twice over: first with messages switched off on the scanner, then
  // with -W1 on a freshly opened reader.
  open(std::string("\0", 1));
  scanner_->set_messages_on(false);
  scanner_->reader().read_char();
  options_.warning_mask = 1;  // -W1: level bit 2 is off
  open(std::string("\0", 1)).reader().read_char();
  EXPECT_EQ(screen(), "");
}

TEST_F(SourceReaderTest, UnreadLineFeedTakesCountsBack) {
  SourceReader& reader = open("a\nb", SourceForm::free_form).reader();
  reader.read_char();
  reader.set_line_has_code();
  EXPECT_EQ(reader.read_char(), '\n');
  EXPECT_EQ(reader.line_number(), 2u);
  EXPECT_EQ(reader.code_lines(), 1u);
  reader.unread_char('\n');
  EXPECT_EQ(reader.line_number(), 1u);
  EXPECT_EQ(reader.statement_line(), 1u);
  EXPECT_EQ(reader.physical_lines(), 1u);
  EXPECT_EQ(reader.code_lines(), 0u);
  EXPECT_EQ(scanner_->global_line(), 1u);
  // Reading the line feed again after the unread gives the same counts as the first time.
  EXPECT_EQ(reader.read_char(), '\n');
  EXPECT_EQ(reader.line_number(), 2u);
  EXPECT_EQ(reader.code_lines(), 1u);
  EXPECT_EQ(reader.read_char(), 'b');
}

TEST_F(SourceReaderTest, PhysicalLines) {
  std::string exactly_132(132, 'x');
  SourceReader& reader =
      open("\tX\n1234567\tY\n1\t2\n$SKIPPED\n" + exactly_132 + "\n" + exactly_132 + "yz\nlast")
          .reader();
  EXPECT_EQ(reader.read_line(), "       X");  // the tab moves X to column 8
  EXPECT_EQ(reader.read_line(), "1234567Y");  // a tab at column 8 adds nothing
  EXPECT_EQ(reader.read_line(), "1      2");
  EXPECT_EQ(reader.read_line(), exactly_132);  // the '$' line was skipped
  EXPECT_EQ(reader.line_start(), 5u);
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(reader.read_line(), exactly_132);
  EXPECT_EQ(screen(),
            "/src/T.F(6): warning: too many characters in line (> 132) - skipped til end of "
            "line\n");
  EXPECT_EQ(reader.read_line(), "last");
  // After the last line, read_line() keeps returning the single byte 0xff however often it is
  // called.
  EXPECT_EQ(reader.read_line(), "\xff");
  EXPECT_EQ(reader.read_line(), "\xff");
}

// Whole lines are checked several bytes at a time: a byte that needs care must be
// seen wherever it stands in the line, first or last of a group or alone after it.
TEST_F(SourceReaderTest, AByteThatNeedsCareIsSeenAtEveryColumn) {
  // Each byte is planted at every column 0 to 19 of a 20-byte line. It must come out as a blank
  // with a warning, and the next line must still be read whole.
  for (const char special : {'\0', '\x1a', '\xff'}) {
    for (std::size_t column = 0; column < 20; ++column) {
      SCOPED_TRACE(std::to_string(column) + " " + std::to_string(special & 0xff));
      std::string line(20, 'x');
      line[column] = special;
      SourceReader& reader = open(line + "\nnext\n").reader();
      std::string expected(20, 'x');
      expected[column] = ' ';
      EXPECT_EQ(reader.read_line(), expected);
      EXPECT_NE(screen(), "");
      EXPECT_EQ(reader.read_line(), "next");
    }
  }
}

TEST_F(SourceReaderTest, TabBlanksCountTowardsTheLineLimit) {
  options_.tab_size = 4;
  // With tab size 4, the leading tab becomes 3 blanks, so 3 + 129 = 132 characters meet the limit
  // exactly. With 130 x's the total is 133, and the last x is dropped with a warning.
  SourceReader& reader = open("\t" + std::string(129, 'x') + "\n").reader();
  EXPECT_EQ(reader.read_line(), "   " + std::string(129, 'x'));
  EXPECT_EQ(screen(), "");
  SourceReader& second = open("\t" + std::string(130, 'x') + "\n").reader();
  EXPECT_EQ(second.read_line(), "   " + std::string(129, 'x'));
  EXPECT_NE(screen(), "");
}

TEST_F(SourceReaderTest, FixedFormCounters) {
  Scanner& scanner = open(
      "C comment\n"
      "      X = 1 +\n"
      "     &    2\n"
      "\n"
      "      Y = 3 ! note\n");
  testing::ScannerTest::rest_of_tokens();
  // physical_lines starts at 1 and rises with each of the five line feeds, giving 6.
  EXPECT_EQ(scanner.physical_lines(), 6u);
  // The continued statement's two lines and the Y line count as code; the comment line and the
  // empty line do not.
  EXPECT_EQ(scanner.code_lines(), 3u);
  // 15 is the 9 bytes of "C comment" plus the 6 of "! note".
  EXPECT_EQ(scanner.comment_bytes(), 15u);  // "C comment" and "! note"
  EXPECT_EQ(scanner.global_line(), 6u);
}

TEST_F(SourceReaderTest, FreeFormCounters) {
  Scanner& scanner = open("x = 1 ! c\n\n! full\ny", SourceForm::free_form);
  rest_of_tokens();
  // The three line feeds after the starting 1 give 4.
  EXPECT_EQ(scanner.physical_lines(), 4u);
  EXPECT_EQ(scanner.code_lines(), 2u);  // the last line has no line feed and still counts
  // 9 is the 3 bytes of "! c" plus the 6 of "! full".
  EXPECT_EQ(scanner.comment_bytes(), 9u);
}

// Takes every marker but those naming a path with "gone" in it.
class RecordingListener final : public MarkerListener {
 public:
  bool resolve_marker(std::string_view holding_directory, std::string_view path,
                      FileIdentity* target) override {
    seen += std::string(holding_directory) + "|" + std::string(path) + ";";
    if (path.find("gone") != std::string_view::npos) return false;
    // For a path without '/', rfind gives npos and slash + 1 wraps to 0, so the directory is empty
    // and the name is the whole path.
    std::size_t slash = path.rfind('/');
    target->directory = path.substr(0, slash + 1);
    target->name = path.substr(slash + 1);
    // The record is just a recognizable pointer that the test compares with current_source_file().
    target->record = reinterpret_cast<model::SourceFile*>(&seen);
    return true;
  }
  std::string seen;
};

TEST_F(SourceReaderTest, MarkerLinesSetFileAndLine) {
  RecordingListener listener;
  // The scanner is rebuilt so that the listener is set before push_text() reads anything; the own
  // file gets its own record to tell it apart from the listener's.
  scanner_.reset();
  scanner_ = std::make_unique<Scanner>(options_, engine_.messages, nullptr);
  scanner_->set_marker_listener(&listener);
  int own_record = 0;
  auto* own = reinterpret_cast<model::SourceFile*>(&own_record);
  scanner_->push_text(
      "      # 1 '/src/T.F'\n"
      "      INCLUDE 'A.INC'\n"
      "      # 10 '/inc/A.INC'\n"
      "      X = 1 ?\n"
      "      # 3 '/src/T.F'\n"
      "      Y = 2\n",
      "/src/", "T.F", SourceForm::fixed_form, own);
  scanner_->set_messages_on(true);
  // charwarn makes the '?' warn, so the warning's position shows the file and line that the marker
  // set.
  options_.charwarn = true;
  Scanner& scanner = *scanner_;
  do scanner.next_token();
  while (scanner.token_text() != "X");
  EXPECT_EQ(scanner.reader().current_directory(), "/inc/");
  EXPECT_EQ(scanner.reader().current_name(), "A.INC");
  EXPECT_EQ(scanner.reader().current_source_file(),
            reinterpret_cast<model::SourceFile*>(&listener.seen));
  // The marker "# 10 '/inc/A.INC'" numbers the line after it 10.
  EXPECT_EQ(scanner.statement_line(), 10u);
  do scanner.next_token();
  while (scanner.token_text() != "Y");
  // The second '/src/T.F' marker switches back to the reader's own identity without asking the
  // listener again.
  EXPECT_EQ(scanner.reader().current_name(), "T.F");
  EXPECT_EQ(scanner.reader().current_source_file(), own);
  EXPECT_EQ(scanner.statement_line(), 3u);
  // Each path is asked about once, with the directory of the file holding it.
  EXPECT_EQ(listener.seen, "/src/|/src/T.F;/src/|/inc/A.INC;");
  // Marker lines are not lines of the text.
  rest_of_tokens();
  // The three marker lines are not counted: three line feeds after the starting 1 give 4.
  EXPECT_EQ(scanner.physical_lines(), 4u);
  EXPECT_EQ(screen(), "/inc/A.INC(10): warning: unknown/illegal character '0x3f'\n");
}

TEST_F(SourceReaderTest, MarkersNamingNoFileAreOrdinaryLines) {
  RecordingListener listener;
  scanner_.reset();
  scanner_ = std::make_unique<Scanner>(options_, engine_.messages, nullptr);
  scanner_->set_marker_listener(&listener);
  scanner_->push_text(
      "      X = 1\n"
      "# 1 \"SRC/gone.F\"\n"
      "      Y = 2 ?\n"
      "# 5 \"SRC/gone.F\"\n"
      "# 7 '/inc/gone.h'\n"
      "      Z = 3\n",
      "/src/", "T.F", SourceForm::fixed_form);
  scanner_->set_messages_on(true);
  options_.charwarn = true;
  Scanner& scanner = *scanner_;
  do scanner.next_token();
  while (scanner.token_text() != "Y");
  EXPECT_EQ(scanner.reader().current_name(), "T.F");
  EXPECT_EQ(scanner.statement_line(), 3u);
  do scanner.next_token();
  while (scanner.token_text() != "Z");
  EXPECT_EQ(scanner.statement_line(), 6u);
  rest_of_tokens();
  EXPECT_EQ(scanner.physical_lines(), 7u);
  // SRC/gone.F is asked about only once, although two markers name it.
  EXPECT_EQ(listener.seen, "/src/|SRC/gone.F;/src/|/inc/gone.h;");
  // One warning for the file, at the first such marker.
  EXPECT_EQ(screen(),
            "/src/T.F(2): warning: line marker names file 'SRC/gone.F', which does not exist - "
            "marker ignored\n"
            "/src/T.F(3): warning: unknown/illegal character '0x3f'\n");
}

TEST_F(SourceReaderTest, CComments) {
  SourceReader& reader = open("/* a /* b */x").reader();
  reader.read_char();
  EXPECT_EQ(reader.skip_c_comment(), CommentSkip::comment);
  EXPECT_EQ(reader.read_char(), 'x');
  EXPECT_EQ(reader.comment_bytes(), 12u);
  EXPECT_EQ(screen(), "/src/T.F(1): warning: nested comment\n");

  SourceReader& second = open("/* a *//* b */ y").reader();
  second.read_char();
  // Both adjacent comments go in one call, and the blank after the second gives
  // comment_before_blank.
  EXPECT_EQ(second.skip_c_comment(), CommentSkip::comment_before_blank);
  EXPECT_EQ(second.skip_blanks(), 'y');

  SourceReader& third = open("/x").reader();
  third.read_char();
  // Without a '*' nothing is consumed, so 'x' is still the next character.
  EXPECT_EQ(third.skip_c_comment(), CommentSkip::not_a_comment);
  EXPECT_EQ(third.read_char(), 'x');

  SourceReader& fourth = open("/* open\n").reader();
  fourth.read_char();
  EXPECT_EQ(fourth.skip_c_comment(), CommentSkip::comment);
  EXPECT_EQ(screen(), "/src/T.F(2): warning: open comment at end of file\n");
}

}  // namespace
}  // namespace trg::source
