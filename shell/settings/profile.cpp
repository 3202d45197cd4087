/*
 * Parses profile text into a preamble and a list of sections, each holding entry lines or other
 * lines kept verbatim, answers case-ignoring lookups on them and writes them back out. parse
 * splits the text into lines, trims them and sorts each into a header, a comment, an entry or an
 * unreadable line. text() rebuilds the file from the same vectors, so a load, then edits through
 * set_string or delete_section, then a save keeps every line that was not touched in its place.
 * Values are handed out cut to kProfileValueLimit characters, counted as UTF-8 sequences.
 */
#include "shell/settings/profile.h"

#include <cerrno>
#include <charconv>
#include <string>

#include "platform/file_system.h"
#include "platform/file_writer.h"
#include "platform/ignore_case.h"

namespace trg::shell {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// A byte of the form 10xxxxxx continues a UTF-8 sequence and every other byte starts a character,
// so counting the bytes that are not continuations counts characters.
bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `limit` characters of `text`.
std::string_view first_characters(std::string_view text, std::size_t limit) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The test is true at the start byte of character number limit+1, so the cut ends just before
    // it and never splits a sequence. Example: limit 2 and "aäb" (a, C3, A4, b): a is count 0, C3
    // is count 1, A4 is skipped, b has count 2 == 2, which gives substr(0,3) = "aä".
    if (!is_continuation_byte(text[i]) && count++ == limit) return text.substr(0, i);
  }
  // The text has at most `limit` characters.
  return text;
}

}  // namespace

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::size_t character_count(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += is_continuation_byte(c) ? 0 : 1;
  return count;
}

Profile Profile::parse(std::string_view text, std::vector<ProfileLineProblem>* problems) {
  Profile profile;
  // A UTF-8 byte order mark is dropped so that it does not become part of the first header.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  unsigned number = 0;
  while (!text.empty()) {
    std::size_t end = text.find_first_of("\r\n");
    std::string_view raw = text.substr(0, end);
    if (end == std::string_view::npos) {
      text = {};
    } else {
      // CR LF, LF and a lone CR each end one line.
      std::size_t next = end + 1;
      // CR LF is consumed as one ending. Otherwise the LF would count as an extra empty line and
      // shift every later line number reported in problems.
      if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
      text.remove_prefix(next);
    }
    // Every physical line is counted, blank ones too, so each problem line carries its 1-based
    // position in the file.
    ++number;
    std::string_view line = trim_blanks(raw);
    if (line.empty()) continue;

    // Lines before the first header go to preamble_, and later ones go to the most recent section.
    std::vector<Line>& lines =
        profile.sections_.empty() ? profile.preamble_ : profile.sections_.back().lines;
    // A '[' without a ']' falls through and is kept and reported as a problem.
    if (line.front() == '[') {
      std::size_t close = line.find(']');
      if (close != std::string_view::npos) {
        // Only the text up to the first ']' is the name, and anything after it is dropped. A
        // repeated name makes a second section, which lookups never reach.
        profile.sections_.push_back(
            Section{std::string(trim_blanks(line.substr(1, close - 1))), {}});
        continue;
      }
    } else if (line.front() == ';' || line.front() == '#') {
      lines.push_back(Line{Line::Kind::other, {}, std::string(line)});
      continue;
    } else if (std::size_t equals = line.find('='); equals != std::string_view::npos) {
      std::string_view key = trim_blanks(line.substr(0, equals));
      // An empty key ("=value") or a key in the preamble is not taken as an entry.
      if (!key.empty() && !profile.sections_.empty()) {
        lines.push_back(Line{Line::Kind::entry, std::string(key),
                             std::string(trim_blanks(line.substr(equals + 1)))});
        continue;
      }
    }
    // An unterminated header, a line without '=', a key before any section.
    lines.push_back(Line{Line::Kind::other, {}, std::string(line)});
    if (problems != nullptr) problems->push_back(ProfileLineProblem{number, std::string(line)});
  }
  return profile;
}

bool Profile::load(const std::string& path, int* error_number,
                   std::vector<ProfileLineProblem>* problems) {
  std::string contents;
  if (!platform::read_whole_file(path, &contents, error_number)) {
    *this = Profile();
    return false;
  }
  *this = parse(contents, problems);
  return true;
}

