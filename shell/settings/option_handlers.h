// The handlers of the option entries. A handler owns an entry's current values
// (a switch, a text, a number, a list of texts) and serves the five operations
// of the handler protocol: clear to the defaults, edit through the entry's
// editor, read from and write to the settings file, and append the entry's
// arguments to the analyzer's argument vector. One class per kind of entry; the
// table (option_table.cpp) gives each its option letters, keys and texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings/option_editors.h"
#include "shell/settings/option_table.h"
#include "shell/settings/settings_io.h"

namespace trg::shell {

// The handler protocol: clear, edit, read, write, append.
class OptionHandler {
 public:
  virtual ~OptionHandler() = default;
  // Clear: every value back to its default.
  virtual void clear() = 0;
  // Edit: shows the editor of `entry` (the entry that owns the handler). The
  // values change only when the user confirms; returns true then.
  virtual bool edit(const OptionEntry& entry, OptionEditors& editors) = 0;
  // Read: every value from the settings file; missing or bad keys give defaults.
  virtual void read(SettingsReader& in) = 0;
  // Write: every value to the settings file.
  virtual void write(SettingsWriter& out) const = 0;
  // Append: the entry's arguments, when it is set.
  virtual void append(std::vector<std::string>& arguments) const = 0;
};

// The title of an entry's editor: its help text with the first letter in upper
// case, or `fallback` for entries without help text.
std::string editor_title(const OptionEntry& entry, std::string_view fallback = {});

// A switch: appends the option text when on ("-CALL").
class SwitchHandler final : public OptionHandler {
 public:
  SwitchHandler(std::string_view option, std::string_view key) : option_(option), key_(key) {}
  void clear() override { on_ = false; }
  bool edit(const OptionEntry& entry, OptionEditors& editors) override;
  void read(SettingsReader& in) override { on_ = in.flag(key_); }
  void write(SettingsWriter& out) const override { out.flag(key_, on_); }
  void append(std::vector<std::string>& arguments) const override;

  bool on() const { return on_; }

 private:
  std::string_view option_;
  std::string_view key_;
  bool on_ = false;
};

// A switch with letters after it, each a switch of its own: -C[s], -L[L][+].
// Appends, when on, the option letters followed by the letters that are on.
class SuffixSwitchHandler final : public OptionHandler {
 public:
  struct Suffix {
    std::string_view letters;  // "s"
    std::string_view key;      // "option_C_s"
    std::string_view label;    // the editor's text for it
  };
  SuffixSwitchHandler(std::string_view letters, std::string_view key, std::vector<Suffix> suffixes)
      : letters_(letters),
        key_(key),
        suffixes_(std::move(suffixes)),
        suffix_on_(suffixes_.size()) {}
  void clear() override;
  bool edit(const OptionEntry& entry, OptionEditors& editors) override;
  void read(SettingsReader& in) override;
  void write(SettingsWriter& out) const override;
  void append(std::vector<std::string>& arguments) const override;

 private:
  std::string_view letters_;
  std::string_view key_;
  std::vector<Suffix> suffixes_;
  bool on_ = false;
  std::vector<char> suffix_on_;  // parallel to suffixes_
};

// A switch with a text value: -DOT[x], -G[name], -m[name], -e[char]. Appends,
// when on, the option letters followed by the value (which may be empty).
class ValueSwitchHandler final : public OptionHandler {
 public:
  // `value` describes the value's field; its name is the value's key.
  ValueSwitchHandler(std::string_view letters, std::string_view key, FormField value)
      : letters_(letters), key_(key), value_field_(std::move(value)) {}
  void clear() override;
  bool edit(const OptionEntry& entry, OptionEditors& editors) override;
  void read(SettingsReader& in) override;
  void write(SettingsWriter& out) const override;
  void append(std::vector<std::string>& arguments) const override;

 private:
  std::string_view letters_;
  std::string_view key_;
  FormField value_field_;
  bool on_ = false;
  std::string value_;
};

// A text without a switch: a file name (-CSSLST=x, -ofile, -font@file), a
// directory (-vpath) or a text (-Jcharset). Appends, when the value is not
// empty, the option letters followed by the value ("-CSSLST=" and the file).
class TextHandler final : public OptionHandler {
 public:
  TextHandler(std::string_view letters, FormField value)
      : letters_(letters), value_field_(std::move(value)) {}
  void clear() override { value_.clear(); }
  bool edit(const OptionEntry& entry, OptionEditors& editors) override;
  void read(SettingsReader& in) override;
  void write(SettingsWriter& out) const override;
  void append(std::vector<std::string>& arguments) const override;

  const std::string& value() const { return value_; }

