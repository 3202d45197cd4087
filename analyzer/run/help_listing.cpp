/*
 * Prints the command-line help from one fixed table, either grouped under category headings or
 * straight in table order. A record with category -1 is a continuation: it always prints right
 * after the record before it and is never selected on its own. Categories 2 to 9 get a heading.
 * Category 1 (the syntax line) and category 10 (the closing notes) print bare, first and last. All
 * output goes through Messages::message.
 */
#include "analyzer/run/help_listing.h"

#include <cstring>
#include <span>

namespace trg {

namespace {

// One line of the help. A continuation (category -1) belongs to the record
// before it; an empty syntax indents it by the tab alone, no syntax prints the
// description only.
struct HelpRecord {
  // 1 to 10 selects the group. kContinuation ties the record to the one above it.
  int category;
  // nullptr prints the description alone, and an empty string prints a tab before it. Blank
  // separator records have nullptr here and an empty description, so they print an empty line.
  const char* syntax;
  const char* description;
};

constexpr int kContinuation = -1;

// In table order: the alphabetical listing prints exactly this order.
constexpr HelpRecord kHelpTable[] = {
    {1, nullptr, "Syntax: TRGWIN [options [$cmdfile]] <[+]file> <@filelist>"},
    {4, "-C[s]", "list of files with function tables, 's' sorts by line numbers"},
    {2, "-CALL", "recognize and display only subroutine CALLs"},
    {2, "-COMMON", "recognize and display COMMON block names"},
    {5, "-CSSLST=x", "specifies cascaded style sheet (CSS) file for HTML output"},
    {5, "-CSSSRC=x", "specifies cascaded style sheet (CSS) file for HTML source view"},
    {2, "-D[..]", "specifies names (-Dname1=name2) or file with names (-D@namelist)"},
    {-1, "", "of functions which should be linked together"},
    {5, "-DOT[x]", "generate DOT file, 'x' is optional filename (default: TRG.DOT)"},
    {2, "-Ename", "scan include files, path from environment variable 'name'"},
    {4, "-F", "use ASCII characters for calltree output, default: semigraphic"},
    {5, "-FILES", "generate list of scanned files sorted by filename"},
    {5, "-FILESDIR", "generate list of scanned files sorted by directory name"},
    {2, "-FORTRAN77", "assume FORTRAN 77 source code"},
    {2, "-FORTRAN90", "assume FORTRAN 90 source code"},
    {6, "-G[name]", "generate database, use 'name' as base name for database files"},
    {5, "-GML[x]", "generate GML file, 'x' is optional filename (default: TRG.GML)"},
    {5, "-HTML[x]", "generate HTML files, 'x' is optional path"},
    {5, "-HTMLHELP", "generate MS HTML Help project file"},
    {5, "-HTMLPREx", "generate HTML files, 'x' is filename prefix (default: TRG)"},
    {2, "-I[path]", "scan include files, path from INCLUDE environment or user defined"},
    {2, "-I8.3", "handle include file names with DOS 8.3 format"},
    {2, "-Jcharset", "add extended character set for identifier recognition"},
    {9, "-L[L][+]", "redirect screen output to file 'TRG.LOG', '+' writes to screen"},
    {-1, "", "and file, -LL[+] appends to existing file"},
    {2, "-LIB[..]", "specifies name (-LIBname) or file with names (-LIB@namelist) of"},
    {-1, "", "library functions"},
    {4, "-M", "list source file/include file dependency for every source file"},
    {4, "-N", "do not write output file"},
    {2, "-NOINTR", "ignore INTRINSIC functions"},
    {4, "-NOLIB", "ignore library functions (-LIB) in output tree"},
    {4, "-NOREL", "display every branch, do not use 'relations shown at ...' messages"},
    {8, "-NOWARN72", "do not warn if characters are beyond column 72"},
    {4, "-Q[..]", "specifies name (-Qname) or file with names (-Q@namelist) of source"},
    {-1, "", "files to dump contents"},
    {4, "-R", "display the function tree hierarchy in reverse order as a list of"},
    {-1, "", "the calling functions of the referenced basic function"},
    {5, "-RATIONAL", "generate Rational Rose Petal files for callgraph visualisation"},
    {5, "-RTF[x]", "generate RTF file, 'x' is optional filename (default: TRG.RTF)"},
    {4, "-S[..]", "specifies name (-Sname) or file with names (-S@namelist) of"},
    {-1, "", "functions to search for and to dump"},
    {2, "-Tn", "set tabulator size n (default: 8)"},
    {5, "-TAGS[x]", "generate TAGS file, 'x' is optional filename (default: TAGS)"},
    {2, "-USYSCMT", "handle UNISYS inline comment @..."},
    {5, "-VCG[x]", "generate VCG file, 'x' is optional filename (default: TRG.VCG)"},
    {8, "-Wlevel", "set error message and warning level: 0...4 (default: 4)"},
    {9, "-WD=path", "set working directory to 'path'"},
    {4, "-Z[s]", "list callers/members for each function, 's' sorts by number of"},
    {-1, "", "calls"},
    {4, "-a", "list all functions (also previously referenced functions)"},
    {3, "-asmb[..]", "specifies name (-asmbname) or file with names (-asmb@namelist) of"},
    {-1, "", "assembler procedure begin keywords"},
    {3, "-asmc[..]", "specifies name (-asmcname) or file with names (-asmc@namelist) of"},
    {-1, "", "assembler procedure call keywords"},
    {3, "-asme[..]", "specifies name (-asmename) or file with names (-asme@namelist) of"},
    {-1, "", "assembler procedure end keywords"},
    {2, "-b", "handle backslash in character constant"},
    {4, "-c[s]", "number of calls to each function, 's' sorts by number of calls"},
    {8, "-charwarn", "warning if illegal characters are found in the source code"},
    {4, "-cmdline", "print command line information to output file"},
    {5, "-daVinci[x]", "generate daVinci file, 'x' is optional filename"},
    {-1, "", "(default: TRG.daVinci)"},
    {4, "-dirstat", "show directory statistics"},
    {4, "-dn", "limitation of the maximum function nestinglevel (n <= 9999)"},
    {5, "-e[char]", "generate formatted text-files with function and file list"},
    {4, "-f", "display in short form, only function names, no elements"},
    {4, "-filetree", "display include file hierarchy tree for every source file"},
    {9, "-font@name", "specifies file with source view font color description"},
    {6, "-g[name]", "read database, use 'name' as base name for database files"},
    {8, "-ignoflow", "ignore internal buffer overflow (try to resync)"},
    {4, "-i[..]", "specifies name (-iname) or file with names (-i@namelist) of"},
    {-1, "", "function members to ignore in output tree"},
    {2, "-inctrace", "trace including files"},
    {4, "-l[1]", "list functions only once in case of consecutive calls, -l1 lists"},
    {-1, "", "only once for every function body"},
    {7, "-lbpfile#", "limit for bytes per file"},
    {7, "-lcpfile#", "limit for comment portion per file [%]"},
    {7, "-lcpfunc#", "limit for control statements per function"},
    {7, "-lfpfile#", "limit for functions per file"},
    {7, "-llpfile#", "limit for lines per file"},
    {7, "-llpfunc#", "limit for lines per function"},
    {7, "-lopfile#", "limit for LOC per file"},
    {4, "-m[name]", "start with function 'name' (-mname), PROGRAM (-m) or topmost (-m+)"},
    {4, "-n[a]", "display the most critical function call path, 'a' displays for"},
    {-1, "", "all functions without callers (descending order)"},
    {4, "-noundef", "ignore undefined functions in output calltree"},
    {4, "-ofile", "output to 'file' (default file: 'TRG.LST')"},
    {2, "-qn", "set number of continuation lines (n <= 200, default: 19)"},
    {8, "-tabwarn", "warning if tabulator characters are found in the source code"},
    {9, "-time", "print runtime information"},
    {6, "-touch", "touch file information in database if not up-to-date"},
    {4, "-u", "list undefined functions"},
    {2, "-vpath", "set 'path' for intermediate output file"},
    {4, "-y", "file cross link list"},
    {4, "-z", "function call file reference"},
    {2, "-$", "recognize $ as identifier character, not as delimiter"},
    {9, "-?", "user help information, same as -h[elp]"},
    {9, "-??", "alphabetical sorted user help information"},
    {-1, nullptr, ""},
    {9, "cmdfile", "file(s) with (additional) command line options"},
    {9, "[+]file", "source file(s), '+' searches also subdirectories for given file"},
    {9, "filelist", "file(s) with list of source file(s), wildcards accepted"},
    {-1, nullptr, ""},
    {10, nullptr, "The use of command line wildcards '*' and '?' is possible."},
    {10, nullptr, "Options can be stored in environment variable 'TRG' (use space as delimiter)."},
    {10, nullptr, "A file whose name begins with '-' is given as './-name', or after '--',"},
    {-1, nullptr, "which ends the options."},
};

// Categories 1 and 10, and any other number, get no heading, because a null name makes the caller
// skip it.
const char* category_name(int category) {
  switch (category) {
    case 2: return "SOURCE ANALYSIS";
    case 3: return "ASSEMBLER SOURCE ANALYSIS";
    case 4: return "OUTPUT";
    case 5: return "OUTPUT FORMAT";
    case 6: return "DATABASE";
    case 7: return "METRICS LIMIT";
    case 8: return "WARNING";
    case 9: return "MISC.";
    default: return nullptr;
  }
}

// The tab sits between syntax and description. For an empty syntax the line starts with the tab,
// so a continuation's text follows the tab rather than a syntax.
void print_record(Messages& messages, const HelpRecord& record) {
  if (record.syntax == nullptr) {
    messages.message("%s\n", record.description);
  } else {
    messages.message("%s\t%s\n", record.syntax, record.description);
  }
}

// The record and the continuation lines that follow it.
std::size_t print_with_continuations(Messages& messages, std::span<const HelpRecord> table,
                                     std::size_t i) {
  print_record(messages, table[i]);
  while (i + 1 < table.size() && table[i + 1].category == kContinuation) {
    print_record(messages, table[++i]);
  }
  return i;
}

}  // namespace

void print_help_by_category(Messages& messages) {
  std::span<const HelpRecord> table(kHelpTable);
  // Measures the longest syntax over the whole table. Here that is 11 characters, so each heading
  // is indented by 12 blanks.
  std::size_t longest = 0;
  for (const HelpRecord& record : table) {
    if (record.syntax != nullptr) longest = std::max(longest, std::strlen(record.syntax));
  }
  // Each category scans the full table once, 10 passes in all. Inside a category, records keep
  // table order, and the heading precedes them.
  for (int category = 1; category <= 10; ++category) {
    if (const char* name = category_name(category)) {
      messages.message("\n%*s---- %s OPTIONS ----\n", static_cast<int>(longest + 1), "", name);
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
      // Records of category -1 never match here, because `category` only runs from 1 to 10. They
      // print only through print_with_continuations, attached to their leading record.
      if (table[i].category == category) i = print_with_continuations(messages, table, i);
    }
  }
}

// No sorting happens here: the output simply follows the table, separators and notes included.
// Continuations stay under their options because they follow them in the table.
void print_help_alphabetical(Messages& messages) {
  for (const HelpRecord& record : kHelpTable) print_record(messages, record);
}

}  // namespace trg
