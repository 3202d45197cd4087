/*
 * Tests OptionParser with a fixture that works in a fresh temporary working directory, catches
 * screen output through a fake host and hands -D definitions to a real model. Most option texts
 * are checked through a table of cases. Each case is parsed into fresh options by a parser that
 * has no model and records nothing, and the test compares both the settings and the screen
 * messages. Other tests first write list files, command files or environment variables. They then
 * check the settings, the option record, the model links and the exact messages. Unwinding is
 * checked by the RunUnwind reason, and a failed -WD= by EndRunEarly.
 */
#include "analyzer/run/option_parser.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "analyzer/run/unwind.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace trg {
namespace {

using trg::testing::FakeHost;
using trg::testing::ScopedWorkingDirectory;
using trg::testing::TempDir;

// Member order matters because members are built in declaration order. dir_ must exist before cwd_
// moves into it, and host_, engine_ and model_ must exist before the members that take references
// to them.
class OptionParserTest : public ::testing::Test {
 protected:
  // Goes through parse_recorded_option, so each text also lands in options_.option_record, which
  // the command-file and TRG tests compare.
  void parse(std::initializer_list<const char*> texts) {
    for (const char* text : texts) parser_.parse_recorded_option(text);
  }
  // Called once per step so that each expected text covers only that step's messages; the table
  // loop depends on this to give each case its own screen text.
  std::string screen() { return host_.screen_.take(); }

