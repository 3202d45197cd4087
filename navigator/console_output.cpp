// Checked writes to standard output or the -o file.
#include "navigator/console_output.h"

#include <cstdio>

namespace trg::nav {

namespace {

// Text for the -o file is gathered and written once 64 KiB are pending.
constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

ConsoleOutput::~ConsoleOutput() = default;

bool ConsoleOutput::redirect(const std::string& name) {
  platform::FileWriter file;
  if (!file.open(name, platform::FileWriter::Mode::replace, nullptr)) return false;
  // The new file is opened first, so a failure keeps the current output; then whatever is buffered
  // goes to the old destination before the switch.
  flush();
  file_ = std::move(file);
  return true;
}

void ConsoleOutput::write(std::string_view text) {
  if (file_.is_open()) {
    pending_.append(text);
    if (pending_.size() >= kBlock) flush();
    return;
  }
  // Standard output is written at once; a short write throws.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) throw OutputFailure();
}

void ConsoleOutput::flush() {
  if (file_.is_open()) {
    // The buffer is cleared even when the write fails.
    const bool written = file_.write(pending_, nullptr);
    pending_.clear();
    if (!written) throw OutputFailure();
    return;
  }
  if (std::fflush(stdout) != 0) throw OutputFailure();
}

void ConsoleOutput::close() {
  flush();
  if (file_.is_open() && !file_.commit(nullptr)) throw OutputFailure();
}

}  // namespace trg::nav
