/*
 * Turns Profile lookups into typed values. Each reader method accepts a value only when it is
 * found and in range. Otherwise it reads the raw string again, names it in a message built by
 * report, and returns the default. The writer puts flags and numbers as integers and lists as keys
 * "1", "2", ... in their own section. add_missing keeps entries unique.
 */
#include "shell/settings/settings_io.h"

#include <algorithm>
#include <string>

namespace trg::shell {
namespace {

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string too_long_problem() {
  return "the value is longer than " + std::to_string(kProfileValueLimit) + " characters";
}

}  // namespace

// Every per-key message has the form "settings file 'F', section [S], key K: problem -
// consequence", ended by a line feed.
void SettingsReader::report(std::string_view section, std::string_view key,
                            std::string_view problem, std::string_view consequence) {
  std::string text = "settings file '" + file_name_ + "', section [" + std::string(section) +
                     "], key " + std::string(key) + ": " + std::string(problem) + " - " +
                     std::string(consequence) + "\n";
  messages_.show(text);
}

void SettingsReader::report_bad_value(std::string_view key, std::string_view problem) {
  report(kOptionsSection, key, problem, "the default is used");
}

void SettingsReader::report_line(unsigned line, std::string_view text) {
  messages_.show("settings file '" + file_name_ + "', line " + std::to_string(line) + ": " +
                 quoted(text) + " is neither a section, a key nor a comment - ignored\n");
}

// A value found but not 0 or 1, such as 2, falls through to the malformed case, so both give the
// same message and the default.
bool SettingsReader::flag(std::string_view key, bool default_value) {
  int value = 0;
  switch (profile_.get_int(kOptionsSection, key, &value)) {
    case Profile::Number::missing:
      return default_value;
    case Profile::Number::found:
      if (value == 0 || value == 1) return value == 1;
      [[fallthrough]];
    case Profile::Number::malformed: {
      std::string raw;
      profile_.get_string(kOptionsSection, key, &raw);
      report_bad_value(key, quoted(raw) + " is neither 0 nor 1");
      return default_value;
    }
  }
  // Reached only if get_int returns none of the three results handled above.
  return default_value;
}

std::string SettingsReader::text(std::string_view key, std::size_t max_length) {
  std::string value;
  Profile::Lookup lookup = profile_.get_string(kOptionsSection, key, &value);
  // A value the profile already flagged as too long is rejected as well. With max_length 1 and
  // value ";;", the message reads "longer than 1 character" and the result is empty.
  if (lookup == Profile::Lookup::too_long || character_count(value) > max_length) {
    report_bad_value(key, max_length == kProfileValueLimit
                              ? too_long_problem()
                              : "the value is longer than " + std::to_string(max_length) +
                                    (max_length == 1 ? " character" : " characters"));
    return {};
  }
  return value;
}

int SettingsReader::number(std::string_view key, int default_value, int minimum, int maximum) {
  return optional_number(key, default_value, minimum, maximum);
}

// A missing key gives `unset` with no message. A malformed value, or one out of range such as -5
// for 0 to 999999999, is reported with its raw text and also gives `unset`.
int SettingsReader::optional_number(std::string_view key, int unset, int minimum, int maximum) {
  int value = 0;
  Profile::Number number = profile_.get_int(kOptionsSection, key, &value);
  if (number == Profile::Number::missing) return unset;
  if (number == Profile::Number::found && value >= minimum && value <= maximum) return value;
  std::string raw;
  profile_.get_string(kOptionsSection, key, &raw);
  report_bad_value(key, quoted(raw) + " is not a number from " + std::to_string(minimum) + " to " +
                            std::to_string(maximum));
  return unset;
}

std::vector<std::string> SettingsReader::list(std::string_view section) {
  std::vector<std::string> items;
  for (unsigned n = 1;; ++n) {
    std::string key = std::to_string(n);
    std::string value;
    Profile::Lookup lookup = profile_.get_string(section, key, &value);
    // An empty value ends the list just as a missing key does, so with keys 1, 2 and 4 only 1 and
    // 2 are read.
    if (lookup == Profile::Lookup::missing || value.empty()) break;
    if (lookup == Profile::Lookup::too_long) {
      report(section, key, too_long_problem(), "the entry is skipped");
      // Moves on to the next key, so one overlong entry does not cut off the rest of the list.
      continue;
    }
    add_missing(items, {value});
  }
  return items;
}

void SettingsWriter::flag(std::string_view key, bool on) {
  profile_.set_int(kOptionsSection, key, on ? 1 : 0);
}

void SettingsWriter::text(std::string_view key, std::string_view value) {
  profile_.set_string(kOptionsSection, key, value);
}

void SettingsWriter::number(std::string_view key, int value) {
  profile_.set_int(kOptionsSection, key, value);
}

void SettingsWriter::list(std::string_view section, const std::vector<std::string>& items) {
  // Deleting first drops old keys beyond the new count, such as an old key 5 when three items are
  // written.
  profile_.delete_section(section);
  unsigned n = 0;
  for (const std::string& item : items) {
    // A blank value would read as the end of the list.
    if (!trim_blanks(item).empty()) profile_.set_string(section, std::to_string(++n), item);
  }
}

void add_missing(std::vector<std::string>& list, const std::vector<std::string>& items) {
  for (const std::string& item : items) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
}

}  // namespace trg::shell
