// Where options come from besides the command line itself: command files
// ($file, =file), name-list files (-S@file and the like), the default-options
// variable TRG and the environment lists of include paths.
#include <string>

#include "analyzer/run/option_parser.h"
#include "analyzer/run/text_lines.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/ignore_case.h"

namespace trg {

namespace {

// Option texts from files and environment tokens keep at most this many characters; the rest of
// the option is skipped, not carried into the next one.
constexpr std::size_t kOptionTextLimit = 399;
// Longer name-list lines are cut to this length before any other handling.
constexpr std::size_t kNameListLineLimit = 400;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// The option label only shapes the messages. An empty file name or a read failure returns false
// without touching list, while a readable file, even an empty one, returns true.
bool OptionParser::read_name_list(std::string_view file_name, NameListKind kind,
                                  model::NameList& list) {
  const char* option = "-S";
  switch (kind) {
    case NameListKind::search: option = "-S"; break;
    case NameListKind::dump: option = "-Q"; break;
    case NameListKind::ignore: option = "-i"; break;
    case NameListKind::defines: option = "-D"; break;
    case NameListKind::library: option = "-LIB"; break;
    case NameListKind::assembler: option = "-ASM..."; break;
  }
  if (file_name.empty()) {
    messages_.message("error option '%s': no listfile specified\n", option);
    return false;
  }
  std::string name(file_name);
  std::string contents;
  int error = 0;
  if (!platform::read_whole_file(name, &contents, &error)) {
    messages_.message("error option '%s': can't open listfile %s\n", option, name.c_str());
    messages_.message("%s\n", platform::read_error_text(name, error).c_str());
    return false;
  }
  for_each_line(contents, [&](std::string_view line) {
    if (line.size() > kNameListLineLimit) line = line.substr(0, kNameListLineLimit);
    while (!line.empty() && is_blank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') return;
    // Only -LIB names lose trailing blanks and are upper-cased, and -D lines become definitions
    // instead of list entries. Every other kind keeps the line as it is, trailing blanks included.
    switch (kind) {
      case NameListKind::defines: add_alias_definition(line); break;
      case NameListKind::library: {
        while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
        if (!line.empty()) list.append(to_upper(line));
        break;
      }
      default: list.append(line); break;
    }
  });
  return true;
}

void OptionParser::read_command_file(std::string_view file_name) {
  if (file_name.empty()) {
    messages_.message("error option '$': no command file specified\n");
    return;
  }
  std::string name(file_name);
  std::string contents;
  int error = 0;
  if (!platform::read_whole_file(name, &contents, &error)) {
    messages_.message("error option '$': can't open command file %s\n", name.c_str());
    messages_.message("%s\n", platform::read_error_text(name, error).c_str());
    // Its options (an output, a database) are missing from the run: the run goes
    // on, and ends with a failure status.
    engine_.control.request_failed = true;
    return;
  }
  std::size_t i = 0;
  const std::size_t n = contents.size();
  while (i < n) {
    // Before the option: '#' opens a comment line only while nothing but blanks,
    // tabs and comment lines have been read since the previous option.
    bool only_blank = true;
    // A '\n' is not blank here, so after an empty line a '#' no longer opens a comment and a '-'
    // later on that line starts an option. Text outside options, such as $name, is skipped, so
    // command files do not nest.
    while (i < n && contents[i] != '-') {
      char c = contents[i];
      if (c == '#' && only_blank) {
        while (i < n && contents[i] != '\n') ++i;
        if (i < n) ++i;  // the comment line's end
        continue;
      }
      if (!is_blank(c)) only_blank = false;
      ++i;
    }
    if (i >= n) break;
    ++i;  // the '-'
    std::string text;
    bool quoted = false;
    // An option ends at a line end or at an unquoted blank, tab or form feed. A '"' toggles
    // quoting and stays in the text, so -o"my out.lst" gives o"my out.lst".
    while (i < n) {
      char c = contents[i];
      if (c == '\n' || c == '\r') break;
      if (!quoted && (c == ' ' || c == '\t' || c == '\f')) break;
      if (c == '"') quoted = !quoted;
      if (text.size() < kOptionTextLimit) text += c;
      ++i;
    }
    if (i < n) ++i;  // the character that ended the option
    // Normalizing may leave nothing, as for a lone '-', and an empty text is not parsed.
    text = normalize_option_text(text);
    if (!text.empty()) parse_recorded_option(text);
  }
}

void OptionParser::apply_default_options() {
  read_environment_options(
      "TRG", " ",
      [this](const std::string& token) {
        // Only tokens starting with '-' or '$' count, and other words are ignored; token is never
        // empty here because empty tokens never reach the callback.
        if (token.front() == '-') {
          parse_recorded_option(std::string_view(token).substr(1));
        } else if (token.front() == '$') {
          read_command_file(std::string_view(token).substr(1));
        }
      },
      false);
}

void OptionParser::read_environment_options(
    std::string_view name, std::string_view delimiters,
    const std::function<void(const std::string&)>& callback, bool warn) {
  std::string variable = to_upper(name);
  std::optional<std::string> value = platform::get_environment(variable);
  if (!value) {
    if (warn) messages_.message("warning: environment variable '%s' not found\n", variable.c_str());
    return;
  }
  // An empty delimiter set means blanks, commas and semicolons.
  if (delimiters.empty()) delimiters = " ,;";
  const std::string& text = *value;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    std::string token;
    while (i < text.size() && delimiters.find(text[i]) == std::string_view::npos) {
      if (token.size() < kOptionTextLimit) token += text[i];
      ++i;
    }
    // Exactly one delimiter is consumed; blanks left at the token's end, as in "/a/b ", are
    // trimmed by normalize_option_text.
    if (i < text.size()) ++i;  // the delimiter
    token = normalize_option_text(token);
    if (!token.empty()) callback(token);
  }
}

}  // namespace trg
