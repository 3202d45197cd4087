// Questions and fatal-error boxes. The engine prints a question's prompt itself
// and then asks here; a console answers from standard input, a GUI shows a box.
#pragma once

#include <string_view>

namespace trg::platform {

// The answer to a Yes/No question; `none` when nobody could answer (no terminal,
// the end of input, an interrupt while waiting).
enum class Answer { yes, no, none };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A Yes/No question. `text` and `title` are what a message box shows.
  virtual Answer ask_yes_no(std::string_view text, std::string_view title) = 0;
  // A modal error box (stop icon) that must be acknowledged.
  virtual void show_error(std::string_view text, std::string_view title) = 0;
};

// Console behaviour: the answer is one line from standard input whose first
// non-blank character decides (Y or y is Yes, anything else No). When standard
// input is not a terminal, is at its end or the wait is interrupted, there is no
// answer. Errors go to standard error.
class ConsoleDialogs final : public Dialogs {
 public:
  Answer ask_yes_no(std::string_view text, std::string_view title) override;
  void show_error(std::string_view text, std::string_view title) override;
};

// Reads one answer line from standard input and returns its first non-blank
// character, or 0 at end of input or when a signal interrupts the wait. Used by
// the console programs' prompts.
int read_answer_character();

// True when standard input is a terminal.
bool stdin_is_terminal();

}  // namespace trg::platform
