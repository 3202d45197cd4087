// The option settings of the GUI: one handler per entry of the option table that
// applies to the program, holding the entry's values. Reading, writing, clearing
// and appending go through every applicable entry with a handler of its own, in
// table order; editing goes to one entry's handler (an entry without a handler
// of its own reaches the handler of the entry that serves it).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings/option_editors.h"
#include "shell/settings/option_handlers.h"
#include "shell/settings/option_table.h"
#include "shell/settings/settings_io.h"

namespace trg::shell {

class OptionSettings {
 public:
  // Every value at its default.
  explicit OptionSettings(unsigned language_bit = kLanguageFortran);
  OptionSettings(OptionSettings&&) noexcept = default;
  OptionSettings& operator=(OptionSettings&&) noexcept = default;

  // The entries that apply to the program, in table order.
  const std::vector<const OptionEntry*>& entries() const { return entries_; }
  // The applicable entry with this option text, or null.
  const OptionEntry* find(std::string_view option_text) const;

  // The handler that serves `entry` (an applicable entry), and the entry that owns it.
  OptionHandler& handler(const OptionEntry& entry);
  const OptionHandler& handler(const OptionEntry& entry) const;
  const OptionEntry& owner(const OptionEntry& entry) const;

  // Clears every handler: every value back to its default.
  void clear();
  // Edits through `entry`'s handler. True when the user confirmed (the values may
  // have changed); Cancel keeps them.
  bool edit(const OptionEntry& entry, OptionEditors& editors);
  // Every handler reads, in table order.
  void read(SettingsReader& in);
  // Deletes section OPTIONS, then every handler writes, in table order.
  void write(Profile& profile) const;
  // Every handler appends, in table order.
  void append(std::vector<std::string>& arguments) const;
  // What `entry`'s handler appends (for a dialog that shows the settings).
  std::vector<std::string> arguments_of(const OptionEntry& entry) const;

 private:
  struct Slot {
    const OptionEntry* entry;  // the entry that owns the handler
    std::unique_ptr<OptionHandler> handler;
  };
  std::size_t slot_of(const OptionEntry& entry) const;

  std::vector<const OptionEntry*> entries_;
  std::vector<std::size_t> slot_of_entry_;  // parallel to entries_
  std::vector<Slot> slots_;                 // the handlers, in table order
};

}  // namespace trg::shell
