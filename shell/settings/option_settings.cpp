/*
 * Turns the option table into three parallel lists: entries_ (applicable entries), slot_of_entry_
 * (each entry's slot index) and slots_ (the handlers with their owning entries). Every per-entry
 * call maps the entry to its slot, and the bulk calls walk slots_ alone, so an entry that shares a
 * handler is never visited twice. Lookups compare addresses, so callers must pass the table's own
 * entry objects, not copies.
 */
#include "shell/settings/option_settings.h"

#include <cassert>

namespace trg::shell {

OptionSettings::OptionSettings(unsigned language_bit) {
  for (const OptionEntry& entry : option_table()) {
    if (!entry.applies_to(language_bit)) continue;
    entries_.push_back(&entry);
    if (entry.own_handler()) {
      slot_of_entry_.push_back(slots_.size());
      // The new handler is cleared at once, which is what puts every value at its default before
      // any read or edit.
      slots_.push_back(Slot{&entry, entry.handler.make()});
      slots_.back().handler->clear();
      continue;
    }
    // Served by an earlier entry's handler.
    std::size_t slot = slots_.size();
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].entry->option_text == entry.handler.served_by) slot = i;
    }
    assert(slot < slots_.size() && "an entry is served by an earlier entry of the program");
    slot_of_entry_.push_back(slot);
  }
}

const OptionEntry* OptionSettings::find(std::string_view option_text) const {
  for (const OptionEntry* entry : entries_) {
    if (entry->option_text == option_text) return entry;
  }
  return nullptr;
}

std::size_t OptionSettings::slot_of(const OptionEntry& entry) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    // Matches by address, not by option text.
    if (entries_[i] == &entry) return slot_of_entry_[i];
  }
  assert(false && "the entry applies to the program");
  return 0;
}

OptionHandler& OptionSettings::handler(const OptionEntry& entry) {
  return *slots_[slot_of(entry)].handler;
}

const OptionHandler& OptionSettings::handler(const OptionEntry& entry) const {
  return *slots_[slot_of(entry)].handler;
}

const OptionEntry& OptionSettings::owner(const OptionEntry& entry) const {
  return *slots_[slot_of(entry)].entry;
}

void OptionSettings::clear() {
  for (Slot& slot : slots_) slot.handler->clear();
}

bool OptionSettings::edit(const OptionEntry& entry, OptionEditors& editors) {
  Slot& slot = slots_[slot_of(entry)];
  // The owner entry is passed, not `entry`, so editing "-HTMLPREx" opens the form of "-HTML[x]".
  return slot.handler->edit(*slot.entry, editors);
}

void OptionSettings::read(SettingsReader& in) {
  for (Slot& slot : slots_) slot.handler->read(in);
}

void OptionSettings::write(Profile& profile) const {
  // Deleting the whole section first means keys that the handlers no longer write do not survive
  // from an earlier save.
  profile.delete_section(kOptionsSection);
  SettingsWriter out(profile);
  for (const Slot& slot : slots_) slot.handler->write(out);
}

void OptionSettings::append(std::vector<std::string>& arguments) const {
  for (const Slot& slot : slots_) slot.handler->append(arguments);
}

std::vector<std::string> OptionSettings::arguments_of(const OptionEntry& entry) const {
  std::vector<std::string> arguments;
  // Entries sharing a handler get the same result, which is that handler's full output.
  handler(entry).append(arguments);
  return arguments;
}

}  // namespace trg::shell
