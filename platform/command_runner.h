// Commands built from a user's template with "%s" (a path) and "%d" (a line): the
// editor of trgn -e and the GUI's external source viewer. The template is split
// into words once, honouring its own quotes; the placeholders are filled inside
// the words; the program is started with execvp. No shell ever sees the command,
// so a file name cannot run anything, whatever it or the template holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace trg::platform {

// Splits `command` into words as a POSIX shell splits literal text, and does
// nothing else a shell does (no expansion, no redirection, no ';'): blanks, tabs
// and line ends separate words; '...' keeps everything as written; "..." keeps
// everything but a backslash before '"', '\', '$' or '`', which stands for that
// character; outside quotes a backslash stands for the character after it.
// Quotes may make an empty word (""). A quote left open runs to the end.
std::vector<std::string> split_command_words(std::string_view command);

// The words of `form` with "%s" replaced by `path`, "%d" by `line` and "%%" by
// '%' inside each word (other '%' sequences stay as written). When the form holds
// neither "%s" nor "%d", `path` follows as a word of its own. A form without
// words gives none.
std::vector<std::string> fill_command_template(std::string_view form, std::string_view path,
                                               std::uint32_t line);

// Starts `words[0]` (looked up on PATH when it holds no '/') with `words` as its
// arguments, through execvp, and waits for it. Returns its exit status, or 128 +
// the signal number when it was killed. Returns -1 and sets *error_number when it
// could not be started (also for no words at all: ENOENT).
int run_command(const std::vector<std::string>& words, int* error_number = nullptr);

}  // namespace trg::platform