  TempDir dir_;
  ScopedWorkingDirectory cwd_{dir_.path()};
  FakeHost host_;
  Engine engine_{host_};
  AnalyzerOptions options_;
  model::Model model_{engine_.messages};
  OptionParser parser_{options_, engine_, &model_};
};

using Check = std::function<void(const AnalyzerOptions&)>;

// One table row. name labels failures through SCOPED_TRACE, options are texts without the leading
// '-' applied in order, check inspects the resulting options, and screen is the whole expected
// output, empty when no message may appear.
struct Case {
  const char* name;
  std::vector<const char*> options;
  Check check;
  const char* screen = "";
};

TEST_F(OptionParserTest, OptionTextsGiveTheirSettings) {
  // Several rows pin derived values. -d n stores n-1, so d0 and d1 give 0, d5 gives 4 and d20000
  // is held at 9998, while -dx leaves the default 9999. -q is capped at 200 (q300 after q30), and
  // -q0 and -T0 are raised to 1.
  const Case cases[] = {
      {"-ab is -a", {"ab"}, [](auto& o) { EXPECT_TRUE(o.list_all); }},
      {"ignored family texts", {"tx", "Hfoo", "USYSCMTX", "VCX", "Tx"},
       [](auto& o) {
         // None of these texts matches an option of its family, so each is dropped silently: no
         // setting changes and no message appears.
         EXPECT_FALSE(o.unisys_comment);
         EXPECT_FALSE(o.vcg);
         EXPECT_FALSE(o.html);
         EXPECT_EQ(o.tab_size, 8u);
       }},
      {"-lbpfile without a number is -l", {"lbpfile"},
       [](auto& o) {
         // -lbpfile without a number falls back to plain -l, so once is set and the metrics limits
         // stay off.
         EXPECT_TRUE(o.once);
         EXPECT_FALSE(o.metrics_limits);
       }},
      {"limits", {"lbpfile5000", "lcpfile150", "llpfunc20"},
       [](auto& o) {
         EXPECT_TRUE(o.metrics_limits);
         EXPECT_EQ(o.limits.bytes_per_file, 5000);
         // lcpfile150 is held to 100, and loc_per_file, never given, stays at -1.
         EXPECT_EQ(o.limits.comment_percent_per_file, 100);
         EXPECT_EQ(o.limits.lines_per_function, 20);
         EXPECT_EQ(o.limits.loc_per_file, -1);
       }},
      {"-l1", {"l1"}, [](auto& o) { EXPECT_TRUE(o.once_per_body); EXPECT_FALSE(o.once); }},
      {"-R after -noundef", {"noundef", "R"},
       [](auto& o) { EXPECT_TRUE(o.called_by); EXPECT_FALSE(o.noundef); }},
      {"-noundef after -R", {"R", "noundef"},
       [](auto& o) { EXPECT_TRUE(o.called_by); EXPECT_TRUE(o.noundef); }},
      {"-d0", {"d0"}, [](auto& o) { EXPECT_EQ(o.max_nesting, 0u); }},
      {"-d1", {"d1"}, [](auto& o) { EXPECT_EQ(o.max_nesting, 0u); }},
      {"-d5", {"d5"}, [](auto& o) { EXPECT_EQ(o.max_nesting, 4u); }},
      {"-d20000", {"d20000"}, [](auto& o) { EXPECT_EQ(o.max_nesting, 9998u); }},
      {"-dx is ignored", {"dx"}, [](auto& o) { EXPECT_EQ(o.max_nesting, 9999u); }},
      {"-W levels", {"W2"}, [](auto& o) { EXPECT_EQ(o.warning_mask, 3u); }},
      {"-W0", {"W0"}, [](auto& o) { EXPECT_EQ(o.warning_mask, 0u); }},
      {"-W5", {"W5"}, [](auto& o) { EXPECT_EQ(o.warning_mask, 0u); },
       "error option '-W': illegal warninglevel (level = 0...4)\n"},
      {"-W", {"W"}, [](auto& o) { EXPECT_EQ(o.warning_mask, 0u); },
       "error option '-W': no warninglevel specified (level = 0...4)\n"},
      {"-Gout/", {"Gout/"},
       [](auto& o) { EXPECT_TRUE(o.write_database); EXPECT_EQ(o.database_out_name, "out/KMB"); }},
      {"-Gout\\", {"Gout\\"}, [](auto& o) { EXPECT_EQ(o.database_out_name, "out\\KMB"); }},
      {"-Gout", {"Gout"}, [](auto& o) { EXPECT_EQ(o.database_out_name, "out"); }},
      {"-g", {"g"}, [](auto& o) { EXPECT_TRUE(o.read_database); EXPECT_EQ(o.database_in_name, "KMB"); }},
      {"-GML is not -G", {"GML"},
       [](auto& o) { EXPECT_TRUE(o.gml); EXPECT_FALSE(o.write_database); }},
      {"-e keeps the tab", {"e"},
       [](auto& o) { EXPECT_TRUE(o.formatted_text); EXPECT_EQ(o.field_separator, '\t'); }},
      {"-e;", {"e;"}, [](auto& o) { EXPECT_EQ(o.field_separator, ';'); }},
      {"graph names", {"DOT", "DOTx.dot", "VCG+", "daVinciy.dv"},
       [](auto& o) {
         // A name after DOT or daVinci becomes the file name, and -VCG+ selects the extended form
         // while the VCG name keeps its default.
         EXPECT_TRUE(o.dot);
         EXPECT_EQ(o.dot_name, "x.dot");
         EXPECT_TRUE(o.vcg_extended);
         EXPECT_EQ(o.vcg_name, "TRG.VCG");
         EXPECT_EQ(o.davinci_name, "y.dv");
       }},
      {"-DOT resets the name", {"DOTa", "DOT"}, [](auto& o) { EXPECT_EQ(o.dot_name, "TRG.DOT"); }},
      {"-F", {"F"}, [](auto& o) { EXPECT_EQ(o.tree_chars[FrameChars::kTeeRight], "+"); }},
      {"-FILES then -FILESDIR", {"FILES", "FILESDIR"},
       [](auto& o) { EXPECT_TRUE(o.files_dir_list); EXPECT_FALSE(o.files_list); }},
      {"-FORTRAN90", {"FORTRAN90"}, [](auto& o) { EXPECT_EQ(o.language, Language::fortran90); }},
      {"-C and -Cs", {"Cs", "C"},
       [](auto& o) { EXPECT_TRUE(o.file_function_tables); EXPECT_FALSE(o.file_tables_by_line); }},
      {"-CALL -COMMON", {"CALL", "COMMON"},
       [](auto& o) {
         EXPECT_TRUE(o.only_calls);
         EXPECT_TRUE(o.common_blocks);
         EXPECT_FALSE(o.file_function_tables);
       }},
      {"css names", {"CSSLST=a\\\\b//c.css", "CSSSRC=\\\\srv\\x.css"},
       [](auto& o) {
         // Backslashes in the CSSLST name become '/' and the doubled '/' collapses, so a\\b//c.css
         // turns into a/b/c.css; the CSSSRC name that starts with two backslashes is kept exactly.
         EXPECT_EQ(o.css_list_file, "a/b/c.css");
         EXPECT_EQ(o.css_source_file, "\\\\srv\\x.css");
       }},
      {"-cs and -charwarn", {"cs", "charwarn"},
       [](auto& o) { EXPECT_TRUE(o.call_counts_sorted); EXPECT_TRUE(o.charwarn); }},
      {"-m", {"m"}, [](auto& o) { EXPECT_TRUE(o.start_mode); EXPECT_EQ(o.start_name, "PROGRAM"); }},
      {"-msub", {"msub"}, [](auto& o) { EXPECT_EQ(o.start_name, "SUB"); }},
      {"-m+", {"m+"}, [](auto& o) { EXPECT_EQ(o.start_name, "+"); }},
      {"-N family", {"NOLIBX", "NOREL", "NOWARN72", "NOINTR"},
       [](auto& o) {
         EXPECT_TRUE(o.ignore_library);
         EXPECT_TRUE(o.no_relation_notes);
         EXPECT_TRUE(o.no_warn72);
         EXPECT_TRUE(o.ignore_intrinsic);
         EXPECT_FALSE(o.no_output_file);
       }},
      {"-N", {"N"}, [](auto& o) { EXPECT_TRUE(o.no_output_file); }},
      {"-na", {"na"}, [](auto& o) { EXPECT_TRUE(o.critical_path_all); }},
      {"-q", {"q30", "q300"}, [](auto& o) { EXPECT_EQ(o.max_continuation_lines, 200u); }},
      {"-q0 is held to one", {"q0"}, [](auto& o) { EXPECT_EQ(o.max_continuation_lines, 1u); }},
      {"-T", {"T4"}, [](auto& o) { EXPECT_EQ(o.tab_size, 4u); }},
      {"-T0 is held to one", {"T0"}, [](auto& o) { EXPECT_EQ(o.tab_size, 1u); }},
      {"-TAGS", {"TAGSx.tags"}, [](auto& o) { EXPECT_TRUE(o.tags); EXPECT_EQ(o.tags_name, "x.tags"); }},
      {"-S switches modes", {"a", "f", "m", "Sfoo"},
       [](auto& o) {
         // -S turns search mode on and switches off the start mode of -m and the listings of -f
         // and -a that were set just before it.
         EXPECT_TRUE(o.search_mode);
         EXPECT_FALSE(o.start_mode);
         EXPECT_FALSE(o.short_form);
         EXPECT_FALSE(o.list_all);
         EXPECT_TRUE(o.search_names.contains("foo"));
       }},
      {"-S alone", {"S"}, [](auto& o) { EXPECT_FALSE(o.search_mode); },
       "error option '-S': no name specified\n"},
      {"-Q alone", {"Q"}, [](auto& o) { EXPECT_FALSE(o.dump_mode); },
       "error option '-Q': no name specified\n"},
      {"-iname", {"ifoo"},
       [](auto& o) { EXPECT_TRUE(o.ignore_mode); EXPECT_TRUE(o.ignore_names.contains("foo")); }},
      {"-LIB", {"LIBsin"}, [](auto& o) { EXPECT_TRUE(o.library_names.contains("sin")); }},
      {"-LIB alone", {"LIB"}, [](auto& o) { EXPECT_TRUE(o.library_names.empty()); },
       "error option '-LIB': no items specified\n"},
      {"-D alone", {"D"}, [](auto&) {}, "error option '-D': no defines specified\n"},
      {"-asmb", {"asmbPROC", "asmc"},
       [](auto& o) {
         // -asmc without a name is rejected under the '-ASM...' label, and neither asm text is
         // taken for -a.
         EXPECT_TRUE(o.asm_begin_keywords.contains("PROC"));
         EXPECT_FALSE(o.list_all);
       },
       "error option '-ASM...': no name specified\n"},
      {"-J", {"J#", "J"},
       [](auto& o) { EXPECT_FALSE(o.extended_identifiers); EXPECT_EQ(o.extra_identifier_chars, ""); }},
      {"-HTML family", {"HTMLout/", "HTMLPRE", "HTMLHELP"},
       [](auto& o) {
         // -HTMLPRE with nothing after it leaves the prefix empty; the path keeps its trailing '/'
         // as given.
         EXPECT_TRUE(o.html_help);
         EXPECT_EQ(o.html_path, "out/");
         EXPECT_EQ(o.html_prefix, "");
       }},
      {"-RTF", {"RTF"}, [](auto& o) { EXPECT_TRUE(o.rtf); EXPECT_EQ(o.rtf_name, "TRG.RTF"); }},
      {"-I paths", {"Iinc", "Isub\\dir\\", "Iinc/", "I*", "I8.3"},
       [](auto& o) {
         // -I* and -I8.3 set switches rather than adding paths. Among the paths, backslashes
         // become '/', one trailing '/' is ensured, and inc given twice is stored once.
         EXPECT_TRUE(o.include_scan);
         EXPECT_TRUE(o.missing_include_warning);
         EXPECT_TRUE(o.include_83);
         std::vector<std::string> paths(o.include_paths.begin(), o.include_paths.end());
         EXPECT_EQ(paths, (std::vector<std::string>{"inc/", "sub/dir/"}));
       }},
      {"-E alone", {"E"}, [](auto& o) { EXPECT_FALSE(o.include_scan); },
       "error option '-E': no environment variable specified\n"},
      {"legacy switches", {"p", "r", "s", "x", "X", "Y"}, [](auto&) {},
       "option -p is set by default\noption -r is set by default\n"
       "option -s is set by default\noption -x is set by default\n"
       "option -X is no longer available\noption -Y is no longer available\n"},
      {"-v alone", {"v"}, [](auto& o) { EXPECT_EQ(o.intermediate_path, ""); },
       "error option '-v': no path given\n"},
      {"-v missing path", {"vnowhere"}, [](auto& o) { EXPECT_EQ(o.intermediate_path, ""); },
       "error option '-v': illegal path nowhere\n"},
      {"-o alone", {"ox.lst", "o"}, [](auto& o) { EXPECT_EQ(o.output_name, "TRG.LST"); },
       "error option '-o': no filename given, write to default file\n"},
      {"-Z -y -z -u -M -K -b -$", {"Zs", "y", "z", "u", "M", "K", "b", "$"},
       [](auto& o) {
         EXPECT_TRUE(o.callers_members_sorted);
         EXPECT_TRUE(o.file_cross_links && o.call_reference && o.list_undefined);
         EXPECT_TRUE(o.include_dependency && o.keep_intermediate);
         EXPECT_TRUE(o.backslash_escapes && o.dollar_identifier);
       }},
      {"-t family", {"tabwarn", "time", "touch", "filetree", "dirstat", "cmdline", "inctrace", "ignoflow"},
       [](auto& o) {
         // filetree starts with 'f' but must not act as -f, which short_form staying off confirms;
         // likewise the other words are not split into one-letter options.
         EXPECT_TRUE(o.tabwarn && o.time_report && o.touch && o.filetree && o.dirstat);
         EXPECT_TRUE(o.cmdline && o.include_trace && o.ignore_overflow);
         EXPECT_FALSE(o.short_form);
       }},
  };
  // Each case gets fresh options and a parser without model or recording, so no setting leaks
  // between cases; only the engine and its messages are shared, so the screen is taken after every
  // case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnalyzerOptions fresh;
    OptionParser parser(fresh, engine_, nullptr);
    for (const char* text : c.options) parser.parse_option(text);
    c.check(fresh);
    EXPECT_EQ(screen(), c.screen);
  }
}

