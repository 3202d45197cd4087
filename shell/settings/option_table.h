// The option table of the GUI: one entry per analyzer option that the program
// keeps a setting for, in the fixed order in which the settings are read,
// written and turned into arguments. Each entry is served by a handler that owns
// its values (option_handlers.h); an entry without a handler of its own is
// served by the handler of an earlier entry (the HTML prefix by -HTML[x], six of
// the seven limits by the first). The table is constant data; the values live in
// an OptionSettings.
#pragma once

#include <memory>
#include <span>
#include <string_view>

namespace trg::shell {

class OptionHandler;

// The programs' bits in the entries' language masks. This system has one
// program; the FORTRAN options are its bit.
inline constexpr unsigned kLanguageFortran = 8;

// Where an entry's handler comes from: made for the entry itself, or the
// handler of the earlier entry with the option text `served_by`.
struct HandlerSource {
  using Maker = std::unique_ptr<OptionHandler> (*)();
  struct ServedBy {
    std::string_view option_text;
  };

  // From a function (or a lambda without captures) that makes the handler.
  template <typename F>
  constexpr HandlerSource(F maker) : make(static_cast<Maker>(maker)) {}
  constexpr HandlerSource(ServedBy earlier) : served_by(earlier.option_text) {}

  Maker make = nullptr;
  std::string_view served_by;
};

struct OptionEntry {
  std::string_view option_text;  // as the usage lists it: "-CALL", "-DOT[x]"
  std::string_view help_text;    // one line, also the question of a switch's box
  std::string_view help_topic;   // shown by the editor's Help button; may be empty
  unsigned language_mask = 0;    // the programs the entry applies to
  bool listed = false;           // shown in the options dialog
  HandlerSource handler;

  bool own_handler() const { return handler.make != nullptr; }
  bool applies_to(unsigned language_bit) const { return (language_mask & language_bit) != 0; }
};

// The whole table, in table order.
std::span<const OptionEntry> option_table();

}  // namespace trg::shell
