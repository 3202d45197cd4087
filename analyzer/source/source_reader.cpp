#include "analyzer/source/source_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "analyzer/run/pump.h"
#include "analyzer/source/marker_line.h"

namespace trg::source {

using Kind = ScanContext::Kind;
using Gate = ScanContext::Gate;

SourceReader::SourceReader(ScanContext& context, std::string contents, std::string directory,
                           std::string name, model::SourceFile* record, SourceForm form)
    : context_(context), data_(std::move(contents)), form_(form) {
  identities_.push_back(FileIdentity{std::move(directory), std::move(name), record});
  marker_paths_.emplace_back();
  identity_counts_.emplace_back();
}

void SourceReader::reset_state() {
  pos_ = 0;
  comment_bytes_ = 0;
  code_lines_ = 0;
  physical_lines_ = 1;
  line_number_ = 1;
  statement_line_ = 1;
  line_has_code_ = false;
  line_feed_took_code_ = false;
  has_pushback_ = false;
  at_line_start_ = true;
  lookahead_pending_ = false;
  reading_ahead_ = false;
  stopped_ = false;
  line_length_ = 0;
  line_start_ = 1;
  line_offset_ = statement_offset_ = 0;
  statement_comment_bytes_ = 0;
  identities_.resize(1);
  marker_paths_.resize(1);
  identity_counts_.assign(1, TextCounts{});
  segment_comment_bytes_ = 0;
  segment_code_lines_ = 0;
  current_ = line_identity_ = statement_identity_ = 0;
}

void SourceReader::rewind() {
  reset_state();
  rewound_ = true;
}

void SourceReader::replace_contents(std::string contents) {
  data_ = std::move(contents);
  reset_state();
}

void SourceReader::close_code_line() {
  if (line_has_code_) {
    ++code_lines_;
    line_has_code_ = false;
  }
}

void SourceReader::count_line_feed() {
  ++line_number_;
  ++physical_lines_;
  ++context_.global_line;
  if (form_ == SourceForm::free_form) statement_line_ = line_number_;
  line_feed_took_code_ = line_has_code_;
  if (line_has_code_) {
    ++code_lines_;
    line_has_code_ = false;
  }
  at_line_start_ = true;
  // The pump reads the clock; once every few dozen lines is still far more often
  // than its 200 ms gate opens.
  if (context_.pump != nullptr && (physical_lines_ & (kLinesPerPump - 1)) == 0) {
    context_.pump->pump();
  }
}

void SourceReader::uncount_line_feed() {
  --line_number_;
  --physical_lines_;
  --context_.global_line;
  if (form_ == SourceForm::free_form) statement_line_ = line_number_;
  if (line_feed_took_code_) {
    --code_lines_;
    line_has_code_ = true;
    line_feed_took_code_ = false;
  }
  at_line_start_ = false;
}

void SourceReader::character_warning(unsigned level, const char* text) {
  // A line read ahead is already complete; its bytes are not read again.
  if (lookahead_pending_ || rewound_) return;
  context_.report(Kind::warning, Gate::messages_on, reading_file(), line_number_, level, "%s",
                  text);
}

int SourceReader::read_char_slow() {
  if (has_pushback_) {
    has_pushback_ = false;
    if (pushback_ == '\n') count_line_feed();
    return pushback_;
  }
  if (at_line_start_) {
    at_line_start_ = false;
    skip_marker_lines();
  }
  if (pos_ >= data_.size()) return -1;
  unsigned char c = static_cast<unsigned char>(data_[pos_++]);
  bool more = pos_ < data_.size();
  switch (c) {
    case '\r':
      if (more && data_[pos_] == '\n') ++pos_;
      count_line_feed();
      return '\n';
    case '\n':
      count_line_feed();
      return '\n';
    case '\t':
      if (context_.options.tabwarn)
        character_warning(kLevelMain, "tabulator character '0x09' found");
      return '\t';
    case 0xff:
      if (!more) return -1;
      character_warning(kLevelDetail, "unknown/illegal character '0xff' (-1, not at EOF)");
      return ' ';
    case 0x1a:
      if (!more) return -1;
      character_warning(kLevelDetail, "unexpected character '0x1a' (^Z) not at EOF");
      return ' ';
    case 0x00:
      character_warning(kLevelDetail, "unexpected character '0x00' (EOS) found");
      return ' ';
    default:
      return c;
  }
}

void SourceReader::unread_char(int c) {
  if (c < 0) return;
  pushback_ = c;
  has_pushback_ = true;
  if (c == '\n') uncount_line_feed();
}

int SourceReader::skip_blanks() {
  int c;
  do {
    c = read_char();
  } while (c == ' ' || c == '\t');
  return c;
}

void SourceReader::skip_to_line_end() {
  std::size_t skipped = 0;
  for (;;) {
    int c = read_char();
    if (c < 0) break;
    if (c == '\n') {
      unread_char(c);
      break;
    }
    ++skipped;
  }
  add_comment_bytes(skipped);
}

CommentSkip SourceReader::skip_c_comment() {
  int c = read_char();
  if (c != '*') {
    unread_char(c);
    return CommentSkip::not_a_comment;
  }
  std::size_t bytes = 2;  // the opening '/' and '*'
  int previous = 0;
  for (;;) {
    c = read_char();
    if (c < 0) {
      context_.report(Kind::warning, Gate::messages_on, reading_file(), line_number_, kLevelMain,
                      "open comment at end of file");
      break;
    }
    ++bytes;
    if (previous == '/' && c == '*') {
      // No second level: the first "*/" still closes the comment.
      context_.report(Kind::warning, Gate::messages_on, reading_file(), line_number_, kLevelMain,
                      "nested comment");
      previous = 0;
      continue;
    }
    if (previous == '*' && c == '/') {
      std::string_view ahead = upcoming();
      if (ahead.size() >= 2 && ahead[0] == '/' && ahead[1] == '*') {
        skip_peeked(2);
        bytes += 2;
        previous = 0;
        continue;
      }
      add_comment_bytes(bytes);
      int next = read_char();
      unread_char(next);
      return (next == ' ' || next == '\t') ? CommentSkip::comment_before_blank
                                           : CommentSkip::comment;
    }
    previous = c;
  }
  add_comment_bytes(bytes);
  return CommentSkip::comment;
}

void SourceReader::append_to_line(char c, bool& dropping) {
  if (dropping) return;
  if (line_length_ < kLineLimit) {
    line_[line_length_++] = c;
    return;
  }
  dropping = true;
  if (!rewound_) {
    context_.report(Kind::warning, Gate::messages_on, reading_file(), line_number_, kLevelMain,
                    "too many characters in line (> %d) - skipped til end of line",
                    static_cast<int>(kLineLimit));
  }
}

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Eight bytes at a time: a byte below 0x20 makes (x - 0x20..) borrow into its
// high bit where x's own high bit is clear; a byte 0xff is a zero byte of ~x.
// Bytes above the first such byte may be marked too, by the borrow; the lowest
// mark is always exact.
std::uint64_t bytes_to_check(std::uint64_t x) {
  const std::uint64_t below_blank = (x - 0x20 * kOnes) & ~x & kHighBits;
  const std::uint64_t all_ones = (~x - kOnes) & x & kHighBits;
  return below_blank | all_ones;
}

// The offset of the first byte below 0x20 or equal to 0xff among the `length`
// bytes at `p` (a line feed is one), or `length`.
std::size_t first_byte_to_check(const char* p, std::size_t length) {
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= length; i += 8) {
      std::uint64_t x;
      std::memcpy(&x, p + i, 8);
      if (const std::uint64_t marks = bytes_to_check(x); marks != 0) {
        return i + static_cast<std::size_t>(std::countr_zero(marks) / 8);
      }
    }
  }
  for (; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(p[i]);
    if (c < 0x20 || c == 0xff) return i;
  }
  return length;
}

}  // namespace