TEST_F(OptionParserTest, IllegalOptionsAndHelpUnwind) {
  // Characters that start no option; the message quotes the text's first character, so "-" is
  // reported as '-'.
  for (const char* text : {"A", "B", "O", "P", "j", "k", "w", "1", "-", ".", "!"}) {
    SCOPED_TRACE(text);
    try {
      parser_.parse_option(text);
      FAIL() << "expected an unwind";
    } catch (const RunUnwind& unwind) {
      EXPECT_EQ(unwind.reason, UnwindReason::illegal_option);
    }
    EXPECT_EQ(screen(), std::string("illegal option '") + text[0] + "' (use option -? for help)\n");
  }
  try {
    // -? prints the help listing before unwinding, with its own reason distinct from an illegal
    // option.
    parser_.parse_option("?");
    FAIL();
  } catch (const RunUnwind& unwind) {
    EXPECT_EQ(unwind.reason, UnwindReason::help_requested);
  }
  EXPECT_NE(screen().find("---- OUTPUT OPTIONS ----"), std::string::npos);
}

TEST_F(OptionParserTest, DefinitionsReachTheModelInOrderAndInvalidOnesAreDropped) {
  // The file mixes valid lines with a comment, an empty line, a name containing '-', a missing
  // right side, a missing left side and a CRLF ending; blanks around '=' do not matter.
  dir_.write("defs.lst", "  X = Y\n# comment\n\nbad-name=Z\nA=\n=B\nP Q=R\r\n");
  parse({"DX=Y", "D@defs.lst", "D X = Z "});
  // X=Y twice links once; X=Z then moves X and Y together onto Z's body.
  const model::Item* z = model_.find_item("Z");
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(model_.find_item("X")->body, z->body);
  EXPECT_EQ(model_.find_item("Y")->body, z->body);
  // Names may hold inner blanks, so P Q is one item, and the '\r' of the last line is not part of
  // R.
  EXPECT_EQ(model_.find_item("P Q")->body, model_.find_item("R")->body);
  // Invalid definitions create no item and, as the empty screen shows, no message either.
  for (const char* absent : {"bad-name", "A", "B"}) EXPECT_EQ(model_.find_item(absent), nullptr);
  std::vector<std::string> texts(options_.alias_texts.begin(), options_.alias_texts.end());
  // alias_texts keeps every definition text in option order, invalid ones included. Leading blanks
  // of a file line are stripped, but those of a -D option are kept.
  EXPECT_EQ(texts, (std::vector<std::string>{"X=Y", "X = Y", "bad-name=Z", "A=", "=B", "P Q=R",
                                             " X = Z "}));
  EXPECT_EQ(screen(), "");
}

