// Typed access to the settings file for the option entries and the main
// window: switch flags, texts, numbers and list sections. Reading never fails: a
// missing key gives the default, and a value that cannot be used (not a number,
// out of range, too long) is reported on the message sink, naming the file,
// section and key, and gives the default too. The other keys are unaffected.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/run/screen.h"
#include "shell/settings/profile.h"

namespace trg::shell {

// The section of the option keys.
inline constexpr std::string_view kOptionsSection = "OPTIONS";

class SettingsReader {
 public:
  // `profile` and `messages` must outlive the reader; `file_name` is what the
  // messages call the file.
  SettingsReader(const Profile& profile, std::string file_name, ScreenSink& messages)
      : profile_(profile), file_name_(std::move(file_name)), messages_(messages) {}

  // The keys below are those of section OPTIONS.
  // A switch flag: "1" is on, "0" off.
  bool flag(std::string_view key, bool default_value = false);
  // A text of at most `max_length` characters; missing: empty.
  std::string text(std::string_view key, std::size_t max_length = kProfileValueLimit);
  // A decimal number in [minimum, maximum].
  int number(std::string_view key, int default_value, int minimum, int maximum);
  // A number in [minimum, maximum], or `unset` when the key is missing.
  int optional_number(std::string_view key, int unset, int minimum, int maximum);

  // The list of section `section`: the values of the keys "1", "2", ... up to the
  // first key that is missing or empty. A value too long is reported and
  // skipped; a value met again is taken once.
  std::vector<std::string> list(std::string_view section);

  // Reports a problem of the file itself (a line that cannot be read).
  void report_line(unsigned line, std::string_view text);

  const std::string& file_name() const { return file_name_; }

 private:
  void report(std::string_view section, std::string_view key, std::string_view problem,
              std::string_view consequence);
  void report_bad_value(std::string_view key, std::string_view problem);

  const Profile& profile_;
  std::string file_name_;
  ScreenSink& messages_;
};

class SettingsWriter {
 public:
  // `profile` must outlive the writer.
  explicit SettingsWriter(Profile& profile) : profile_(profile) {}

  // Keys of section OPTIONS. Flags are written as 1 or 0, numbers in decimal.
  void flag(std::string_view key, bool on);
  void text(std::string_view key, std::string_view value);
  void number(std::string_view key, int value);

  // Replaces section `section` with the non-empty items under the keys "1", "2",
  // ... (consecutive). An empty list leaves no section.
  void list(std::string_view section, const std::vector<std::string>& items);

 private:
  Profile& profile_;
};

// Adds to `list` each of `items` that it does not hold yet (exact comparison).
void add_missing(std::vector<std::string>& list, const std::vector<std::string>& items);

}  // namespace trg::shell
