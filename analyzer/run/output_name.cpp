/*
 * Decides whether an output name may be used. A missing path, or one whose file part equals the
 * default name ignoring case, is taken silently. An existing directory is refused, and any other
 * existing file is asked about on the screen and in a dialog.
 */
#include "analyzer/run/output_name.h"

#include "platform/file_system.h"
#include "platform/ignore_case.h"

namespace trg {

namespace {

std::string file_part(const std::string& path) {
  // Both slash kinds separate, so "out\TRG.LST" and "out/TRG.LST" both yield "TRG.LST".
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

OutputNameCheck accept_output_name(const std::string& name, const std::string& default_name,
                                   Messages& messages, platform::Dialogs& dialogs) {
  platform::FileStatus status = platform::file_status(name);
  if (!status.exists || equal_ignoring_case(file_part(name), default_name)) {
    return OutputNameCheck::accepted;
  }
  if (status.is_directory) {
    messages.screen("output file %s is a directory name, using default output file\n",
                    name.c_str());
    return OutputNameCheck::refused;
  }
  messages.screen("output file %s exists - overwrite? [Y/N] ", name.c_str());
  const platform::Answer answer = dialogs.ask_yes_no("Output file exists - overwrite?", "Warning");
  // No answer at all: the prompt only gets its line end, and neither Y nor N is echoed.
  if (answer == platform::Answer::none) {
    messages.screen("\n");
    return OutputNameCheck::unanswered;
  }
  const bool yes = answer == platform::Answer::yes;
  messages.screen("%c", yes ? 'Y' : 'N');
  if (!yes) messages.screen("\nusing default output file %s", default_name.c_str());
  messages.screen("\n\n");
  return yes ? OutputNameCheck::accepted : OutputNameCheck::refused;
}

}  // namespace trg
