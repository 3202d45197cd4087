// Checked writes to standard output or the -o file.
#include "navigator/console_output.h"

namespace trg::nav {

ConsoleOutput::~ConsoleOutput() {
  if (file_ != nullptr) std::fclose(file_);
}

bool ConsoleOutput::redirect(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) return false;
  if (file_ != nullptr) std::fclose(file_);
  file_ = file;
  return true;
}

void ConsoleOutput::write(std::string_view text) {
  std::FILE* out = file_ != nullptr ? file_ : stdout;
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) throw OutputFailure();
}

void ConsoleOutput::flush() {
  std::FILE* out = file_ != nullptr ? file_ : stdout;
  if (std::fflush(out) != 0) throw OutputFailure();
}

void ConsoleOutput::close() {
  flush();
  if (file_ != nullptr) {
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0) throw OutputFailure();
  }
}

}  // namespace trg::nav
