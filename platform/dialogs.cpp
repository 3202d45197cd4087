/*
 * Console answers to Yes/No questions and console error reports. ask_yes_no ignores its text and
 * title, flushes pending output, reads one line with read_answer_character and maps it to yes, no
 * or none. Errors are printed to standard error after standard output is flushed, so the two
 * appear in order.
 */
#include "platform/dialogs.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace trg::platform {

bool stdin_is_terminal() { return ::isatty(STDIN_FILENO) == 1; }

int read_answer_character() {
  std::string line;
  int c;
  while ((c = std::getchar()) != EOF && c != '\n') line += static_cast<char>(c);
  // On a read error the stream's error flag is cleared, so later prompts can read again.
  if (c == EOF && std::ferror(stdin)) {
    // An interrupted read: what was typed so far is no answer.
    std::clearerr(stdin);
    return 0;
  }
  // End of input with nothing typed gives 0; a final line without a newline is still used.
  if (c == EOF && line.empty()) return 0;
  for (char ch : line) {
    if (ch != ' ' && ch != '\t' && ch != '\r') return static_cast<unsigned char>(ch);
  }
  // A blank line gives ' ', which ask_yes_no counts as No.
  return ' ';
}

Answer ConsoleDialogs::ask_yes_no(std::string_view, std::string_view) {
  // Without a terminal there is no prompt to answer, so standard input is not read.
  if (!stdin_is_terminal()) return Answer::none;
  std::fflush(stdout);
  const int answer = read_answer_character();
  if (answer == 0) return Answer::none;
  return answer == 'Y' || answer == 'y' ? Answer::yes : Answer::no;
}

void ConsoleDialogs::show_error(std::string_view text, std::string_view title) {
  std::fflush(stdout);
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(title.size()), title.data(),
               static_cast<int>(text.size()), text.data());
}

}  // namespace trg::platform