TEST_F(OptionParserTest, NameListFiles) {
  // Leading blanks, the '#' line, the empty line, the '\r' and the repeated sub1 are all dropped.
  dir_.write("names.lst", "  sub1\n#sub2\n\nsub3  \r\nsub1\n");
  dir_.write("empty.lst", "");
  parse({"S@names.lst", "LIB@names.lst", "Q@empty.lst", "i@missing.lst", "S@"});
  std::vector<std::string> search(options_.search_names.begin(), options_.search_names.end());
  // The repeated sub1 is stored once, and -S keeps the trailing blanks of "sub3  ".
  EXPECT_EQ(search, (std::vector<std::string>{"sub1", "sub3  "}));
  std::vector<std::string> library(options_.library_names.begin(), options_.library_names.end());
  // -LIB trims trailing blanks and upper-cases each name.
  EXPECT_EQ(library, (std::vector<std::string>{"SUB1", "SUB3"}));
  EXPECT_TRUE(options_.search_mode);
  // The empty file still switches -Q mode on.
  EXPECT_TRUE(options_.dump_mode);  // the file was read, although empty
  // The unreadable file leaves -i mode off, and -S@ with no file name reports a missing listfile.
  EXPECT_FALSE(options_.ignore_mode);
  EXPECT_EQ(screen(),
            "error option '-i': can't open listfile missing.lst\nNo such file or directory\n"
            "error option '-S': no listfile specified\n");
}

