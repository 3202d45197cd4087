// The FORTRAN 77 token reader: assembles a statement from its initial line and
// continuation lines (columns 7 and beyond), removes blanks outside character
// constants, and cuts tokens from that text. The statement text is only read
// after assembly; one line read ahead waits for the next statement.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "analyzer/source/scan_context.h"
#include "analyzer/source/source_reader.h"

namespace trg::source {

class FixedFormReader {
 public:
  // `reader` must outlive this object.
  FixedFormReader(ScanContext& context, SourceReader& reader);

  // The next token into context.token / context.token_type: 1, or -1 at the end
  // of the file (text "\xff", TOK_DELIM) and after an unclosed constant (TOK_ERROR).
  int next_token();

  // Forgets the statement and any line read ahead (after a rewind).
  void reset();

  bool at_statement_start() const { return cursor_ == 0 && length_ > 0; }
  // The statement text after the cursor (blanks removed outside constants, a blank
  // after each closed constant). Valid until the next token is read.
  std::string_view statement_rest() const {
    return {statement_.get() + cursor_, length_ - cursor_};
  }
  void advance(std::size_t n) { cursor_ = n < length_ - cursor_ ? cursor_ + n : length_; }
  void drop_rest() { cursor_ = length_; }

  // The physical line the last token began on (the statement's first line when
  // that line belongs to another file than the statement's first one).
  std::uint32_t token_line() const {
    // Nearly every statement is one line long.
    if (line_starts_.empty() || token_begin_ < line_starts_.front().offset) {
      return reader_.statement_line();
    }
    return continuation_line();
  }

 private:
  enum class Compression { outside, inside, after_quote, after_backslash };

  void assemble_statement();
  void read_ahead();
  void compress(std::string_view text);
  void put(char c) { statement_[length_++] = c; }
  void check_column_72(std::string_view line, std::uint32_t line_number);
  bool empty_line(std::string_view line) const;

  int deliver(unsigned type);
  int end_of_file();
  int read_constant(char quote);
  int read_word();
  int illegal_character();
  int keyword(std::size_t length, unsigned type);
  std::size_t construct_statement(std::string_view rest);
  std::size_t if_condition_end();
  bool copy_upper(std::size_t begin, std::size_t count);
  std::size_t identifier_run(std::size_t begin) const;
  void note_line_start();
  std::uint32_t continuation_line() const;

  ScanContext& context_;
  SourceReader& reader_;
  const std::size_t capacity_;
  std::unique_ptr<char[]> statement_;
  // For compress(): per byte outside constants, whether it is kept, dropped (a
  // blank) or ends the plain run (a quote or a comment mark).
  std::array<unsigned char, 256> outside_kind_{};
  std::size_t length_ = 0;
  std::size_t cursor_ = 0;
  std::size_t token_begin_ = 0;

  // Where the statement's keyword stands: at its start, or after the name of a
  // construct ("OUTER:DO...").
  std::size_t keyword_start_ = 0;
  // Just after the condition of a statement that begins with IF( or ELSEIF(,
  // where a keyword may stand again (IF(X)GOTO10); kNowhere when there is none,
  // kUnknown until asked.
  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);
  static constexpr std::size_t kUnknown = static_cast<std::size_t>(-2);
  std::size_t if_condition_end_ = kUnknown;
  // The second word of SELECT CASE (TYPE, RANK), delivered as a keyword at
  // follow_at_.
  std::size_t follow_at_ = kNowhere;
  std::string_view follow_word_;

  // Where each continuation line of the statement begins in its text (the
  // statement's first line begins at 0).
  struct LineStart {
    std::size_t offset;
    std::uint32_t line;
    bool statement_file;  // the line belongs to the file of the statement's first line
  };
  std::vector<LineStart> line_starts_;

  Compression state_ = Compression::outside;
  char quote_ = 0;
  bool line_pending_ = false;          // the reader's line is the next statement's first line
  std::uint32_t statement_lines_ = 0;  // physical lines the statement was built from
  bool lines_counted_ = false;         // its lines were added to code_lines
};

}  // namespace trg::source