bool SourceReader::take_simple_line() {
  const char* begin = data_.data() + pos_;
  // A line that fits holds at most kLineLimit bytes, then CR and LF.
  const std::size_t window = std::min(data_.size() - pos_, kLineLimit + 2);
  // Every byte below 0x20 or equal to 0xff may need the careful path (a tab to
  // expand, a lone CR, the bytes that warn), except the line's end itself.
  const std::size_t length = first_byte_to_check(begin, window);
  if (length == window || length > kLineLimit) return false;
  std::size_t feed_at = length;
  if (begin[length] == '\r' && length + 1 < window && begin[length + 1] == '\n') {
    feed_at = length + 1;
  } else if (begin[length] != '\n') {
    return false;
  }
  std::memcpy(line_, begin, length);
  line_length_ = length;
  pos_ += feed_at + 1;
  count_line_feed();
  return true;
}

std::string_view SourceReader::read_line() {
  const std::size_t tab = context_.options.tab_size == 0 ? 1 : context_.options.tab_size;
  for (;;) {
    line_length_ = 0;
    bool dropping = false;
    // Marker lines are taken before the line's number is noted.
    if (at_line_start_ && !has_pushback_) {
      at_line_start_ = false;
      skip_marker_lines();
    }
    line_start_ = line_number_;
    line_identity_ = current_;
    line_offset_ = has_pushback_ ? pos_ - 1 : pos_;
    // Nearly every line is short, ends with a line feed and holds only bytes
    // that need no check: it is copied whole. The loop below gives the same line
    // for it, byte by byte.
    if (!has_pushback_ && take_simple_line()) {
      if (line_length_ > 0 && line_[0] == '$') continue;
      return line();
    }
    int c;
    for (;;) {
      // Runs of bytes that need no check are copied straight from the buffer.
      if (!has_pushback_ && !at_line_start_) {
        const CharacterClasses& chars = context_.chars;
        const char* data = data_.data();
        std::size_t p = pos_;
        const std::size_t end = data_.size();
        while (p < end) {
          unsigned char b = static_cast<unsigned char>(data[p]);
          if (!chars.plain(b) || b == '\t') break;
          if (line_length_ < kLineLimit) {
            line_[line_length_++] = static_cast<char>(b);
          } else if (!dropping) {
            break;  // the warning is given below
          }
          ++p;
        }
        pos_ = p;
      }
      c = read_char();
      if (c == '\n' || c < 0) break;
      if (c == '\t') {
        // Blanks up to the next column n with (n + 1) a multiple of the tab size.
        while ((line_length_ + 1) % tab != 0 && !dropping) append_to_line(' ', dropping);
        continue;
      }
      append_to_line(static_cast<char>(c), dropping);
    }
    if (c < 0 && line_length_ == 0) {
      line_[0] = kEndOfFileByte;
      line_length_ = 1;
      return line();
    }
    if (line_length_ > 0 && line_[0] == '$') continue;
    return line();
  }
}

