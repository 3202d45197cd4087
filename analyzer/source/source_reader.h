// The reading context of one open file: its bytes in memory, its identity, its
// counters, and the character and physical-line readers every scanner service
// builds on. Each byte is checked exactly once on its way out of the buffer;
// line feeds keep line_number, physical_lines and the run-wide counter in step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/source/scan_context.h"
#include "analyzer/source/token.h"

namespace trg::model {
struct SourceFile;
}

namespace trg::source {

// Asked about every marker line "# N 'path'" whose path a reader meets for the
// first time, so that positions taken while the text after it is read point to
// the file it names. A reader without a listener takes every marker.
class MarkerListener {
 public:
  virtual ~MarkerListener() = default;
  // `holding_directory` is that of the file whose text holds the marker. Returns
  // false when the named file does not exist: the marker is then read as an
  // ordinary line. Otherwise fills *target with the file (directory, name, record).
  virtual bool resolve_marker(std::string_view holding_directory, std::string_view path,
                              FileIdentity* target) = 0;
};

// Code lines and comment bytes of the text read under one file identity.
struct TextCounts {
  std::uint32_t code_lines = 0;
  std::uint32_t comment_bytes = 0;
};

// What skip_c_comment() found after a '/'.
enum class CommentSkip {
  not_a_comment,         // the next character was not '*'; nothing was consumed
  comment,               // a comment (and any directly following ones) was skipped
  comment_before_blank,  // ... and a blank or tab follows it
};

class SourceReader {
 public:
  static constexpr std::size_t kLineLimit = 132;
  // Line feeds between two calls of the pump (a power of two).
  static constexpr std::uint32_t kLinesPerPump = 64;

  // `directory` ends with '/' (or is empty); `record` may be null.
  SourceReader(ScanContext& context, std::string contents, std::string directory, std::string name,
               model::SourceFile* record, SourceForm form);
  SourceReader(const SourceReader&) = delete;
  SourceReader& operator=(const SourceReader&) = delete;

  // Identity of the file this reader reads.
  const std::string& directory() const { return identities_[0].directory; }
  const std::string& name() const { return identities_[0].name; }
  model::SourceFile* source_file() const { return identities_[0].record; }
  SourceForm form() const { return form_; }

  // The files that text belongs to: the reader's own file until a marker line
  // names another one (line_number() follows markers too). reading_file() is the
  // file of the byte being read, line_file() that of the line read_line() gave
  // last, statement_file() that of the current statement's first line (free form:
  // the line being read). Markers in lines read ahead change only the first two.
  const FileIdentity& reading_file() const { return identities_[current_]; }
  const FileIdentity& line_file() const { return identities_[line_identity_]; }
  const FileIdentity& statement_file() const { return identities_[statement_identity_]; }
  std::string_view current_directory() const { return statement_file().directory; }
  std::string_view current_name() const { return statement_file().name; }
  model::SourceFile* current_source_file() const { return statement_file().record; }
  void set_marker_listener(MarkerListener* listener) { marker_listener_ = listener; }

  // Counters. They stay with this reader (the top-level file) when markers switch
  // the current file.
  std::uint32_t size() const { return static_cast<std::uint32_t>(data_.size()); }
  std::uint32_t comment_bytes() const { return comment_bytes_; }
  std::uint32_t code_lines() const { return code_lines_; }
  std::uint32_t physical_lines() const { return physical_lines_; }
  std::uint32_t line_number() const { return line_number_; }
  std::uint32_t statement_line() const { return statement_line_; }
  // Bytes taken from the file so far.
  std::size_t byte_position() const { return pos_; }
  // All bytes of the file (or of the intermediate file read instead).
  std::string_view contents() const { return data_; }
  bool at_end() const { return !has_pushback_ && pos_ >= data_.size(); }

  // The line a message about the current position reports: while the fixed-form
  // reader reads lines ahead, the line it read last; otherwise the statement's
  // first line (which free form keeps equal to line_number()).
  std::uint32_t reported_line() const { return reading_ahead_ ? line_start_ : statement_line_; }
  const FileIdentity& reported_file() const {
    return reading_ahead_ ? line_file() : statement_file();
  }

  void add_comment_bytes(std::size_t n) { comment_bytes_ += static_cast<std::uint32_t>(n); }
  // Fixed form: the lines of the current statement held code. They count to the
  // file of the statement's first line.
  void add_code_lines(std::uint32_t n) {
    code_lines_ += n;
    if (statement_identity_ != 0) identity_counts_[statement_identity_].code_lines += n;
  }

  // The files text was read under (the reader's own one first, then those named
  // by markers), and what was counted in each one's text so far: for [0] all that
  // the others did not count.
  std::size_t identity_count() const { return identities_.size(); }
  const FileIdentity& identity(std::size_t i) const { return identities_[i]; }
  TextCounts counts_of(std::size_t i) const;
  void set_line_has_code() { line_has_code_ = true; }
  // At the end of the file: a last line without a line feed that held code counts.
  void close_code_line();
  // The line read_line() gave last starts a statement (fixed form).
  void begin_statement() {
    statement_line_ = line_start_;
    statement_identity_ = line_identity_;
    statement_offset_ = line_offset_;
    statement_comment_bytes_ = comment_bytes_;
  }
  // Fixed form: the byte offset of the current statement's first line, and the
  // comment bytes counted before it (the comment lines after the statement,
  // read ahead, are not among them).
  std::size_t statement_offset() const { return statement_offset_; }
  std::uint32_t statement_comment_bytes() const { return statement_comment_bytes_; }
  void set_lookahead_pending(bool pending) { lookahead_pending_ = pending; }
  void set_reading_ahead(bool reading) { reading_ahead_ = reading; }

