// The option settings of one analyzer run, under the names the option table
// gives them. A default-constructed AnalyzerOptions holds every default; a run
// creates a fresh one, so nothing survives from one run to the next.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "analyzer/model/name_list.h"
#include "analyzer/run/frame_chars.h"
#include "analyzer/run/source_view_colours.h"

namespace trg {

enum class Language {
  by_extension,
  fortran77,  // fixed form
  fortran90,  // free form
};

// The seven metric limits; -1 means unset.
struct MetricLimits {
  long bytes_per_file = -1;               // -lbpfile#
  long comment_percent_per_file = -1;     // -lcpfile#, 0...100
  long control_statements_per_function = -1;  // -lcpfunc#
  long functions_per_file = -1;           // -lfpfile#
  long lines_per_file = -1;               // -llpfile#
  long lines_per_function = -1;           // -llpfunc#
  long loc_per_file = -1;                 // -lopfile#
};

inline constexpr unsigned kDefaultWarningMask = 15;
inline constexpr unsigned kMaxWarningLevel = 4;
inline constexpr unsigned kDefaultMaxNesting = 9999;
inline constexpr unsigned kDefaultTabSize = 8;
inline constexpr unsigned kDefaultContinuationLines = 19;
inline constexpr unsigned kMaxContinuationLines = 200;
inline constexpr const char* kDefaultOutputName = "TRG.LST";
inline constexpr const char* kDefaultDatabaseName = "KMB";

struct AnalyzerOptions {
  // Source analysis
  Language language = Language::by_extension;
  bool dollar_identifier = false;        // -$
  bool backslash_escapes = false;        // -b
  bool only_calls = false;               // -CALL
  bool common_blocks = false;            // -COMMON
  bool ignore_intrinsic = false;         // -NOINTR
  bool unisys_comment = false;           // -USYSCMT
  bool include_scan = false;             // -I, -E
  bool missing_include_warning = false;  // -I*
  bool include_83 = false;               // -I8.3
  bool include_trace = false;            // -inctrace
  bool keep_intermediate = false;        // -K
  bool extended_identifiers = false;     // -J
  std::string extra_identifier_chars;    // -J
  unsigned tab_size = kDefaultTabSize;   // -Tn
  unsigned max_continuation_lines = kDefaultContinuationLines;  // -qn
  std::string intermediate_path;         // -vpath

  // Warnings
  unsigned warning_mask = kDefaultWarningMask;  // -Wlevel
  bool charwarn = false;                 // -charwarn
  bool tabwarn = false;                  // -tabwarn
  bool no_warn72 = false;                // -NOWARN72
  bool ignore_overflow = false;          // -ignoflow

  // Output selection
  std::string output_name = kDefaultOutputName;  // -ofile
  bool no_output_file = false;           // -N
  bool start_mode = false;               // -m
  std::string start_name = "PROGRAM";    // -mNAME, "+" for the topmost
  bool called_by = false;                // -R
  bool list_all = false;                 // -a
  bool short_form = false;               // -f
  bool search_mode = false;              // -S
  bool dump_mode = false;                // -Q
  bool ignore_mode = false;              // -i
  bool noundef = false;                  // -noundef
  bool ignore_library = false;           // -NOLIB
  bool once = false;                     // -l
  bool once_per_body = false;            // -l1
  bool no_relation_notes = false;        // -NOREL
  bool list_undefined = false;           // -u
  unsigned max_nesting = kDefaultMaxNesting;  // -dn stores n - 1
  bool cmdline = false;                  // -cmdline
  bool time_report = false;              // -time

  // Listings
  bool call_counts = false;              // -c
  bool call_counts_sorted = false;       // -cs
  bool callers_members = false;          // -Z
  bool callers_members_sorted = false;   // -Zs
  bool call_reference = false;           // -z
  bool critical_path = false;            // -n
  bool critical_path_all = false;        // -na
  bool file_cross_links = false;         // -y
  bool include_dependency = false;       // -M
  bool filetree = false;                 // -filetree
  bool file_function_tables = false;     // -C
  bool file_tables_by_line = false;      // -Cs
  bool dirstat = false;                  // -dirstat
  bool formatted_text = false;           // -e
  char field_separator = '\t';           // -e<char>
  bool files_list = false;               // -FILES
  bool files_dir_list = false;           // -FILESDIR
  bool metrics_limits = false;           // any -l...#
  MetricLimits limits;

  // Output formats
  bool html = false;                     // -HTML
  std::string html_path;
  bool html_help = false;                // -HTMLHELP
  std::string html_prefix = "TRG";       // -HTMLPRE
  std::string css_list_file;             // -CSSLST=
  std::string css_source_file;           // -CSSSRC=
  bool rtf = false;                      // -RTF
  std::string rtf_name = "TRG.RTF";
  bool rational = false;                 // -RATIONAL
  bool vcg = false, vcg_extended = false;
  std::string vcg_name = "TRG.VCG";
  bool gml = false, gml_extended = false;
  std::string gml_name = "TRG.GML";
  bool dot = false, dot_extended = false;
  std::string dot_name = "TRG.DOT";
  bool davinci = false, davinci_extended = false;
  std::string davinci_name = "TRG.daVinci";
  bool tags = false;                     // -TAGS
  std::string tags_name = "TAGS";

  // Database
  bool write_database = false;           // -G
  std::string database_out_name = kDefaultDatabaseName;
  bool read_database = false;            // -g
  std::string database_in_name = kDefaultDatabaseName;
  bool touch = false;                    // -touch

  // Drawing characters (-F makes both ASCII)
  FrameChars frame_chars = FrameChars::double_lines();
  FrameChars tree_chars = FrameChars::single_lines();

  // Source view colours (-font@file)
  SourceViewColours colours;

  // Legacy switches, on by default; their options only say so.
  bool legacy_p = true, legacy_r = true, legacy_s = true, legacy_x = true;

  // Name lists
  model::NameList library_names;         // -LIB
  model::NameList search_names;          // -S
  model::NameList dump_files;            // -Q
  model::NameList ignore_names;          // -i
  model::NameList alias_texts;           // -D, as given
  model::NameList asm_begin_keywords;    // -asmb
  model::NameList asm_call_keywords;     // -asmc
  model::NameList asm_end_keywords;      // -asme
  model::NameList include_paths;         // -I, -E; each ends with '/'

  // The -cmdline record: options (without their '-') and file arguments, in order.
  // Plain vectors: the record keeps repeated entries.
  std::vector<std::string> option_record;
  std::vector<std::string> argument_record;
};

}  // namespace trg