TEST_F(OptionParserTest, CommandFileCommentsQuotesAndRecord) {
  // -a, -u and -z sit in comment lines, since only blanks come before their '#'. -y counts because
  // the empty line before its '#' ends the comment rule. $other is skipped rather than read as a
  // command file, and the quotes keep "my out.lst" in one option.
  dir_.write("opts.cmd",
             "# -a is a comment\n"
             "-f -c # -u stays a comment\n"
             "\n"
             "# -y follows an empty line\n"
             "-o\"my out.lst\" -$ $other -T4\n"
             "  #-z is a comment again after the option\n");
  parser_.read_command_file("opts.cmd");
  EXPECT_FALSE(options_.list_all);
  EXPECT_FALSE(options_.list_undefined);
  EXPECT_TRUE(options_.short_form);
  EXPECT_TRUE(options_.call_counts);
  EXPECT_TRUE(options_.file_cross_links);
  EXPECT_FALSE(options_.call_reference);
  // The quotes stay part of the stored name.
  EXPECT_EQ(options_.output_name, "\"my out.lst\"");
  EXPECT_EQ(options_.tab_size, 4u);
  // The record lists the options in file order, -y included.
  EXPECT_EQ(options_.option_record,
            (std::vector<std::string>{"f", "c", "y", "o\"my out.lst\"", "$", "T4"}));
}