  // One byte (CR LF and lone CR give '\n'; 0x00, 0x1a and 0xff inside the file give
  // a blank with a warning; a final 0x1a or 0xff ends the file) or -1 at the end.
  int read_char() {
    if (!has_pushback_ && !at_line_start_ && pos_ < data_.size()) {
      unsigned char c = static_cast<unsigned char>(data_[pos_]);
      if (context_.chars.plain(c)) {
        ++pos_;
        return c;
      }
    }
    return read_char_slow();
  }
  // Gives back one character; a line feed takes its counts back. One character is
  // held: a second unread before the next read replaces the first. -1 is ignored.
  void unread_char(int c);
  // The next byte when it needs no check and nothing is pushed back, else -1;
  // skip_peeked() then takes it.
  int peek_plain() const {
    if (has_pushback_ || at_line_start_ || pos_ >= data_.size()) return -1;
    unsigned char c = static_cast<unsigned char>(data_[pos_]);
    return context_.chars.plain(c) ? c : -1;
  }
  void skip_peeked(std::size_t n = 1) { pos_ += n; }
  // Raw bytes ahead in the buffer (empty while a character is pushed back).
  std::string_view upcoming() const {
    if (has_pushback_ || at_line_start_) return {};
    return std::string_view(data_).substr(pos_);
  }

  // The first character that is neither a blank nor a tab (a line feed or -1 stop it).
  int skip_blanks();
  // Reads up to the line feed, which stays unread; the bytes read count as comment.
  void skip_to_line_end();
  // After a '/': skips a /* ... */ comment and any that follow it directly.
  CommentSkip skip_c_comment();

  // Reads one physical line: tabs expanded to the tab size, at most kLineLimit
  // characters (the rest dropped with a warning), lines starting with '$'
  // skipped. At the end of the file the line is the single byte 0xff.
  std::string_view read_line();
  std::string_view line() const { return {line_, line_length_}; }
  // The number of the line read_line() returned last.
  std::uint32_t line_start() const { return line_start_; }

  // Back to the state after opening: position 0, counters 0, lines 1, nothing
  // pushed back, markers forgotten. Scanner warnings of this file stay quiet from
  // now on, since they were given during the first pass.
  void rewind();
  // Reads `contents` instead (the intermediate file), from its start, keeping the
  // identity; counters start again.
  void replace_contents(std::string contents);
  bool rewound() const { return rewound_; }

  // The scan stopped on an unclosed character constant: only end-of-file follows.
  bool stopped() const { return stopped_; }
  void set_stopped() { stopped_ = true; }

 private:
  int read_char_slow();
  // read_line() for a line that needs no byte checked on its own: at most
  // kLineLimit bytes up to a line feed (or CR LF), none of them a tab, a control
  // character or 0xff. False, with nothing taken, for any other line.
  bool take_simple_line();
  void count_line_feed();
  void uncount_line_feed();
  void skip_marker_lines();
  bool try_marker_line();
  // The identity a marker's path names: known, new, or kNoIdentity when the
  // marker is to be read as an ordinary line.
  std::size_t marker_identity(std::string_view path);
  // Before the current identity changes: what was counted since the last change
  // goes to the identity being left.
  void close_segment();
  static constexpr std::size_t kNoIdentity = static_cast<std::size_t>(-1);
  void character_warning(unsigned level, const char* text);
  void append_to_line(char c, bool& dropping);
  void reset_state();

  ScanContext& context_;
  std::string data_;
  std::size_t pos_ = 0;
  SourceForm form_;
  // [0] is the reader's own file; markers add the others once each, and
  // marker_paths_ holds the path each was named by.
  std::deque<FileIdentity> identities_;
  std::vector<std::string> marker_paths_;
  // Per identity; [0] is not kept (counts_of() derives it). The counters stood at
  // segment_* when the current identity began.
  std::vector<TextCounts> identity_counts_;
  std::uint32_t segment_comment_bytes_ = 0;
  std::uint32_t segment_code_lines_ = 0;
  // Paths of markers that name no existing file, and whether one was warned about.
  std::vector<std::string> ignored_marker_paths_;
  bool marker_warned_ = false;
  std::size_t current_ = 0;
  std::size_t line_identity_ = 0;
  std::size_t statement_identity_ = 0;

  std::uint32_t comment_bytes_ = 0;
  std::uint32_t code_lines_ = 0;
  std::uint32_t physical_lines_ = 1;
  std::uint32_t line_number_ = 1;
  std::uint32_t statement_line_ = 1;
  bool line_has_code_ = false;
  bool line_feed_took_code_ = false;  // the last line feed consumed line_has_code_

  int pushback_ = 0;
  bool has_pushback_ = false;
  bool at_line_start_ = true;  // marker lines are looked for before the next byte
  bool lookahead_pending_ = false;
  bool reading_ahead_ = false;
  bool rewound_ = false;
  bool stopped_ = false;

  char line_[kLineLimit + 1];
  std::size_t line_length_ = 0;
  std::uint32_t line_start_ = 1;
  std::size_t line_offset_ = 0;  // of the first byte of the line read_line() gave last
  std::size_t statement_offset_ = 0;
  std::uint32_t statement_comment_bytes_ = 0;
  MarkerListener* marker_listener_ = nullptr;
};

}  // namespace trg::source
