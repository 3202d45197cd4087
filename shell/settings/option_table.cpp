/*
 * Lists every option the program knows as a static array of rows in the order the options are
 * shown, stored and passed on. Each row holds the option text, a help text that becomes the switch
 * question, a help topic, its language bits and whether the options dialog lists it. It also holds
 * either a factory that builds a new handler each time it runs or a ServedBy naming an entry above
 * it whose handler it shares. OptionSettings reads this array through option_table(), so moving a
 * row changes the profile's key order and the argument order. The small helpers here only build
 * handlers and form fields, to keep each row short.
 */
#include "shell/settings/option_table.h"

#include <memory>
#include <utility>

#include "shell/settings/option_handlers.h"

namespace trg::shell {
namespace {

using Handler = std::unique_ptr<OptionHandler>;
using Type = FormField::Type;
using ServedBy = HandlerSource::ServedBy;

// Every row uses this bit, so every row applies when OptionSettings is built with its default
// language bit.
constexpr unsigned kF = kLanguageFortran;
// Browse filters shared by both CSS rows and both database rows, so each pair shows the same one.
constexpr std::string_view kCssFilter = "CSS-Files (.css)|*.css||";
constexpr std::string_view kDbfFilter = "DBF-Files (.dbf)|*.dbf||";

// Only the type, key, label, filter and browse title are set; other members keep FormField's
// defaults, which is why "-e[char]" sets max_length afterwards.
FormField field(Type type, std::string_view key, std::string_view label,
                std::string_view filter = {}, std::string_view browse_title = {}) {
  FormField f;
  f.type = type;
  f.name = std::string(key);
  f.label = std::string(label);
  f.filter = std::string(filter);
  f.browse_title = std::string(browse_title);
  return f;
}

// An on/off option stored under `key` as 0 or 1, which appends the option text unchanged when on.
Handler switch_(std::string_view option, std::string_view key) {
  return std::make_unique<SwitchHandler>(option, key);
}

// A main switch for `letters`, plus one check box per suffix; the chosen suffixes follow the
// letters in list order, as in "-L+".
Handler suffixes(std::string_view letters, std::string_view key,
                 std::vector<SuffixSwitchHandler::Suffix> list) {
  return std::make_unique<SuffixSwitchHandler>(letters, key, std::move(list));
}

// A switch with one value field whose trimmed text follows the letters directly, as in
// "-DOTcalls.dot".
Handler value_switch(std::string_view letters, std::string_view key, FormField value) {
  return std::make_unique<ValueSwitchHandler>(letters, key, std::move(value));
}

// A graph or output row: a switch plus an output file named "x" in its option text.
Handler graph(std::string_view letters, std::string_view key, std::string_view name_key) {
  return value_switch(letters, key, field(Type::output_file, name_key, "File name (x)"));
}

// A database row: a switch plus a base name chosen with the DBF filter.
Handler database(std::string_view letters, std::string_view key, std::string_view name_key) {
  return value_switch(letters, key,
                      field(Type::database, name_key, "Base name of the tables", kDbfFilter));
}

// A value with no switch of its own; the defaults show only an empty key for these, such as
// "option_CSSLST=".
Handler text(std::string_view letters, FormField value) {
  return std::make_unique<TextHandler>(letters, std::move(value));
}

// `range` is {default, minimum, maximum}, as -Tn's {8, 1, 99} shows. An empty switch_key writes no
// switch key, and omit_default leaves the default value out of the arguments.
Handler number(std::string_view letters, std::string_view switch_key, std::string_view key,
               NumberHandler::Range range, bool omit_default, std::string_view label) {
  return std::make_unique<NumberHandler>(letters, switch_key, key, range, omit_default, label);
}

// Items are stored in their own profile section; lists write no keys into OPTIONS.
Handler list(std::string_view letters, std::string_view section) {
  return std::make_unique<ListHandler>(letters, section, true);
}

// The entries in table order. Switches append their option text; the other
// kinds are described at their handler classes.
const OptionEntry kTable[] = {
    {"-C[s]", "list of files with contents tables", "OPTION_CS", kF, true,
     [] {
       // The one suffix "s" turns "-C" into "-Cs".
       return suffixes("-C", "option_C", {{"s", "option_C_s", "s: sort by line numbers"}});
     }},
    {"-CALL", "recognise and display only subroutine CALLs", "", kF, true,
     [] { return switch_("-CALL", "option_CALL"); }},
    {"-COMMON", "recognise and display COMMON block names", "", kF, true,
     [] { return switch_("-COMMON", "option_COMMON"); }},
    {"-CSSLST=x", "specifies cascaded style sheet (CSS) file for HTML output", "OPTION_CSSLST", kF,
     true,
     [] {
       // The name follows "-CSSLST=" directly, so the equals sign belongs to the letters.
       return text("-CSSLST=", field(Type::input_file, "option_CSSLST", "Style sheet", kCssFilter));
     }},
    {"-CSSSRC=x", "specifies cascaded style sheet (CSS) file for HTML source view", "OPTION_CSSSRC",
     kF, true,
     [] {
       return text("-CSSSRC=", field(Type::input_file, "option_CSSSRC", "Style sheet", kCssFilter));
     }},
    {"-D[..]", "specifies Defines/name equivalence", "OPTION_D", kF, true,
     [] { return list("-D", "OPTION -D"); }},
    {"-DOT[x]", "generate DOT-output file", "OPTION_DOT", kF, true,
     [] { return graph("-DOT", "option_DOT", "option_DOT_name"); }},
    {"-DOT+", "include item location in DOT-output", "", kF, true,
     [] { return switch_("-DOT+", "option_DOT_LOC"); }},
    {"-Ename", "scan include files", "OPTION_E", kF, true, [] { return list("-E", "OPTION -E"); }},
    {"-F", "use ASCII characters for calltree output", "", kF, true,
     [] { return switch_("-F", "option_F"); }},
    {"-FILES", "generate list of scanned files sorted by filename", "", kF, true,
     [] { return switch_("-FILES", "option_FILES"); }},
    {"-FILESDIR", "generate list of scanned files sorted by directory name", "", kF, true,
     [] { return switch_("-FILESDIR", "option_FILESDIR"); }},
    {"-FORTRAN77", "assume FORTRAN 77 source code", "", kF, true,
     [] { return switch_("-FORTRAN77", "option_FORTRAN77"); }},
    {"-FORTRAN90", "assume FORTRAN 90 source code", "", kF, true,
     [] { return switch_("-FORTRAN90", "option_FORTRAN90"); }},
    {"-G[name]", "generate database", "OPTION_G", kF, true,
     [] { return database("-G", "option_G", "option_G_name"); }},
    {"-GML[x]", "generate GML-output file", "OPTION_GML", kF, true,
     [] { return graph("-GML", "option_GML", "option_GML_name"); }},
    {"-GML+", "include item location in GML-output", "", kF, true,
     [] { return switch_("-GML+", "option_GML_LOC"); }},
    {"-HTML[x]", "generate HTML-output files", "OPTION_HTML", kF, true,
     []() -> Handler { return std::make_unique<HtmlHandler>(); }},
    {"-HTMLHELP", "generate Microsoft HTML Help project file", "", kF, true,
     [] { return switch_("-HTMLHELP", "option_HTMLHELP"); }},
    {"-HTMLPREx", "generate HTML-output files", "OPTION_HTML", kF, true, ServedBy{"-HTML[x]"}},
    {"-I[path]", "scan include files", "OPTION_I", kF, true,
     []() -> Handler { return std::make_unique<IncludeHandler>(); }},
    {"-I8.3", "handle include file names with DOS 8.3 format", "", kF, true,
     [] { return switch_("-I8.3", "option_I8P3"); }},
    {"-Jcharset", "add extended character set for identifier recognition", "OPTION_J", kF, true,
     [] { return text("-J", field(Type::text, "option_J", "Characters")); }},
    {"-L[L][+]", "redirect screen output to file", "OPTION_L", kF, true,
     [] {
       // The suffixes are listed in the order they are appended, "L" before "+".
       return suffixes("-L", "option_L",
                       {{"L", "option_L_L", "L: append to the existing file"},
                        {"+", "option_L_plus", "+: write to the screen as well"}});
     }},
    {"-LIB[..]", "specify library functions", "OPTION_LIB", kF, true,
     [] { return list("-LIB", "OPTION -LIB"); }},
    {"-M", "list source file/include file dependencies", "", kF, true,
     [] { return switch_("-M", "option_M"); }},
    {"-N", "do not write output file", "", kF, true, [] { return switch_("-N", "option_N"); }},
    {"-NOINTR", "ignore INTRINSIC functions", "", kF, true,
     [] { return switch_("-NOINTR", "option_NOINTR"); }},
    {"-NOLIB", "ignore library functions", "", kF, true,
     [] { return switch_("-NOLIB", "option_NOLIB"); }},
    {"-NOREL", "display every branch, do not use 'relations shown at ...' message", "", kF, true,
     [] { return switch_("-NOREL", "option_NOREL"); }},
    {"-NOWARN72", "do not warn if characters are beyond column 72", "", kF, true,
     [] { return switch_("-NOWARN72", "option_NOWARN72"); }},
    {"-Q[..]", "specify source files to search for and dump contents", "OPTION_Q", kF, true,
     [] { return list("-Q", "OPTION -Q"); }},
    {"-R", "display the item tree hierarchy in reverse order", "", kF, true,
     [] { return switch_("-R", "option_R"); }},
    {"-RATIONAL", "generate Rational Rose Petal files for callgraph visualisation", "", kF, true,
     [] { return switch_("-RATIONAL", "option_RATIONAL"); }},
    {"-RTF[x]", "generate RTF-output file", "OPTION_RTF", kF, true,
     [] { return graph("-RTF", "option_RTF", "option_RTF_name"); }},
    {"-S[..]", "specify items to search for and dump", "OPTION_S", kF, true,
     [] { return list("-S", "OPTION -S"); }},
    {"-TAGS[x]", "generate TAGS file", "OPTION_TAGS", kF, true,
     [] { return graph("-TAGS", "option_TAGS", "option_TAGS_name"); }},
    {"-Tn", "set tabulator size", "OPTION_T", kF, true,
     [] {
       // Omitting the default keeps "-T8" off the command line, unlike -W and -q.
       return number("-T", "", "option_T", {8, 1, 99}, true, "Tabulator size (n)");
     }},
    {"-USYSCMT", "handle UNISYS inline comment @...", "", kF, true,
     [] { return switch_("-USYSCMT", "option_USYSCMT"); }},
    {"-VCG[x]", "generate VCG-output file", "OPTION_VCG", kF, true,
     [] { return graph("-VCG", "option_VCG", "option_VCG_name"); }},
    {"-VCG+", "include item location in VCG-output", "", kF, true,
     [] { return switch_("-VCG+", "option_VCG_LOC"); }},
    {"-Wlevel", "set error message and warning level", "OPTION_W", kF, true,
     [] {
       // With omit_default false, "-W4" is appended even at the default, and the range lets 0
       // through 4.
       return number("-W", "", "option_W", {4, 0, 4}, false, "Warning level (0...4)");
     }},
    {"-Z[s]", "list callers/members for each item", "OPTION_ZS", kF, true,
     [] {
       // "s" makes "-Zs".
       return suffixes("-Z", "option_Z", {{"s", "option_Z_s", "s: sort by number of calls"}});
     }},
    {"-a", "list all items", "", kF, true, [] { return switch_("-a", "option__a"); }},
    {"-asmb[..]", "keyword for asm procedure begin", "OPTION__ASMB", kF, true,
     [] { return list("-asmb", "OPTION -asmb"); }},
    {"-asmc[..]", "keyword for asm procedure call", "OPTION__ASMC", kF, true,
     [] { return list("-asmc", "OPTION -asmc"); }},
    {"-asme[..]", "keyword for asm procedure end", "OPTION__ASME", kF, true,
     [] { return list("-asme", "OPTION -asme"); }},
    {"-b", "handle backslash in character constant", "", kF, true,
     [] { return switch_("-b", "option__b"); }},
    {"-c[s]", "number of calls to each item", "OPTION__CS", kF, true,
     [] {
       // The keys use a double underscore for lower-case options, keeping them apart from the
       // upper-case ones, as "option__c" against "option_C".
       return suffixes("-c", "option__c", {{"s", "option__c_s", "s: sort by number of calls"}});
     }},
    {"-charwarn", "warning if illegal characters are found in the source code", "", kF, true,
     [] { return switch_("-charwarn", "option__charwarn"); }},
    {"-cmdline", "print command line information to output file", "", kF, true,
     [] { return switch_("-cmdline", "option__cmdline"); }},
    {"-daVinci[x]", "generate daVinci-output file", "OPTION_DAVINCI", kF, true,
     [] { return graph("-daVinci", "option__daVinci", "option__daVinci_name"); }},
    {"-daVinci+", "include item location in daVinci-output", "", kF, true,
     [] { return switch_("-daVinci+", "option__daVinci_LOC"); }},
    {"-dirstat", "show directory statistics", "", kF, true,
     [] { return switch_("-dirstat", "option__dirstat"); }},
    {"-dn", "limitation of the maximum nestinglevel", "OPTION__D", kF, true,
     [] {
       // The value has its own switch key, off by default, so 9999 is stored but not appended
       // until the switch is turned on.
       return number("-d", "option__d", "option__d_n", {9999, 1, 9999}, false,
                     "Maximum nesting level (n)");
     }},
    {"-e[char]", "generate formatted text-files with item and file list", "OPTION__E", kF, true,
     [] {
       FormField separator =
           field(Type::text, "option__e_char", "Field separator (char; empty: tabulator)");
       // One character at most, so " ;x " becomes ";".
       separator.max_length = 1;
       return value_switch("-e", "option__e", separator);
     }},
    {"-f", "display results in short form", "", kF, true,
     [] { return switch_("-f", "option__f"); }},
    {"-filetree", "display include file hierarchy tree for every source file", "", kF, true,
     [] { return switch_("-filetree", "option__filetree"); }},
    {"-font@file", "specifies file with source view font color description", "", kF, true,
     [] {
       // No filter, only a browse title, and the name follows "-font@" directly.
       return text("-font@", field(Type::input_file, "option__font", "Font colour file", {},
                                   "Font Color File Selection"));
     }},
    {"-g[name]", "read database", "OPTION__G", kF, true,
     [] { return database("-g", "option__g", "option__g_name"); }},
    {"-ignoflow", "ignore internal buffer overflow (try to resync)", "", kF, true,
     [] { return switch_("-ignoflow", "option__ignoflow"); }},
    {"-i[..]", "ignore function member for output", "OPTION__I", kF, true,
     [] { return list("-i", "OPTION -__i"); }},
    {"-inctrace", "trace including files", "", kF, true,
     [] { return switch_("-inctrace", "option__inctrace"); }},
    {"-l[1]", "list functions only once in case of consecutive calls", "OPTION__L1", kF, true,
     [] {
       // "1" makes "-l1".
       return suffixes("-l", "option__l",
                       {{"1", "option__l_1", "1: only once for every function body"}});
     }},
    {"-lbpfile#", "limit for bytes per file", "OPTION__LIMITS", kF, true,
     []() -> Handler { return std::make_unique<LimitsHandler>(); }},
    {"-lcpfile#", "limit for comment portion per file", "OPTION__LIMITS", kF, true,
     ServedBy{"-lbpfile#"}},
    {"-lcpfunc#", "limit for control statements per function", "OPTION__LIMITS", kF, true,
     ServedBy{"-lbpfile#"}},
    {"-lfpfile#", "limit for functions per file", "OPTION__LIMITS", kF, true,
     ServedBy{"-lbpfile#"}},
    {"-llpfile#", "limit for lines per file", "OPTION__LIMITS", kF, true, ServedBy{"-lbpfile#"}},
    {"-llpfunc#", "limit for lines per function", "OPTION__LIMITS", kF, true,
     ServedBy{"-lbpfile#"}},
    {"-lopfile#", "limit for LOC per file", "OPTION__LIMITS", kF, true, ServedBy{"-lbpfile#"}},
    {"-m[name]", "define start item", "OPTION__M", kF, true,
     [] {
       // Only the label explains the empty and "+" values; the handler stores the text as given.
       return value_switch("-m", "option__m",
                           field(Type::text, "option__m_name",
                                 "Start item (name; empty: PROGRAM; +: the topmost items)"));
     }},
    {"-n[a]", "display the most critical call path", "OPTION__N", kF, true,
     [] {
       // "a" makes "-na".
       return suffixes("-n", "option__n",
                       {{"a", "option__n_a", "a: for all functions without callers"}});
     }},
    {"-noundef", "ignore undefined functions in calltree output", "", kF, true,
     [] { return switch_("-noundef", "option__noundef"); }},
    {"-ofile", "output to 'file'", "OPTION__O", kF, true,
     [] { return text("-o", field(Type::output_file, "option__o_name", "Output file")); }},
    {"-qn", "set number of continuation lines", "OPTION__Q", kF, true,
     [] {
       // The range allows 1 to 200 continuation lines, and "-q19" is appended at the default.
       return number("-q", "", "option__q_n", {19, 1, 200}, false, "Continuation lines (n)");
     }},
    {"-tabwarn", "warning if tabulator characters are found in the source code", "", kF, true,
     [] { return switch_("-tabwarn", "option__tabwarn"); }},
    {"-time", "print runtime information", "", kF, true,
     [] { return switch_("-time", "option__time"); }},
    {"-touch", "touch file information in database if not up-to-date", "", kF, true,
     [] { return switch_("-touch", "option__touch"); }},
    {"-u", "list undefined functions", "", kF, true, [] { return switch_("-u", "option__u"); }},
    {"-vpath", "set 'path' for intermediate file", "", kF, true,
     [] {
       // A directory field; the path follows "-v" directly.
       return text("-v", field(Type::directory, "option__v_path", "Path for intermediate files"));
     }},
    {"-y", "file cross link list", "", kF, true, [] { return switch_("-y", "option__y"); }},
    {"-z", "item call file reference", "", kF, true, [] { return switch_("-z", "option__z"); }},
    {"-$", "recognise $ as identifier character, not as delimiter", "", kF, true,
     [] { return switch_("-$", "option__dollar"); }},
    {"-?", "display help information", "", kF, true,
     [] { return switch_("-?", "option__question_mark"); }},
    {"-??", "display alphabetical sorted help information", "", kF, true,
     [] { return switch_("-??", "option__double_question_mark"); }},
    // Reached through commands of their own (Manual Input, Source View Options,
    // Source Code Viewer Help Files), not through the options dialog.
    {"manual_input", "", "OPTION__MANUAL", kF, false,
     []() -> Handler {
       // Empty letters make each item a whole argument, so the user types full options and file
       // names.
       return std::make_unique<ListHandler>("", "MANUAL INPUT", true, "Manual Input");
     }},
    {"external_view", "", "OPTION_EXTERNALSOURCEVIEW", kF, false,
     []() -> Handler { return std::make_unique<SourceViewHandler>(); }},
    {"helpfiles", "", "", kF, false,
     []() -> Handler {
       // Unlike the other lists, this one passes false, and in the tests its items add no
       // arguments.
       return std::make_unique<ListHandler>("", "Helpfiles", false,
                                            "Source Code Viewer Help Files");
     }},
};

}  // namespace

// The span covers the static array, so the entry pointers that OptionSettings keeps and compares
// stay valid for the whole program.
std::span<const OptionEntry> option_table() { return kTable; }

}  // namespace trg::shell