void SourceReader::skip_marker_lines() {
  const char* data = data_.data();
  const std::size_t end = data_.size();
  for (;;) {
    // A marker line starts with '#' after blanks; most lines are passed over here,
    // without the full parse.
    std::size_t p = pos_;
    // The six blanks before a fixed-form statement, eight at a time.
    while (p + 8 <= end && std::memcmp(data + p, "        ", 8) == 0) p += 8;
    while (p < end && (data[p] == ' ' || data[p] == '\t')) ++p;
    if (p >= end || data[p] != '#' || !try_marker_line()) return;
  }
}

bool SourceReader::try_marker_line() {
  MarkerLine marker;
  if (!parse_marker_line(std::string_view(data_).substr(pos_), &marker)) return false;
  const std::size_t identity = marker_identity(marker.path);
  if (identity == kNoIdentity) return false;
  pos_ += marker.length;
  line_number_ = marker.line;
  if (identity != current_) close_segment();
  current_ = identity;
  if (form_ == SourceForm::free_form) {
    statement_line_ = marker.line;
    statement_identity_ = identity;
  }
  return true;
}

std::size_t SourceReader::marker_identity(std::string_view path) {
  for (std::size_t i = 0; i < marker_paths_.size(); ++i) {
    // [0] holds a path once a marker named the reader's own file.
    if (marker_paths_[i] == path && !marker_paths_[i].empty()) return i;
  }
  for (const std::string& ignored : ignored_marker_paths_) {
    if (ignored == path) return kNoIdentity;
  }
  FileIdentity target;
  if (marker_listener_ == nullptr) {
    std::size_t slash = path.rfind('/');
    target.directory = slash == std::string_view::npos ? "" : path.substr(0, slash + 1);
    target.name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  } else if (!marker_listener_->resolve_marker(reading_file().directory, path, &target)) {
    // Left over from another tool: the text keeps its own file and lines.
    ignored_marker_paths_.emplace_back(path);
    if (!marker_warned_ && !rewound_) {
      marker_warned_ = true;
      const std::string quoted(path);
      context_.report(Kind::warning, Gate::messages_on, reading_file(), line_number_, kLevelMain,
                      kMissingMarkerFileWarning, quoted.c_str());
    }
    return kNoIdentity;
  }
  // The reader's own file named again (the copy's first marker) is no other file.
  if (target.directory == identities_[0].directory && target.name == identities_[0].name) {
    marker_paths_[0].assign(path);
    return 0;
  }
  identities_.push_back(std::move(target));
  marker_paths_.emplace_back(path);
  identity_counts_.emplace_back();
  return identities_.size() - 1;
}

// Fixed form counts code lines per statement (add_code_lines()), free form at
// each line end, which comes before the marker of the next line.
void SourceReader::close_segment() {
  if (current_ != 0) {
    TextCounts& counts = identity_counts_[current_];
    counts.comment_bytes += comment_bytes_ - segment_comment_bytes_;
    if (form_ == SourceForm::free_form) counts.code_lines += code_lines_ - segment_code_lines_;
  }
  segment_comment_bytes_ = comment_bytes_;
  segment_code_lines_ = code_lines_;
}

TextCounts SourceReader::counts_of(std::size_t i) const {
  auto with_open_segment = [this](std::size_t k) {
    TextCounts counts = identity_counts_[k];
    if (k == current_) {
      counts.comment_bytes += comment_bytes_ - segment_comment_bytes_;
      if (form_ == SourceForm::free_form) counts.code_lines += code_lines_ - segment_code_lines_;
    }
    return counts;
  };
  if (i != 0) return with_open_segment(i);
  TextCounts own{code_lines_, comment_bytes_};
  for (std::size_t k = 1; k < identity_counts_.size(); ++k) {
    const TextCounts other = with_open_segment(k);
    own.code_lines -= other.code_lines;
    own.comment_bytes -= other.comment_bytes;
  }
  return own;
}

}  // namespace trg::source
