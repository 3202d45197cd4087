/*
 * Writes the head of the main output file, with every box drawn in the run's frame characters. The
 * banner box comes first, then the notice box with the output name and creation time, then the
 * legend. Under -cmdline, a boxed record of the options and file arguments follows.
 */
#include "analyzer/driver/output_head.h"

#include "analyzer/reports/legend.h"
#include "analyzer/run/box.h"
#include "analyzer/run/messages.h"
#include "analyzer/run/version.h"
#include "platform/environment.h"

namespace trg {

std::string creation_time_text() {
  std::int64_t now = platform::reproducible_now();
  platform::BrokenDownTime t =
      platform::reproducible_time_fixed() ? platform::utc_time(now) : platform::local_time(now);
  return format_text("%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute,
                     t.second);
}

namespace {

void write_cmdline_record(Run& run) {
  OutputFile& out = run.output;
  draw_box_heading(out, run.options.frame_chars, "COMMAND LINE (option -cmdline)", 1, 2);
  // Each recorded option gets its '-' back. The file arguments follow as recorded, one per line.
  for (const std::string& option : run.options.option_record) out.printf("-%s\n", option.c_str());
  for (const std::string& argument : run.options.argument_record) {
    out.printf("%s\n", argument.c_str());
  }
  out.write("\n");
}

}  // namespace

void write_output_head(Run& run) {
  OutputFile& out = run.output;
  const FrameChars& frame = run.options.frame_chars;
  draw_box_line(out, frame, true, 0, 1);
  draw_box_text(out, frame, kBanner, kBoxCentred, true);
  draw_box_line(out, frame, false, 0, 2);

  // Both labels have the same width, which keeps the two values aligned.
  std::string notices = "output file : " + run.options.output_name +
                        "\ncreated     : " + creation_time_text();
  draw_box_line(out, frame, true, 0, 1);
  draw_box_text(out, frame, notices, 8, true);
  draw_box_line(out, frame, false, 0, 2);

  reports::print_legend(out, frame);
  if (run.options.cmdline) write_cmdline_record(run);
}

}  // namespace trg