TEST_F(OptionParserTest, CommandFileErrors) {
  // An empty name and an unreadable file each print their messages and return without unwinding.
  parser_.read_command_file("");
  parser_.read_command_file("nope.cmd");
  EXPECT_EQ(screen(),
            "error option '$': no command file specified\n"
            "error option '$': can't open command file nope.cmd\nNo such file or directory\n");
}

TEST_F(OptionParserTest, DefaultOptionsVariable) {
  dir_.write("more.cmd", "-u\n");
  // The value splits at blanks: -a and -W1 apply, plain is ignored, and $more.cmd is read at once,
  // so its -u lands in the record between them.
  platform::ScopedEnvironmentVariable trg("TRG", "  -a  plain $more.cmd -W1 ");
  parser_.apply_default_options();
  EXPECT_TRUE(options_.list_all);
  EXPECT_TRUE(options_.list_undefined);
  EXPECT_EQ(options_.warning_mask, 1u);
  EXPECT_EQ(options_.option_record, (std::vector<std::string>{"a", "u", "W1"}));
}

TEST_F(OptionParserTest, EnvironmentListsSplitAtTheirDelimitersAndColons) {
  // The value splits at commas, semicolons, colons and blanks; each piece is trimmed and gets one
  // trailing '/'.
  platform::ScopedEnvironmentVariable paths("MYINC", " /a/b , c;d:/e  f ");
  // The variable is named in lower case and looked up upper-cased, as the warning for nothere
  // shows.
  parse({"Emyinc"});
  std::vector<std::string> got(options_.include_paths.begin(), options_.include_paths.end());
  EXPECT_EQ(got, (std::vector<std::string>{"/a/b/", "c/", "d/", "/e/", "f/"}));
  parse({"Enothere"});
  EXPECT_EQ(screen(), "warning: environment variable 'NOTHERE' not found\n");
}

TEST_F(OptionParserTest, OutputNameGoesThroughTheCheck) {
  dir_.make_dir("outdir");
  // A directory given to -o is rejected, and the name set by the earlier -o stays.
  parse({"ofirst.lst", "ooutdir"});
  EXPECT_EQ(options_.output_name, "first.lst");
  EXPECT_EQ(screen(), "output file outdir is a directory name, using default output file\n");
}

TEST_F(OptionParserTest, WorkDirectoryChangesAtOnce) {
  std::string sub = dir_.make_dir("work");
  parse({"WD=work"});
  EXPECT_EQ(engine_.control.work_directory, "work");
  EXPECT_EQ(platform::current_directory(), sub);
  // Going on elsewhere would read and write the wrong files: the run ends.
  EXPECT_THROW(parse({"WD=does-not-exist"}), EndRunEarly);
  // The failed change leaves the process in work.
  EXPECT_EQ(platform::current_directory(), sub);
  EXPECT_EQ(screen(),
            "error option '-WD=': can't change to directory does-not-exist: No such file or "
            "directory\n");
}

TEST_F(OptionParserTest, LogFileOption) {
  // -L writes to TRG.LOG, and -LL+ appends while also writing to the screen; each opening puts a
  // banner line and its notice into the file.
  parse({"L"});
  EXPECT_TRUE(engine_.messages.log_open());
  EXPECT_EQ(screen(), "writing screen output to file 'TRG.LOG'\n");
  engine_.messages.close_log();
  parse({"LL+"});
  EXPECT_TRUE(engine_.messages.log_to_screen());
  engine_.messages.close_log();
  EXPECT_EQ(screen(), "appending screen output to file 'TRG.LOG'\n");
  EXPECT_EQ(trg::testing::read_file(dir_ / "TRG.LOG"),
            "TRG 1.0 - FORTRAN source code analyzer\nwriting screen output to file 'TRG.LOG'\n"
            "TRG 1.0 - FORTRAN source code analyzer\nappending screen output to file 'TRG.LOG'\n");
}

}  // namespace
}  // namespace trg
