/*
 * Turns each option text, given without its '-', into settings of AnalyzerOptions. parse_option
 * dispatches on the first character. The per-letter parse_ methods then tell apart the long names
 * that share a letter, by exact match or by prefix, and fall back to the short option's meaning.
 * Some options act at once: -L opens the log, -WD= changes the working directory, -D hands alias
 * pairs to the model, and -? or -h prints help. Most problems are reported through Messages and
 * parsing goes on. Help, an illegal letter, an unanswered overwrite question and a failed
 * directory change end the run by throwing.
 */
#include "analyzer/run/option_parser.h"

#include <algorithm>
#include <cstdlib>

#include "analyzer/run/help_listing.h"
#include "analyzer/run/output_name.h"
#include "analyzer/run/source_view_colours_file.h"
#include "analyzer/run/unwind.h"
#include "analyzer/run/version.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/ignore_case.h"

namespace trg {

namespace {

// A longer -WD= path is cut to this many characters before the directory change.
constexpr std::size_t kWorkDirectoryLimit = 259;

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

char second(std::string_view text) { return text.size() > 1 ? text[1] : '\0'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// Leading digits as a number, or -1 when the text does not start with a digit.
long leading_number(std::string_view text) {
  if (text.empty() || !is_digit(text.front())) return -1;
  long value = 0;
  for (char c : text) {
    if (!is_digit(c)) break;
    // Once the value passes 100000000 it stops growing, so a long run of digits cannot overflow.
    // Example: "12x" gives 12, and "x" gives -1.
    value = value > 100000000L ? value : value * 10 + (c - '0');
  }
  return value;
}

// A CSS file name: backslashes become '/' and runs of '/' after the second
// character collapse, unless the name is a network path (two leading backslashes).
std::string normalize_css_name(std::string_view rest) {
  // A network path is kept as given, backslashes included.
  if (starts_with(rest, "\\\\")) return std::string(rest);
  std::string out;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i] == '\\' ? '/' : rest[i];
    // The test i >= 2 keeps the first two characters, so a leading "//" survives, while "a//b"
    // becomes "a/b".
    if (c == '/' && i >= 2 && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  return out;
}

}  // namespace

// Texts shorter than four characters after trimming are returned as they are; longer ones also
// have runs of spaces collapsed to one (tabs are kept). Example: "  -o  a  " gives "-o a".
std::string normalize_option_text(std::string_view text) {
  text = trim(text);
  if (text.size() < 4) return std::string(text);
  std::string out;
  for (char c : text) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

// An empty rest gives the default name. A trailing separator marks a directory, so "out/" gives
// "out/" followed by the default name.
std::string database_base_name(std::string_view rest) {
  if (rest.empty()) return kDefaultDatabaseName;
  if (rest.back() == '/' || rest.back() == '\\') {
    return std::string(rest) + kDefaultDatabaseName;
  }
  return std::string(rest);
}

void OptionParser::parse_recorded_option(std::string_view text) {
  options_.option_record.emplace_back(text);
  parse_option(text);
}

void OptionParser::parse_option(std::string_view text) {
  // An empty option is reported as illegal option '-', which throws.
  if (text.empty()) illegal('-');
  const std::string_view rest = text.substr(1);
  AnalyzerOptions& o = options_;
  switch (text.front()) {
    case '$': o.dollar_identifier = true; break;
    case '?':
    case 'h': help(second(text) == '?');
    case 'a': parse_a(text); break;
    case 'b': o.backslash_escapes = true; break;
    case 'C': parse_C(text); break;
    case 'c': parse_c(text); break;
    case 'D': parse_D(text); break;
    case 'd': parse_d(text); break;
    case 'E': parse_E(text); break;
    case 'e':
      o.formatted_text = true;
      if (!rest.empty()) o.field_separator = rest.front();
      break;
    case 'F': parse_F(text); break;
    case 'f': parse_f(text); break;
    case 'G': parse_G(text); break;
    case 'g':
      o.read_database = true;
      o.database_in_name = database_base_name(rest);
      break;
    case 'H': parse_H(text); break;
    case 'I': parse_I(text); break;
    case 'i': parse_i(text); break;
    case 'J':
      o.extra_identifier_chars = std::string(rest);
      o.extended_identifiers = !rest.empty();
      break;
    case 'K': o.keep_intermediate = true; break;
    case 'L': parse_L(text); break;
    case 'l': parse_l(text); break;
    case 'M': o.include_dependency = true; break;
    case 'm':
      o.start_mode = true;
      // -m with no name starts from PROGRAM; a name that is given is upper-cased.
      o.start_name = rest.empty() ? std::string("PROGRAM") : to_upper(rest);
      break;
    case 'N': parse_N(text); break;
    case 'n': parse_n(text); break;
    case 'o': parse_o(text); break;
    case 'p':
    case 's':
    case 'x': messages_.message("option -%c is set by default\n", text.front()); break;
    case 'Q': parse_Q(text); break;
    case 'q': parse_q(text); break;
    case 'R': parse_R(text); break;
    case 'r': parse_r(text); break;
    case 'S': parse_S(text); break;
    case 'T': parse_T(text); break;
    case 't': parse_t(text); break;
    case 'U':
      // Only the exact text USYSCMT has an effect; any other -U text is ignored without a message.
      if (text == "USYSCMT") o.unisys_comment = true;
      break;
    case 'u': o.list_undefined = true; break;
    case 'V': parse_V(text); break;
    case 'v': parse_v(text); break;
    case 'W': parse_W(text); break;
    case 'X':
    case 'Y': messages_.message("option -%c is no longer available\n", text.front()); break;
    case 'Z':
      o.callers_members = true;
      o.callers_members_sorted = second(text) == 's';
      break;
    case 'y': o.file_cross_links = true; break;
    case 'z': o.call_reference = true; break;
    // Any other first character is illegal and throws.
    default: illegal(text.front());
  }
}

void OptionParser::help(bool alphabetical) {
  if (alphabetical) {
    print_help_alphabetical(messages_);
  } else {
    print_help_by_category(messages_);
  }
  throw RunUnwind{UnwindReason::help_requested};
}

void OptionParser::illegal(char c) {
  messages_.screen("illegal option '%c' (use option -? for help)\n", c);
  throw RunUnwind{UnwindReason::illegal_option};
}

void OptionParser::parse_a(std::string_view text) {
  struct Family {
    const char* prefix;
    model::NameList* list;
  };
  // The first matching prefix wins. If none matches, the text is the plain -a option, which sets
  // list_all.
  const Family families[] = {{"asmb", &options_.asm_begin_keywords},
                             {"asmc", &options_.asm_call_keywords},
                             {"asme", &options_.asm_end_keywords}};
  for (const Family& family : families) {
    if (!starts_with(text, family.prefix)) continue;
    // All three prefixes are four characters long, so what follows the prefix starts at 4.
    std::string_view rest = text.substr(4);
    if (starts_with(rest, "@")) {
      read_name_list(rest.substr(1), NameListKind::assembler, *family.list);
    } else if (rest.empty()) {
      // Said for all three: an empty keyword would otherwise vanish unnoticed.
      messages_.option_error("'-ASM...': no name specified");
    } else {
      family.list->append(rest);
    }
    return;
  }
  options_.list_all = true;
}

void OptionParser::parse_C(std::string_view text) {
  if (text == "CALL") {
    options_.only_calls = true;
  } else if (text == "COMMON") {
    options_.common_blocks = true;
  } else if (starts_with(text, "CSSLST=")) {
    // "CSSLST=" and "CSSSRC=" are both seven characters long, so the file name starts at 7.
    options_.css_list_file = normalize_css_name(text.substr(7));
  } else if (starts_with(text, "CSSSRC=")) {
    options_.css_source_file = normalize_css_name(text.substr(7));
  } else {
    // Any other text starting with C, such as "C" or "Cs", is the function-table option; 's' sorts
    // the tables by line.
    options_.file_function_tables = true;
    options_.file_tables_by_line = second(text) == 's';
  }
}

void OptionParser::parse_c(std::string_view text) {
  if (text == "charwarn") {
    options_.charwarn = true;
  } else if (text == "cmdline") {
    options_.cmdline = true;
  } else {
    options_.call_counts = true;
    options_.call_counts_sorted = second(text) == 's';
  }
}

void OptionParser::parse_D(std::string_view text) {
  if (second(text) == '@') {
    // The names read for -D@ land in a local list that is dropped when this branch ends.
    model::NameList unused;
    read_name_list(text.substr(2), NameListKind::defines, unused);
  } else if (starts_with(text, "DOT")) {
    parse_graph(text.substr(3), options_.dot, options_.dot_extended, options_.dot_name,
                "TRG.DOT");
  } else if (text.size() == 1) {
    messages_.option_error("'-D': no defines specified");
  } else {
    add_alias_definition(text.substr(1));
  }
}

void OptionParser::add_alias_definition(std::string_view text) {
  // The text is kept in alias_texts even while no model is attached.
  options_.alias_texts.append(text);
  // The model checks the pair and ignores an invalid one without a message.
  if (model_ != nullptr) model_->add_equivalence_text(text);
}

void OptionParser::parse_d(std::string_view text) {
  if (starts_with(text, "daVinci")) {
    parse_graph(text.substr(7), options_.davinci, options_.davinci_extended,
                options_.davinci_name, "TRG.daVinci");
  } else if (text == "dirstat") {
    options_.dirstat = true;
  } else if (is_digit(second(text))) {
    // Example: -d5 gives n = 5 and max_nesting 4. -d0 is raised to 1 (max_nesting 0), and values
    // above kDefaultMaxNesting are held to it.
    long n = std::clamp(leading_number(text.substr(1)), 1L, static_cast<long>(kDefaultMaxNesting));
    options_.max_nesting = static_cast<unsigned>(n - 1);
  }
}

void OptionParser::parse_E(std::string_view text) {
  std::string_view name = text.substr(1);
  if (name.empty()) {
    messages_.option_error("'-E': no environment variable specified");
    return;
  }
  options_.include_scan = true;
  read_environment_options(
      name, " ,;:", [this](const std::string& path) { add_include_path(path); }, true);
}

void OptionParser::parse_F(std::string_view text) {
  // FILESDIR is tested first because FILES is a prefix of it; each of the two options clears the
  // other.
  if (starts_with(text, "FILESDIR")) {
    options_.files_dir_list = true;
    options_.files_list = false;
  } else if (starts_with(text, "FILES")) {
    options_.files_list = true;
    options_.files_dir_list = false;
  } else if (starts_with(text, "FORTRAN77")) {
    options_.language = Language::fortran77;
  } else if (starts_with(text, "FORTRAN90")) {
    options_.language = Language::fortran90;
  } else {
    // Any other -F text switches both the frame and the tree characters to ASCII.
    options_.frame_chars = FrameChars::ascii();
    options_.tree_chars = FrameChars::ascii();
  }
}

void OptionParser::parse_f(std::string_view text) {
  if (text == "filetree") {
    options_.filetree = true;
  } else if (starts_with(text, "font")) {
    parse_font(text);
  } else {
    options_.short_form = true;
  }
}

void OptionParser::parse_font(std::string_view text) {
  std::string_view rest = text.substr(4);
  if (!starts_with(rest, "@")) {
    // %.*s is used because the view need not end in a null.
    messages_.message("missing modifier for option '-%.*s'\n", static_cast<int>(text.size()),
                      text.data());
    return;
  }
  std::string_view name = rest.substr(1);
  if (name.empty()) {
    messages_.message("error option '-font@': no file specified\n");
    return;
  }
  read_source_view_colours(std::string(name), options_.colours, messages_);
}

void OptionParser::parse_G(std::string_view text) {
  if (starts_with(text, "GML")) {
    parse_graph(text.substr(3), options_.gml, options_.gml_extended, options_.gml_name,
                "TRG.GML");
  } else {
    options_.write_database = true;
    options_.database_out_name = database_base_name(text.substr(1));
  }
}

void OptionParser::parse_graph(std::string_view rest, bool& on, bool& extended, std::string& name,
                               const char* default_name) {
  // An empty rest selects the default name, and "+" selects the extended form while leaving the
  // name as it was; any other rest is taken as the name.
  on = true;
  if (rest.empty()) {
    name = default_name;
  } else if (rest == "+") {
    extended = true;
  } else {
    name = std::string(rest);
  }
}

void OptionParser::parse_H(std::string_view text) {
  // HTMLHELP and HTMLPRE are tested before HTML because HTML is a prefix of both; "HTMLPRE" is
  // seven characters, so the prefix text starts at 7.
  if (starts_with(text, "HTMLHELP")) {
    options_.html = true;
    options_.html_help = true;
  } else if (starts_with(text, "HTMLPRE")) {
    options_.html = true;
    options_.html_prefix = std::string(text.substr(7));
  } else if (starts_with(text, "HTML")) {
    options_.html = true;
    options_.html_path = std::string(text.substr(4));
  }
}

void OptionParser::parse_I(std::string_view text) {
  if (starts_with(text, "I8.3")) {
    options_.include_83 = true;
    return;
  }
  options_.include_scan = true;
  std::string_view rest = text.substr(1);
  if (rest.empty()) {
    // A bare -I takes its paths from the INCLUDE environment variable.
    read_environment_options(
        "INCLUDE", " ,;:", [this](const std::string& path) { add_include_path(path); }, false);
  } else if (rest == "*") {
    options_.missing_include_warning = true;
  } else {
    add_include_path(rest);
  }
}

void OptionParser::add_include_path(std::string_view path) {
  if (path.empty()) return;
  std::string directory(path);
  std::replace(directory.begin(), directory.end(), '\\', '/');
  // The early return makes directory non-empty, so back() is valid. Example: "inc\sub" becomes
  // "inc/sub/".
  if (directory.back() != '/') directory += '/';
  options_.include_paths.append(directory);
}

void OptionParser::parse_i(std::string_view text) {
  if (text == "ignoflow") {
    options_.ignore_overflow = true;
  } else if (text == "inctrace") {
    options_.include_trace = true;
  } else if (second(text) == '@') {
    // Ignore mode is switched on only when the list was read successfully.
    if (read_name_list(text.substr(2), NameListKind::ignore, options_.ignore_names)) {
      options_.ignore_mode = true;
    }
  } else if (text.size() > 1) {
    options_.ignore_names.append(text.substr(1));
    options_.ignore_mode = true;
  }
}

void OptionParser::parse_L(std::string_view text) {
  if (starts_with(text, "LIB")) {
    std::string_view rest = text.substr(3);
    if (starts_with(rest, "@")) {
      read_name_list(rest.substr(1), NameListKind::library, options_.library_names);
    } else if (rest.empty()) {
      messages_.option_error("'-LIB': no items specified");
    } else {
      options_.library_names.append(rest);
    }
    return;
  }
  bool append = second(text) == 'L';
  // Accepted forms are -L, -L+, -LL and -LL+. Example: "LL+" gives append true, and the rest "+"
  // sets to_screen.
  bool to_screen = text.substr(append ? 2 : 1) == "+";
  // A second -L closes the current log before the new one opens.
  if (messages_.log_open()) messages_.close_log();
  if (!messages_.open_log(append, to_screen)) {
    messages_.option_error("'-L': cannot open logging file, write to screen");
    return;
  }
  // The banner goes to the log only; the screen gets the redirect notice.
  messages_.log("%s\n", kBanner);
  messages_.screen("%s screen output to file '%s'\n", append ? "appending" : "writing",
                   Messages::kLogName);
}

void OptionParser::parse_l(std::string_view text) {
  struct Limit {
    const char* name;
    long MetricLimits::*field;
  };
  static constexpr Limit kLimits[] = {
      {"lbpfile", &MetricLimits::bytes_per_file},
      {"lcpfile", &MetricLimits::comment_percent_per_file},
      {"lcpfunc", &MetricLimits::control_statements_per_function},
      {"lfpfile", &MetricLimits::functions_per_file},
      {"llpfile", &MetricLimits::lines_per_file},
      {"llpfunc", &MetricLimits::lines_per_function},
      {"lopfile", &MetricLimits::loc_per_file},
  };
  for (const Limit& limit : kLimits) {
    // Every name is seven characters long, so the number starts at 7. A bare name (size 7) is
    // skipped and ends up as -l below.
    if (!starts_with(text, limit.name) || text.size() == 7) continue;
    // A missing number (-1) becomes 0.
    long value = std::max(leading_number(text.substr(7)), 0L);
    // The comment percentage is capped at 100, so "lcpfile150" stores 100.
    if (limit.field == &MetricLimits::comment_percent_per_file) value = std::min(value, 100L);
    options_.limits.*limit.field = value;
    options_.metrics_limits = true;
    return;
  }
  // -l1 selects once per body; any other -l text selects once.
  if (second(text) == '1') {
    options_.once_per_body = true;
  } else {
    options_.once = true;
  }
}

void OptionParser::parse_N(std::string_view text) {
  if (text == "NOINTR") {
    options_.ignore_intrinsic = true;
  } else if (starts_with(text, "NOLIB")) {
    options_.ignore_library = true;
  } else if (text == "NOREL") {
    options_.no_relation_notes = true;
  } else if (text == "NOWARN72") {
    options_.no_warn72 = true;
  } else {
    // Any other -N text turns off the output file.
    options_.no_output_file = true;
  }
}

void OptionParser::parse_n(std::string_view text) {
  if (text == "noundef") {
    options_.noundef = true;
  } else {
    options_.critical_path = true;
    options_.critical_path_all = second(text) == 'a';
  }
}

void OptionParser::parse_o(std::string_view text) {
  std::string name(text.substr(1));
  if (name.empty()) {
    messages_.option_error("'-o': no filename given, write to default file");
    // An empty name still resets the output name to the default.
    options_.output_name = kDefaultOutputName;
    return;
  }
  switch (accept_output_name(name, kDefaultOutputName, messages_, engine_.host.dialogs())) {
    case OutputNameCheck::accepted:
      options_.output_name = name;
      break;
    case OutputNameCheck::refused:
      break;
    case OutputNameCheck::unanswered:
      // An interrupt that cut the question short ends the run as an interrupt.
      engine_.pump.unwind_if_aborted();
      messages_.screen(
          "error: output file %s exists and nobody answered whether to overwrite it"
          " - nothing written\n",
          name.c_str());
      throw EndRunEarly{};
  }
}

void OptionParser::parse_Q(std::string_view text) {
  std::string_view rest = text.substr(1);
  if (rest.empty()) {
    messages_.option_error("'-Q': no name specified");
  } else if (starts_with(rest, "@")) {
    if (read_name_list(rest.substr(1), NameListKind::dump, options_.dump_files)) {
      options_.dump_mode = true;
    }
  } else {
    options_.dump_files.append(rest);
    options_.dump_mode = true;
  }
}

void OptionParser::parse_q(std::string_view text) {
  // The count sizes the statement buffer: below one continuation line it has no
  // meaning, so it is held to 1...200 like the upper limit.
  long n = std::clamp(leading_number(text.substr(1)), 1L, static_cast<long>(kMaxContinuationLines));
  options_.max_continuation_lines = static_cast<unsigned>(n);
}

void OptionParser::parse_R(std::string_view text) {
  if (starts_with(text, "RTF")) {
    options_.rtf = true;
    std::string_view rest = text.substr(3);
    options_.rtf_name = rest.empty() ? std::string("TRG.RTF") : std::string(rest);
  } else if (text == "RATIONAL") {
    options_.rational = true;
  } else {
    options_.called_by = true;
    // -R clears noundef set by an earlier -noundef; a later -noundef sets it again.
    options_.noundef = false;
  }
}

void OptionParser::parse_r(std::string_view text) {
  if (starts_with(text, "rqvexal")) {
    // __DATE__ and __TIME__ print when this file was compiled.
    messages_.message("Compilation: %s, %s\n", __DATE__, __TIME__);
  } else {
    messages_.message("option -r is set by default\n");
  }
}

void OptionParser::parse_S(std::string_view text) {
  std::string_view rest = text.substr(1);
  bool named = false;
  if (rest.empty()) {
    messages_.option_error("'-S': no name specified");
  } else if (starts_with(rest, "@")) {
    named = read_name_list(rest.substr(1), NameListKind::search, options_.search_names);
  } else {
    options_.search_names.append(rest);
    named = true;
  }
  // A search that names something turns off start mode, short form and list-all; an empty -S or an
  // unread list leaves them as they were.
  if (named) {
    options_.search_mode = true;
    options_.start_mode = false;
    options_.short_form = false;
    options_.list_all = false;
  }
}

void OptionParser::parse_T(std::string_view text) {
  if (starts_with(text, "TAGS")) {
    options_.tags = true;
    // A bare -TAGS keeps whatever tags_name was set before.
    if (text.size() > 4) options_.tags_name = std::string(text.substr(4));
  } else if (is_digit(second(text))) {
    // A tab must advance at least one column.
    options_.tab_size = static_cast<unsigned>(std::clamp(leading_number(text.substr(1)), 1L, 1000L));
  }
}

void OptionParser::parse_t(std::string_view text) {
  if (text == "tabwarn") {
    options_.tabwarn = true;
  } else if (text == "time") {
    options_.time_report = true;
  } else if (text == "touch") {
    // Other -t texts are ignored without a message.
    options_.touch = true;
  }
}

void OptionParser::parse_V(std::string_view text) {
  if (starts_with(text, "VCG")) {
    parse_graph(text.substr(3), options_.vcg, options_.vcg_extended, options_.vcg_name,
                "TRG.VCG");
  }
}

void OptionParser::parse_v(std::string_view text) {
  std::string path(text.substr(1));
  if (path.empty()) {
    messages_.option_error("'-v': no path given");
    options_.intermediate_path.clear();
  } else if (platform::file_status(path).exists) {
    options_.intermediate_path = path;
  } else {
    messages_.option_error("'-v': illegal path %s", path.c_str());
  }
}

void OptionParser::parse_W(std::string_view text) {
  if (starts_with(text, "WD=")) {
    std::string path(text.substr(3));
    if (path.empty()) return;
    if (path.size() > kWorkDirectoryLimit) path.resize(kWorkDirectoryLimit);
    std::string error;
    if (!platform::change_directory(path, &error)) {
      // Going on in the wrong directory would read and write the wrong files.
      messages_.option_error("'-WD=': can't change to directory %s: %s", path.c_str(),
                             error.c_str());
      throw EndRunEarly{};
    }
    // The directory is recorded only after the change succeeded, and it is stored as the possibly
    // cut path.
    engine_.control.work_directory = path;
    return;
  }
  std::string_view rest = text.substr(1);
  long level = leading_number(rest);
  // An empty rest is tested before the range. A non-digit rest such as "x" gives -1 and is
  // reported as an illegal level; both errors clear the mask.
  if (rest.empty()) {
    messages_.option_error("'-W': no warninglevel specified (level = 0...%u)", kMaxWarningLevel);
    options_.warning_mask = 0;
  } else if (level < 0 || level > static_cast<long>(kMaxWarningLevel)) {
    messages_.option_error("'-W': illegal warninglevel (level = 0...%u)", kMaxWarningLevel);
    options_.warning_mask = 0;
  } else {
    // Levels below the given one are enabled. Example: -W2 gives (1 << 2) - 1 = 3, which is
    // kLevelMain | kLevelDetail. -W0 gives 0, so only level-0 texts pass.
    options_.warning_mask = (1u << level) - 1;
  }
}

}  // namespace trg