bool Profile::save(const std::string& path, int* error_number) const {
  platform::FileWriter writer;
  if (!writer.open(path, platform::FileWriter::Mode::replace, error_number)) return false;
  if (!writer.write(text(), error_number)) return false;  // the writer's destructor gives up
  return writer.commit(error_number);
}

std::string Profile::text() const {
  std::string out;
  auto put_lines = [&out](const std::vector<Line>& lines) {
    for (const Line& line : lines) {
      if (line.kind == Line::Kind::entry) {
        out += line.key;
        out += '=';
      }
      out += line.text;
      out += '\n';
    }
  };
  put_lines(preamble_);
  for (const Section& section : sections_) {
    // A blank line goes before each header unless nothing precedes it. Because parse drops blank
    // lines, reading and rewriting a file does not pile them up.
    if (!out.empty()) out += '\n';
    out += '[';
    out += section.name;
    out += "]\n";
    put_lines(section.lines);
  }
  return out;
}

const Profile::Section* Profile::find_section(std::string_view name) const {
  for (const Section& section : sections_) {
    if (equal_ignoring_case(section.name, name)) return &section;
  }
  return nullptr;
}

const Profile::Line* Profile::find_entry(std::string_view section, std::string_view key) const {
  const Section* found = find_section(section);
  if (found == nullptr) return nullptr;
  for (const Line& line : found->lines) {
    if (line.kind == Line::Kind::entry && equal_ignoring_case(line.key, key)) return &line;
  }
  return nullptr;
}

Profile::Lookup Profile::get_string(std::string_view section, std::string_view key,
                                    std::string* value) const {
  const Line* line = find_entry(section, key);
  if (line == nullptr) {
    value->clear();
    return Lookup::missing;
  }
  // Only the copy handed out is cut. The stored value stays whole, so text() writes a long value
  // back unchanged.
  std::string_view cut = first_characters(line->text, kProfileValueLimit);
  value->assign(cut);
  // Equal byte sizes mean nothing was cut.
  return cut.size() == line->text.size() ? Lookup::found : Lookup::too_long;
}

Profile::Number Profile::get_int(std::string_view section, std::string_view key, int* value) const {
  const Line* line = find_entry(section, key);
  if (line == nullptr) return Number::missing;
  std::string_view text = line->text;
  // from_chars takes a minus sign but no plus sign; a plus must be followed by a digit.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return Number::malformed;
  }
  int parsed = 0;
  // "2147483648" yields result_out_of_range, an empty text yields invalid_argument, and "1.5" or
  // "0x10" stop before the end. All of these are malformed and leave *value untouched.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size()) return Number::malformed;
  *value = parsed;
  return Number::found;
}

void Profile::set_string(std::string_view section, std::string_view key, std::string_view value) {
  std::string clean(value);
  for (char& c : clean) {
    // A value that still held a line end would be read back as a separate line, possibly as a new
    // header.
    if (c == '\r' || c == '\n') c = ' ';
  }
  // parse trims values, so the trimming here keeps the value in memory equal to the value read
  // back from the file.
  clean = std::string(trim_blanks(clean));

  Section* target = const_cast<Section*>(find_section(section));
  if (target == nullptr) {
    // The missing section is appended at the end under the name as given.
    sections_.push_back(Section{std::string(section), {}});
    target = &sections_.back();
  }
  // Only the first matching key is replaced, the same one that get_string reads.
  for (Line& line : target->lines) {
    if (line.kind == Line::Kind::entry && equal_ignoring_case(line.key, key)) {
      line.text = std::move(clean);
      return;
    }
  }
  target->lines.push_back(Line{Line::Kind::entry, std::string(key), std::move(clean)});
}

void Profile::set_int(std::string_view section, std::string_view key, int value) {
  set_string(section, key, std::to_string(value));
}

void Profile::delete_section(std::string_view section) {
  // Every section with a matching name is removed, case ignored. A name that matches none changes
  // nothing.
  std::erase_if(sections_,
                [section](const Section& s) { return equal_ignoring_case(s.name, section); });
}

bool Profile::has_section(std::string_view section) const {
  return find_section(section) != nullptr;
}

}  // namespace trg::shell
