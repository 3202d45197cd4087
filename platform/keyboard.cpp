/*
 * Reads one key: a terminal is put into non-canonical, no-echo mode for just one read and then
 * restored, and any other input goes through getchar.
 */
#include "platform/keyboard.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>

namespace trg::platform {

int read_key_no_echo() {
  std::fflush(stdout);
  if (::isatty(STDIN_FILENO) != 1) {
    int c = std::getchar();
    return c == EOF ? -1 : c;
  }
  termios saved{};
  if (::tcgetattr(STDIN_FILENO, &saved) != 0) {
    int c = std::getchar();
    return c == EOF ? -1 : c;
  }
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  // VMIN 1 with VTIME 0 makes read wait until exactly one byte has arrived.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  unsigned char c = 0;
  ssize_t got = ::read(STDIN_FILENO, &c, 1);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return got == 1 ? c : -1;
}

}  // namespace trg::platform
