/*
 * Writes the file information table: it collects the listed files, fills each one's with-includes
 * totals, then prints one row per file followed by a block of totals and averages.
 * fill_include_totals must run before a file's row is printed, because the row reads
 * size_with_includes and lines_with_includes, and the writer stores these on each file for later
 * reports. Every sum is built up in the same loop that prints the rows, with separate source and
 * include-only figures. code_fraction and loc_fraction divide by one when a file has zero size or
 * zero lines.
 */
#include "analyzer/reports/file_information.h"

#include <algorithm>
#include <cstring>

#include "analyzer/reports/item_line.h"
#include "analyzer/run/box.h"

namespace trg::reports {

using model::SourceFile;

namespace {

// The item word used in the rows, the total line and the definition lines.
constexpr const char* kFunctions = "functions";

// A file is listed when it has the source or the include flag and is not the pseudo file, so a
// file with neither flag never appears.
bool listed(const SourceFile& file) {
  return (file.flags & (model::kFileSource | model::kFileInclude)) && !file.is_pseudo();
}

// Only the source flag is checked, so a file flagged both source and include takes the source
// branch in every figure.
bool is_source(const SourceFile& file) { return (file.flags & model::kFileSource) != 0; }

// Sizes and lines including what the file's includes added to its scan: each
// included file's own size and lines, as often as it was included.
void fill_include_totals(SourceFile& file) {
  file.size_with_includes = 0;
  file.lines_with_includes = 0;
  file.included_file_count = 0;
  file.include_occurrences = 0;
  // Include-only files keep all four totals at zero, which is why their SCANNED columns print 0.
  if (!is_source(file)) return;
  file.size_with_includes = file.size;
  file.lines_with_includes = file.lines;
  for (const model::IncludedFile& included : file.included_files) {
    // A count of zero is treated as one inclusion, so every listed entry adds the file at least
    // once. Example: A.F with 1000 bytes, including C.INC with 100 bytes twice, gets 1000 + 2 *
    // 100 = 1200.
    unsigned times = std::max(included.count, 1u);
    file.size_with_includes += included.file->size * times;
    file.lines_with_includes += included.file->lines * times;
    ++file.included_file_count;
    file.include_occurrences += times;
  }
}

double code_fraction(const SourceFile& file) {
  // An empty file divides by one, which gives a comment fraction of 0 and a code fraction of 1.0
  // (100.00 %).
  double size = file.size == 0 ? 1.0 : static_cast<double>(file.size);
  return 1.0 - static_cast<double>(file.comment_bytes) / size;
}

double loc_fraction(const SourceFile& file) {
  // With zero lines the LOC is divided by one, so an empty file shows 0.00 %.
  double lines = file.lines == 0 ? 1.0 : static_cast<double>(file.lines);
  return static_cast<double>(file.loc) / lines;
}

}  // namespace

void write_file_information(ReportContext& context) {
  OutputFile& out = context.out;
  std::vector<SourceFile*> files;
  // Filtering and filling are done together, so only listed files have their totals reset and
  // recomputed.
  for (SourceFile* file : context.model.files()) {
    if (!listed(*file)) continue;
    fill_include_totals(*file);
    files.push_back(file);
  }
  // With no listed file nothing is written at all, not even the heading.
  if (files.empty()) return;

  // The column holds the longest name, and never cuts the words FILE and TOTAL.
  int width = static_cast<int>(std::strlen("TOTAL"));
  // Example: A.F, B.F and C.INC give width 5 from TOTAL, while a 20-character name gives 20.
  for (const SourceFile* file : files) width = std::max(width, static_cast<int>(file->name.size()));

  draw_box_heading(out, context.options.frame_chars, "FILE INFORMATION", 1, 1);
  // %-*.*s pads FILE to the column width, so the header labels line up with the rows.
  out.printf("\n%-*.*s     SIZE/ SCANNED         LINES/SCANNED         ITEMS         <PATH>   "
             "(CODE SIZE, CODE RATIO, LOC, LOC RATIO)",
             width, width, "FILE");
  context.messages.screen("writing file information\n");

  unsigned long size = 0, scanned_size = 0, lines = 0, scanned_lines = 0, loc = 0;
  unsigned long comment = 0;
  unsigned units = 0, redefinitions = 0, files_with_units = 0;
  unsigned sources = 0, includes = 0;
  unsigned long source_size = 0, source_lines = 0, include_size = 0, include_lines = 0;
  unsigned included_total = 0, included_min = 0, included_max = 0;
  bool any_includes = false;
  double fraction_sum = 0, fraction_min = 0, fraction_max = 0, loc_fraction_sum = 0;
  bool any_fraction = false;

  for (const SourceFile* file : files) {
    context.pump.pump();
    const bool source = is_source(*file);
    // Row order is bytes, scanned bytes, lines, scanned lines, then the unit count. The cast makes
    // lines match %lu.
    out.printf("\n%-*.*s:%8lu/%8lu bytes,%7lu/%7lu lines,%4u", width, width, file->name.c_str(),
               file->size, file->size_with_includes, static_cast<unsigned long>(file->lines),
               file->lines_with_includes, file->unit_count);
    // Redefinitions counted in this file are shown as (+n) after the unit count.
    if (file->redefinition_count != 0) out.printf(" (+%u)", file->redefinition_count);
    out.write(" ");
    out.write(kFunctions);
    // Include-only files are marked as included. A source shows its count of distinct included
    // files, and adds the inclusion total only when some file was included more than once.
    if (!source) {
      out.write(" (* included *)");
    } else if (file->included_file_count > 0) {
      out.printf(" (* %u files included", file->included_file_count);
      if (file->include_occurrences != file->included_file_count) {
        out.printf(", %u inclusions", file->include_occurrences);
      }
      out.write(" *)");
    }
    out.write(" <");
    // The directory is cut at a NUL byte, as %s would print it.
    out.write(up_to_nul(file->directory));
    out.write(">");
    // Code size is size minus comment bytes, and both ratios are printed as percentages.
    out.printf(" (%lu, %.2f %%, %lu, %.2f %%)", file->size - file->comment_bytes,
               100.0 * code_fraction(*file), static_cast<unsigned long>(file->loc),
               100.0 * loc_fraction(*file));

    size += file->size;
    scanned_size += file->size_with_includes;
    lines += file->lines;
    scanned_lines += file->lines_with_includes;
    loc += file->loc;
    comment += file->comment_bytes;
    units += file->unit_count;
    redefinitions += file->redefinition_count;
    // files_with_units supplies the "in N of M files" part of the total line.
    if (file->unit_count != 0) ++files_with_units;
    // The LOC ratio is summed over all listed files, sources and includes alike, and is later
    // averaged over files.size().
    loc_fraction_sum += loc_fraction(*file);
    if (source) {
      ++sources;
      source_size += file->size;
      source_lines += file->lines;
      included_total += file->included_file_count;
      // Only sources with at least one included file take part in the minimum and maximum. The
      // first such file seeds the minimum, so its starting 0 never shows.
      if (file->included_file_count > 0) {
        included_min = any_includes ? std::min(included_min, file->included_file_count)
                                    : file->included_file_count;
        included_max = std::max(included_max, file->included_file_count);
        any_includes = true;
      }
      // Code fraction statistics cover sources only, and the first source seeds both bounds.
      // Example: 0.75 and 1.0 give an average of 0.875 and a range of [0.750 ... 1.000].
      double f = code_fraction(*file);
      fraction_sum += f;
      fraction_min = any_fraction ? std::min(fraction_min, f) : f;
      fraction_max = any_fraction ? std::max(fraction_max, f) : f;
      any_fraction = true;
    } else {
      ++includes;
      include_size += file->size;
      include_lines += file->lines;
    }
  }

  out.printf("\n\n%-*.*s:%8lu/%8lu bytes,%7lu/%7lu lines,%4u", width, width, "TOTAL", size,
             scanned_size, lines, scanned_lines, units);
  if (redefinitions != 0) out.printf(" (+%u)", redefinitions);
  out.printf(" %s in %u of %u files\n\n", kFunctions, files_with_units,
             static_cast<unsigned>(files.size()));
  out.printf("source files:  %4u, %8lu bytes, %7lu lines\n", sources, source_size, source_lines);
  out.printf("include files: %4u, %8lu bytes, %7lu lines\n", includes, include_size, include_lines);

  // The definition total is units plus redefinitions, shown split as (units+redefinitions) when
  // there are any.
  out.printf("total number of %s defined: %u", kFunctions, units + redefinitions);
  if (redefinitions != 0) out.printf(" (%u+%u)", units, redefinitions);
  out.write("\n");
  if (redefinitions != 0) {
    // Example: 1 redefinition of 1 multiply defined function gives 2 (1+1) places.
    unsigned multiple = context.model.multiply_defined_count();
    out.printf("with %u multiple definitions of %u %s at %u (%u+%u) places\n", redefinitions,
               multiple, kFunctions, multiple + redefinitions, multiple, redefinitions);
  }
  // The average needs at least one include-only file and one source. It divides the summed
  // distinct counts by the number of sources, so sources without includes lower it: 1 / 2 = 0.50.
  if (includes > 0 && sources > 0) {
    out.printf("average number of included files for every source file: %.2f  [%u ... %u]\n",
               static_cast<double>(included_total) / sources, included_min, included_max);
  }
  // The total ratio weighs files by size, for example 1 - 270 / 1500 = 0.820, unlike the
  // per-source average printed below it.
  double total_size = size == 0 ? 1.0 : static_cast<double>(size);
  out.printf("program code: %lu bytes, program comment: %lu bytes\n", size - comment, comment);
  out.printf("total average program code/filesize ratio %5.3f\n",
             1.0 - static_cast<double>(comment) / total_size);
  if (sources > 0) {
    out.printf("average scanned program code/filesize ratio %5.3f  [%5.3f ... %5.3f]\n",
               fraction_sum / sources, fraction_min, fraction_max);
  }
  // The divisor is never zero here because files is not empty. Example: (0.6 + 1.0 + 0.8) / 3 =
  // 0.800.
  out.printf("total LOC: %lu, average LOC ratio: %5.3f\n", loc,
             loc_fraction_sum / static_cast<double>(files.size()));
  out.write("see exact file values above: ... (code bytes, code/filesize ratio)\n");
  out.write("\n");
}

}  // namespace trg::reports
