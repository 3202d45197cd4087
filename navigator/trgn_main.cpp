// trgn's main flow. A write that fails ends the run with the disk-full message on
// standard error (the output itself may be what failed) and the exit code reached
// so far; so does a lack of memory, with its own message. A damaged database
// ends the query with its damage named and 100: nothing found counts then.
#include "navigator/trgn_main.h"

#include <cstdio>
#include <new>

#include "database/message_sink.h"
#include "navigator/console_navigator.h"
#include "navigator/console_output.h"
#include "navigator/navigator_database.h"
#include "navigator/trgn_options.h"
#include "platform/environment.h"

namespace trg::nav {

namespace {

constexpr const char* kUsage =
    "\n"
    "TRGN 1.57 - FORTRAN source code navigator\n"
    "\n"
    "Syntax: TRGN [options] pattern\n"
    "-Eedit    editor invocation command 'edit'\n"
    "-F        display all source filenames\n"
    "-a        print all functions\n"
    "-B        print all functions and their record #\n"
    "-b[form]  batch mode, display location: 'file line' (or user defined 'form')\n"
    "-e        start editor and go to item (if found)\n"
    "-fname    assume database 'name'\n"
    "-r#       print location for record # (-r# pattern)\n"
    "-Ritem    print cross reference list (file line) for 'item'\n"
    "-Dfile    print contents list for 'file'\n"
    "-PATHS=FROM,TO[,maxlength[,maxcount]]\n"
    "          print the call paths from FROM to TO, shortest first\n"
    "          (default: at most 10 paths of at most 20 calls each)\n"
    "-UNREACHED[=start]\n"
    "          print the units that no main program (or 'start') reaches, by file\n"
    "-CYCLES   print the recursion cycles and the self calls\n"
    "-IMPACT=name\n"
    "          print the units that a change of include file 'name' or of COMMON\n"
    "          block '/name/' affects: those that use it and all their callers\n"
    "-o[name]  print output to file 'name' (default: TRGN.OUT)\n"
    "pattern   search item, *pattern = substring, pattern* = startstring,\n"
    "          if pattern contains spaces, it must be 'quoted' like \"x y\"\n"
    "TRGN belongs to the TRG tools: trg analyzes, trgn and libtrgnwin navigate its database\n";

class OutputSink final : public dbf::DbfMessageSink {
 public:
  explicit OutputSink(ConsoleOutput& output) : output_(output) {}
  void report(std::string_view text) override { output_.write(text); }

 private:
  ConsoleOutput& output_;
};

std::optional<std::string> non_empty_environment(const char* name) {
  std::optional<std::string> value = platform::get_environment(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// -E, else TRGNEDIT, else the user's editor at the line.
std::string editor_form(const TrgnOptions& options) {
  if (options.editor_command) return *options.editor_command;
  if (auto form = non_empty_environment("TRGNEDIT")) return *form;
  std::string editor = "vi";
  if (auto visual = non_empty_environment("VISUAL")) {
    editor = *visual;
  } else if (auto other = non_empty_environment("EDITOR")) {
    editor = *other;
  }
  return editor + " +%d %s";
}

void run(std::span<const std::string> arguments, ConsoleOutput& output, int& exit_code) {
  if (arguments.empty()) {
    output.write(kUsage);
    return;
  }
  const TrgnOptions options = parse_trgn_options(arguments);
  if (options.output_name && !output.redirect(*options.output_name)) {
    output.write("error - cannot open file '" + *options.output_name + "'\n");
  }
  if (options.usage) {
    output.write(kUsage);
    return;
  }
  if (options.illegal) {
    output.write("illegal option '" + *options.illegal + "' (use option -? for help)\n");
    exit_code = kExitNotFound;
    return;
  }
  if (!options.pattern && !options.files && !options.cross_reference && !options.contents &&
      !options.graph) {
    output.write("no search pattern specified\n");
    return;
  }
  const Pattern pattern = prepare_pattern(options.pattern.value_or(""));
  const std::string base =
      options.base_name ? *options.base_name : non_empty_environment("TRGNBASE").value_or("");
  OutputSink sink(output);
  exit_code = kExitNotFound;
  bool locked = false;
  std::unique_ptr<NavigatorDatabase> db = NavigatorDatabase::open(
      base, sink, &locked, options.graph ? IncludeTable::open : IncludeTable::skip);
  if (db == nullptr) {
    // A locked database is not damaged: its message says all (exit code 100).
    if (!locked) output.write("error opening database\n");
    return;
  }
  ConsoleNavigator navigator(*db, options, pattern, editor_form(options), output, exit_code);
  try {
    navigator.run();
  } catch (const DamagedDatabase& damage) {
    // Whatever was found before is no answer from a damaged database.
    exit_code = kExitNotFound;
    output.write(damage.message);
    output.write("error reading database\n");
  }
}

}  // namespace

int trgn_main(std::span<const std::string> arguments) {
  ConsoleOutput output;
  int exit_code = 0;
  try {
    run(arguments, output, exit_code);
    output.close();
  } catch (const OutputFailure&) {
    std::fputs("\ndisk full or disk writing error - execution stopped\n", stderr);
  } catch (const std::bad_alloc&) {
    try {
      output.write("\n\nfatal error: out of memory\n");
      output.close();
    } catch (...) {
      // Nothing more can be reported.
    }
  }
  return exit_code;
}

}  // namespace trg::nav
