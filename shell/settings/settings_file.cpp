/*
 * Loads and saves the shell settings through a Profile: first the lists, then the options, then
 * three main-window keys of section OPTIONS. Both directions load the file first. Load errors
 * become messages on the ScreenSink, and reading goes on with defaults.
 */
#include "shell/settings/settings_file.h"

#include <cerrno>
#include <vector>

#include "platform/file_system.h"

namespace trg::shell {
namespace {

constexpr std::string_view kProgressKey = "outputflag";
constexpr std::string_view kMessageKey = "messageflag";
constexpr std::string_view kWorkingDirectoryKey = "working_directory";

}  // namespace

bool read_settings_file(const std::string& path, ShellSettings& settings, ScreenSink& messages,
                        MissingFile missing) {
  Profile profile;
  std::vector<ProfileLineProblem> problems;
  int error = 0;
  // A failed load leaves `profile` empty, so every read below yields its default. ENOENT is kept
  // quiet only with MissingFile::silent.
  bool loaded = profile.load(path, &error, &problems);
  if (!loaded && (error != ENOENT || missing == MissingFile::report)) {
    messages.show("settings file '" + path + "' cannot be read: " + platform::error_text(error) +
                  " - the defaults are used\n");
  }
  SettingsReader in(profile, path, messages);
  // Line problems are reported before any key problem, so they come first in the messages.
  for (const ProfileLineProblem& problem : problems) in.report_line(problem.line, problem.text);
  settings.lists.read(in);
  settings.options.read(in);
  settings.progress_display = in.flag(kProgressKey, true);
  settings.message_display = in.flag(kMessageKey, true);
  settings.working_directory = in.text(kWorkingDirectoryKey);
  return loaded;
}

bool write_settings_file(const std::string& path, const ShellSettings& settings,
                         ScreenSink& messages) {
  Profile profile;
  int error = 0;
  // Loading first keeps the sections the program does not write. Any load error other than a
  // missing file stops here, so a file that cannot be read is not replaced.
  if (!profile.load(path, &error, nullptr) && error != ENOENT) {
    messages.show("settings file '" + path + "' cannot be read: " + platform::error_text(error) +
                  " - it is not written, to keep what it holds\n");
    return false;
  }
  SettingsWriter out(profile);
  settings.lists.write(out);
  // The options are written straight to the profile, not through `out`.
  settings.options.write(profile);
  out.flag(kProgressKey, settings.progress_display);
  out.flag(kMessageKey, settings.message_display);
  out.text(kWorkingDirectoryKey, settings.working_directory);
  if (!profile.save(path, &error)) {
    messages.show("settings file '" + path + "' cannot be written: " + platform::error_text(error) +
                  " - the previous file is kept\n");
    return false;
  }
  return true;
}

}  // namespace trg::shell
