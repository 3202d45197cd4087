// The settings file as a whole: the ten selection lists, then section OPTIONS
// with every option's keys and the main window's own keys (the progress and
// message displays, the working directory). A file that is missing, unreadable
// or holds bad values never stops the program: what cannot be read takes its
// default, the message sink says what was wrong, and the other settings stand.
// Writing keeps the sections of the file that are not the program's, and
// replaces the file whole, so a failed write leaves the previous file.
#pragma once

#include <string>

#include "analyzer/run/screen.h"
#include "shell/settings/option_settings.h"
#include "shell/settings/selection_lists.h"

namespace trg::shell {

struct ShellSettings {
  SelectionLists lists;
  OptionSettings options;
  bool progress_display = true;   // key "outputflag"
  bool message_display = true;    // key "messageflag"
  std::string working_directory;  // key "working_directory"; empty: none
};

enum class MissingFile { silent, report };

// Adds the entries of the ten list sections to the lists, then reads every
// option and the main window's keys (missing keys give defaults). A file that
// cannot be read is reported (a missing one only with MissingFile::report) and
// read as an empty file; returns false then.
bool read_settings_file(const std::string& path, ShellSettings& settings, ScreenSink& messages,
                        MissingFile missing = MissingFile::report);

// Writes the ten list sections, then section OPTIONS. Returns false, after
// reporting why, when the file could not be written (the previous file then
// stands) or when an existing file could not be read (it is left alone rather
// than lose what it holds).
bool write_settings_file(const std::string& path, const ShellSettings& settings,
                         ScreenSink& messages);

}  // namespace trg::shell
