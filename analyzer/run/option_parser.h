// Parsing of the analyzer's options: one option text at a time (parse_option),
// command files, name-list files, the default-options variable TRG and the
// environment lists of include paths. Every option error is a message and the
// run goes on; an illegal option and a help request unwind the run.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "analyzer/model/model.h"
#include "analyzer/run/engine.h"
#include "analyzer/run/options.h"

namespace trg {

class OptionParser {
 public:
  // -D definitions enter `model` as they are read, so that they link in option
  // order; `model` may be null when nothing should receive them.
  OptionParser(AnalyzerOptions& options, Engine& engine, model::Model* model)
      : options_(options), engine_(engine), messages_(engine.messages), model_(model) {}

  // One option without its leading '-'. Records it in the -cmdline record first.
  // Throws RunUnwind for an illegal option and after a help listing.
  void parse_recorded_option(std::string_view text);
  // As above, without recording.
  void parse_option(std::string_view text);

  // A command file ($name or =name), options applied as they are read.
  void read_command_file(std::string_view name);
  // The default options of environment variable TRG (no warning when unset).
  void apply_default_options();

  // Splits the value of environment variable `name` (upper-cased) into tokens at
  // any of `delimiters` and passes each non-empty token to `callback`. With
  // `warn`, a missing variable is reported.
  void read_environment_options(std::string_view name, std::string_view delimiters,
                                const std::function<void(const std::string&)>& callback,
                                bool warn);

  // Appends a directory to the include search paths (with a trailing '/').
  void add_include_path(std::string_view path);

 private:
  enum class NameListKind { search, dump, ignore, defines, library, assembler };

  // The families of options, by first character.
  void parse_a(std::string_view rest);
  void parse_C(std::string_view text);
  void parse_c(std::string_view text);
  void parse_D(std::string_view text);
  void parse_d(std::string_view text);
  void parse_E(std::string_view text);
  void parse_F(std::string_view text);
  void parse_f(std::string_view text);
  void parse_G(std::string_view text);
  void parse_H(std::string_view text);
  void parse_I(std::string_view text);
  void parse_i(std::string_view text);
  void parse_L(std::string_view text);
  void parse_l(std::string_view text);
  void parse_N(std::string_view text);
  void parse_n(std::string_view text);
  void parse_o(std::string_view text);
  void parse_Q(std::string_view text);
  void parse_q(std::string_view text);
  void parse_R(std::string_view text);
  void parse_r(std::string_view text);
  void parse_S(std::string_view text);
  void parse_T(std::string_view text);
  void parse_t(std::string_view text);
  void parse_V(std::string_view text);
  void parse_v(std::string_view text);
  void parse_W(std::string_view text);
  void parse_graph(std::string_view rest, bool& on, bool& extended, std::string& name,
                   const char* default_name);
  void parse_font(std::string_view text);
  [[noreturn]] void help(bool alphabetical);
  [[noreturn]] void illegal(char c);

  // Reads a name-list file into `list`; returns false when it could not be read.
  bool read_name_list(std::string_view file_name, NameListKind kind, model::NameList& list);
  void add_alias_definition(std::string_view text);

  AnalyzerOptions& options_;
  Engine& engine_;
  Messages& messages_;
  model::Model* model_;
};

// Trims blanks at both ends and, for texts of four or more characters, collapses
// inner runs of blanks to one.
std::string normalize_option_text(std::string_view text);

// The base name of -G/-g: "KMB" for none, "<dir>/KMB" for a name ending in '/' or
// '\', else the name as given.
std::string database_base_name(std::string_view rest);

}  // namespace trg
