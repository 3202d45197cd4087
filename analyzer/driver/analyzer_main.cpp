#include "analyzer/driver/analyzer_main.h"

#include <new>

#include "analyzer/driver/output_head.h"
#include "analyzer/driver/phases.h"
#include "analyzer/driver/run.h"
#include "analyzer/run/help_listing.h"
#include "analyzer/run/option_parser.h"
#include "analyzer/run/run_time_report.h"
#include "analyzer/run/unwind.h"
#include "analyzer/run/version.h"
#include "platform/file_system.h"

namespace trg {

namespace {

// Steps 8 to 10: default options, then the command line in argument order, with
// command files read where they appear.
void read_options(Run& run) {
  OptionParser parser(run.options, run.engine, &run.model);
  parser.apply_default_options();
  for (std::size_t i = 0; i < run.arguments.size(); ++i) {
    std::string& argument = run.arguments[i];
    if (argument.empty()) continue;
    if (i >= run.first_plain_file) {
      run.options.argument_record.push_back(argument);
      continue;
    }
    if (argument == "--") {
      // The end of the options: a file named "-dash.f" can follow.
      argument.clear();
      run.first_plain_file = i + 1;
      continue;
    }
    switch (argument.front()) {
      case '-':
        parser.parse_recorded_option(std::string_view(argument).substr(1));
        argument.clear();
        break;
      case '$':
      case '=':
        parser.read_command_file(std::string_view(argument).substr(1));
        argument.clear();
        break;
      case '@':
        break;
      default:
        run.options.argument_record.push_back(argument);
        break;
    }
  }
  run.options.search_names.convert_to_upper();
  run.options.ignore_names.convert_to_upper();
}

// Step 13: output files whose names collide end the run in order. The names are
// compared exactly as they will be opened. The output file must not be the open
// log either (by identity, since both are spelled freely): two writers on one
// file would garble both.
void check_output_collisions(Run& run) {
  const AnalyzerOptions& o = run.options;
  const std::string& first_html = run.html_names.report_pages[0];
  const char* collision = nullptr;
  if (o.html && o.output_name == first_html) {
    collision = "error: identical names for output file and HTML-output file\n";
  } else if (o.rtf && o.output_name == o.rtf_name) {
    collision = "error: identical names for output file and RTF-output file\n";
  } else if (o.html && o.rtf && first_html == o.rtf_name) {
    collision = "error: identical names for HTML-output file and RTF-output file\n";
  } else if (run.engine.messages.is_log_file(o.output_name)) {
    collision = "error: identical names for output file and logging file\n";
  }
  if (collision != nullptr) {
    run.engine.messages.message("%s", collision);
    throw EndRunEarly{};
  }
}

// Step 21: opens the output file and writes its head.
void open_output(Run& run) {
  Messages& messages = run.engine.messages;
  int error = 0;
  if (!run.output.open(run.options.output_name, OutputFile::Mode::replace, kOutputBufferSize,
                       &error)) {
    messages.screen("\nerror opening output file %s: %s\n", run.options.output_name.c_str(),
                    platform::error_text(error).c_str());
    throw EndRunEarly{};
  }
  messages.screen("\nwriting output file %s", run.options.output_name.c_str());
  messages.screen("\n");
  write_output_head(run);
}

void run_steps(Run& run) {
  Engine& engine = run.engine;
  // Step 7: no arguments at all shows the help and ends the run normally.
  if (run.arguments.empty()) {
    print_help_by_category(engine.messages);
    return;
  }
  read_options(run);
  // Step 11: the current directory is searched last; the empty name is entered.
  run.options.include_paths.append("");
  run.model.enter_pseudo_item();
  run.html_names = documents::HtmlFileNames::build(run.options.html_path, run.options.html_prefix);
  check_output_collisions(run);
  if (run.options.read_database) {
    engine.lap_into(Phase::misc);
    read_database(run);
    engine.lap_into(Phase::database_read);
  }
  run.model.apply_library_names(run.options.library_names);  // step 15
  file_pass(run);
  engine.host.on_scanning_over();
  if (!has_source_files(run)) {
    engine.messages.message("nothing to do!\n");
    throw EndRunEarly{};
  }
  engine.lap_into(Phase::misc);
  engine.messages.screen("\n");
  finish_file_phase(run);
  if (!run.options.no_output_file) open_output(run);
  write_reports(run);
  if (run.output.is_open()) {
    write_statistics(run);
    // The run-time report still goes into the file: it is put in place after it.
    if (!run.options.time_report) {
      // An interrupt that came since the pump last looked keeps the old listing.
      engine.pump.unwind_if_aborted();
      run.output.close();
    }
  }
  engine.lap_into(Phase::output);
}

// Step 27 and after: the clean-up runs on every path, exactly once; an abort
// requested meanwhile waits until the run has returned. The output file of a run
// that did not complete is given up: its target keeps what it had.
void clean_up(Run& run) {
  RunControl& control = run.engine.control;
  ++control.cleanup_depth;
  if (control.result != 0 || control.ending != RunEnding::completed) run.output.discard();
  run.engine.messages.discard_log();
  run.engine.lap_into(Phase::misc);
  if (!control.work_directory.empty()) {
    platform::change_directory(control.saved_directory, nullptr);
  }
  --control.cleanup_depth;
}

// The report ends the output file, which is then put in place (its directory
// was fixed when it was opened, so going back from -WD= does not move it).
void report_run_time(Run& run) {
  OutputFile* file = run.output.is_open() ? &run.output : nullptr;
  print_run_time_report(run.engine.messages, file, run.engine.control);
  if (file == nullptr) return;
  run.engine.pump.unwind_if_aborted();
  file->close();
}

}  // namespace

RunOutcome run_analyzer(int argc, const char* const* argv, AnalyzerHost& host) {
  Run run(host);
  RunControl& control = run.engine.control;
  for (int i = 1; i < argc; ++i) run.arguments.emplace_back(argv[i]);
  control.saved_directory = platform::current_directory();
  try {
    run.engine.timer.start();
    run.engine.messages.screen("%s\n", kBanner);
    try {
      run_steps(run);
    } catch (const EndRunEarly&) {
      control.ending = RunEnding::ended_early;
    }
    // Closing checks the last buffered log text; after an unwind the clean-up
    // drops the log instead.
    run.engine.messages.close_log();
  } catch (const RunUnwind&) {
    control.result = 1;
    control.ending = RunEnding::unwound;
  } catch (const std::bad_alloc&) {
    run.engine.fatal.report_out_of_memory();
    control.result = 1;
    control.ending = RunEnding::unwound;
  }
  clean_up(run);
  if (control.result == 0 && run.options.time_report) {
    try {
      report_run_time(run);
    } catch (const RunUnwind&) {
      control.result = 1;
      control.ending = RunEnding::unwound;
    }
  }
  run.output.discard();
  return RunOutcome{control.result, control.ending, control.request_failed};
}

int analyzer_main(int argc, const char* const* argv, AnalyzerHost& host) {
  return run_analyzer(argc, argv, host).result;
}

int exit_status(const RunOutcome& outcome) {
  if (outcome.ending == RunEnding::unwound) return 1;
  if (outcome.ending == RunEnding::ended_early || outcome.request_failed) return 2;
  return outcome.result;
}

int analyzer_main(int argc, const char* const* argv) {
  ConsoleHost host;
  return analyzer_main(argc, argv, host);
}

}  // namespace trg