 private:
  std::string_view letters_;
  FormField value_field_;
  std::string value_;
};

// A number, with or without a switch of its own: -Tn, -Wlevel, -qn, and -dn
// (switch option__d). Appends the option letters followed by the number in
// decimal ("-T4"); nothing while the switch is off, nor for a number equal to
// its default when the entry omits the default (-Tn at 8).
class NumberHandler final : public OptionHandler {
 public:
  struct Range {
    int default_value = 0;
    int minimum = 0;
    int maximum = 0;
  };
  // `switch_key` empty: the entry has no switch.
  NumberHandler(std::string_view letters, std::string_view switch_key, std::string_view key,
                Range range, bool omit_default, std::string_view label)
      : letters_(letters),
        switch_key_(switch_key),
        key_(key),
        range_(range),
        omit_default_(omit_default),
        label_(label),
        number_(range.default_value) {}
  void clear() override;
  bool edit(const OptionEntry& entry, OptionEditors& editors) override;
  void read(SettingsReader& in) override;
  void write(SettingsWriter& out) const override;
  void append(std::vector<std::string>& arguments) const override;

 private:
  std::string_view letters_;
  std::string_view switch_key_;
  std::string_view key_;
  Range range_;
  bool omit_default_;
  std::string_view label_;
  bool on_ = false;
  int number_;
};

// A list of texts in a section of its own: -D[..], -LIB[..], the manual input.
// Appends one argument per entry, the option letters followed by the entry
// (manual input: letters empty); a list that is not an analyzer option (the
// help files) appends nothing.
class ListHandler final : public OptionHandler {
 public:
  ListHandler(std::string_view letters, std::string_view section, bool appended,
              std::string_view title = {})
      : letters_(letters), section_(section), appended_(appended), title_(title) {}
  void clear() override { items_.clear(); }
  bool edit(const OptionEntry& entry, OptionEditors& editors) override;
  void read(SettingsReader& in) override { items_ = in.list(section_); }
  void write(SettingsWriter& out) const override { out.list(section_, items_); }
  void append(std::vector<std::string>& arguments) const override;

  const std::vector<std::string>& items() const { return items_; }

 private:
  std::string_view letters_;
  std::string_view section_;
  bool appended_;
  std::string_view title_;
  std::vector<std::string> items_;
};

// -I[path]: a switch for -I alone (the paths of the INCLUDE variable) and a list
// of directories. Appends "-I" when the switch is on, then "-I" followed by each
// directory.
class IncludeHandler final : public OptionHandler {
 public:
  void clear() override;
  bool edit(const OptionEntry& entry, OptionEditors& editors) override;
  void read(SettingsReader& in) override;
  void write(SettingsWriter& out) const override;
  void append(std::vector<std::string>& arguments) const override;

 private:
  bool on_ = false;
  std::vector<std::string> directories_;
};

// -HTML[x] with -HTMLPREx: a switch, an output path and a file name prefix.
// Appends, when on, "-HTML" followed by the path, then, when the prefix is set,
// "-HTMLPRE" followed by it.
class HtmlHandler final : public OptionHandler {
 public:
  void clear() override;
  bool edit(const OptionEntry& entry, OptionEditors& editors) override;
  void read(SettingsReader& in) override;
  void write(SettingsWriter& out) const override;
  void append(std::vector<std::string>& arguments) const override;

 private:
  bool on_ = false;
  std::string path_;
  std::string prefix_;
};

// The seven metrics limits on one page. Appends, for each limit that has a
// value, its option letters followed by the value ("-lbpfile20000"). A limit
// without a value writes no key.
class LimitsHandler final : public OptionHandler {
 public:
  static constexpr int kUnset = -1;
  static constexpr std::size_t kCount = 7;

  LimitsHandler() { clear(); }
  void clear() override;
  bool edit(const OptionEntry& entry, OptionEditors& editors) override;
  void read(SettingsReader& in) override;
  void write(SettingsWriter& out) const override;
  void append(std::vector<std::string>& arguments) const override;

 private:
  int limits_[kCount];
};

// The source view settings: the built-in view's colours and font, or an
// external viewer started by a command. They are no analyzer option and append
// nothing.
class SourceViewHandler final : public OptionHandler {
 public:
  struct Values {
    bool external = false;          // hand sources to the external viewer
    bool colour = false;            // colour the built-in view
    bool courier_font = false;      // a fixed-pitch font in the built-in view
    bool external_at_line = false;  // the external viewer is an editor told the line
    std::string command;            // the external viewer's command ("code -g %s:%d")
  };

  void clear() override { values_ = Values(); }
  bool edit(const OptionEntry& entry, OptionEditors& editors) override;
  void read(SettingsReader& in) override;
  void write(SettingsWriter& out) const override;
  void append(std::vector<std::string>&) const override {}

  const Values& values() const { return values_; }

 private:
  Values values_;
};

}  // namespace trg::shell
