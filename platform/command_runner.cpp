// Splitting, filling and starting a command without a shell. The child reports
// a failing execvp through a close-on-exec pipe, so that "could not be started"
// is told apart from a program that ran and failed.
#include "platform/command_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace trg::platform {

namespace {

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Fills one word; sets *placed when it held "%s" or "%d".
std::string fill_word(std::string_view word, std::string_view path, std::uint32_t line,
                      bool* placed) {
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    // A '%' at the end of the word sees '\0' here and is kept as written.
    const char next = i + 1 < word.size() ? word[i + 1] : '\0';
    // Only "%s", "%d" and "%%" are placeholders: "%x" stays "%x".
    if (word[i] != '%' || (next != 's' && next != 'd' && next != '%')) {
      out += word[i];
      continue;
    }
    // The path is appended as it is and never scanned again, so a path holding "%d" stays literal.
    if (next == 's') {
      out += path;
      *placed = true;
    } else if (next == 'd') {
      out += std::to_string(line);
      *placed = true;
    } else {
      // "%%s" gives "%s": the pair becomes '%' and the 's' is then copied as plain text, so placed
      // is not set.
      out += '%';
    }
    // Skips the character after '%' that was just consumed.
    ++i;
  }
  return out;
}

}  // namespace

std::vector<std::string> split_command_words(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  // For example, "" or '' sets in_word without adding a character, so an empty word is still
  // emitted.
  bool in_word = false;  // also for a word made only of quotes
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (is_separator(c)) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    if (c == '\'') {
      const std::size_t end = command.find('\'', i + 1);
      const std::size_t stop = end == std::string_view::npos ? command.size() : end;
      word.append(command.substr(i + 1, stop - i - 1));
      // The loop's ++i then steps past the closing quote; if the quote is left open, stop is the
      // end and the loop ends.
      i = stop;
    } else if (c == '"') {
      for (++i; i < command.size() && command[i] != '"'; ++i) {
        const char next = i + 1 < command.size() ? command[i + 1] : '\0';
        // Any other backslash inside double quotes is kept: "\e" stays two characters.
        if (command[i] == '\\' && (next == '"' || next == '\\' || next == '$' || next == '`')) {
          ++i;
        }
        word += command[i];
      }
    } else if (c == '\\' && i + 1 < command.size()) {
      word += command[++i];
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

std::vector<std::string> fill_command_template(std::string_view form, std::string_view path,
                                               std::uint32_t line) {
  std::vector<std::string> words = split_command_words(form);
  if (words.empty()) return words;
  bool placed = false;
  for (std::string& word : words) word = fill_word(word, path, line, &placed);
  // With no placeholder anywhere, the path becomes a separate last word.
  if (!placed) words.emplace_back(path);
  return words;
}

int run_command(const std::vector<std::string>& words, int* error_number) {
  auto fail = [error_number](int error) {
    if (error_number != nullptr) *error_number = error;
    return -1;
  };
  if (words.empty()) return fail(ENOENT);
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // execvp takes non-const pointers; the strings in words outlive the call and are not changed
  // through them.
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  // What this program printed comes before what the command prints.
  std::fflush(stdout);
  int report[2];
  // With O_CLOEXEC, a successful exec closes the child's write end, so the parent's read sees end
  // of file; only a failed exec sends errno.
  if (::pipe2(report, O_CLOEXEC) != 0) return fail(errno);
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return fail(error);
  }
  if (pid == 0) {
    ::close(report[0]);
    ::execvp(argv[0], argv.data());
    const int error = errno;
    // The exec failed, so errno goes to the parent and the child leaves with _exit(127) without
    // running this process's atexit handlers.
    ssize_t ignored = ::write(report[1], &error, sizeof error);
    (void)ignored;
    ::_exit(127);
  }
  ::close(report[1]);
  // The parent's own write end was closed just before, otherwise the read would never see end of
  // file.
  int exec_error = 0;
  ssize_t got = 0;
  do {
    got = ::read(report[0], &exec_error, sizeof exec_error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return fail(errno);
  }
  // Checked only after waitpid, so the child is reaped in this case too; a full errno means it
  // never started.
  if (got == static_cast<ssize_t>(sizeof exec_error)) return fail(exec_error);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  // Any other wait status is reported as ECHILD.
  return fail(ECHILD);
}

}  // namespace trg::platform
