// Scanner throughput: reads every FORTRAN file of the folders given (not their
// subfolders) and fetches all tokens, as one analyzer run would, with the pump
// running once per line. Prints files, lines, bytes, tokens and the CPU seconds
// spent from the first read to the last token.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analyzer/run/engine.h"
#include "analyzer/source/scanner.h"
#include "platform/file_system.h"

namespace {

// Counts the bytes of the scanner's messages; prints them with --messages.
class QuietScreen final : public trg::ScreenSink {
 public:
  // Counts every byte even when nothing is printed, so message volume is reported either way.
  void show(std::string_view text) override {
    bytes += text.size();
    if (print) std::fwrite(text.data(), 1, text.size(), stdout);
  }
  std::size_t bytes = 0;
  bool print = false;
};

// screen_ is public so main can switch printing on and read the byte count.
class BenchHost final : public trg::AnalyzerHost {
 public:
  trg::ScreenSink& screen() override { return screen_; }
  trg::platform::EventPump& events() override { return events_; }
  trg::platform::Dialogs& dialogs() override { return dialogs_; }

  QuietScreen screen_;
  trg::platform::NullEventPump events_;
  trg::platform::ConsoleDialogs dialogs_;
};

// User plus system CPU time of this process; seconds and microseconds are summed separately and
// then combined. usage starts zeroed.
double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Case-insensitive suffix test: "DGEMM.F" matches ".f". A name no longer than the extension, such
// as ".f" itself, never matches.
bool has_extension(const std::string& name, std::string_view extension) {
  if (name.size() <= extension.size()) return false;
  std::string tail = name.substr(name.size() - extension.size());
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return tail == extension;
}

}  // namespace

int main(int argc, char** argv) {
  BenchHost host;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string folder = argv[i];
    // The flag may appear anywhere among the folders and is not listed as a folder.
    if (folder == "--messages") {
      host.screen_.print = true;
      continue;
    }
    // Only entries directly inside the folder are considered; directories are skipped, so
    // subfolders are never entered.
    for (const auto& entry : trg::platform::list_directory(folder, "*")) {
      if (entry.is_directory) continue;
      if (has_extension(entry.name, ".f") || has_extension(entry.name, ".f90") ||
          has_extension(entry.name, ".for")) {
        paths.push_back(folder + "/" + entry.name);
      }
    }
  }

  // Also reached when the folders hold no .f, .f90 or .for files.
  if (paths.empty()) {
    std::fprintf(stderr, "usage: %s [--messages] FOLDER...\n", argv[0]);
    return 2;
  }
  trg::Engine engine(host);
  trg::AnalyzerOptions options;
  engine.messages.bind_warning_mask(&options.warning_mask);
  trg::source::Scanner scanner(options, engine.messages, &engine.pump);

  unsigned long long lines = 0, bytes = 0, tokens = 0, code = 0;
  // Timing starts after listing, so directory scans are excluded from the CPU time.
  const double start = cpu_seconds();
  for (const std::string& path : paths) {
    auto form = has_extension(path, ".f90") ? trg::source::SourceForm::free_form
                                            : trg::source::SourceForm::fixed_form;
    int error = 0;
    // A file that fails to open is reported and skipped, but it still counts in the printed number
    // of files.
    if (!scanner.push_file(path, form, nullptr, &error)) {
      std::fprintf(stderr, "error opening %s: %s\n", path.c_str(),
                   trg::platform::error_text(error).c_str());
      continue;
    }
    scanner.set_messages_on(true);
    // next_token returns a positive value while tokens remain. ScanAbandoned ends only the current
    // file, and the counts it reached are still added.
    try {
      while (scanner.next_token() > 0) ++tokens;
    } catch (const trg::source::ScanAbandoned&) {
    }
    // Read before pop_reader, because they belong to the file's reader.
    lines += scanner.physical_lines();
    code += scanner.code_lines();
    bytes += scanner.reader().size();
    scanner.pop_reader();
  }
  const double seconds = cpu_seconds() - start;
  std::printf(
      "files %zu  lines %llu  code lines %llu  bytes %llu  tokens %llu  message bytes %zu\n",
      paths.size(), lines, code, bytes, tokens, host.screen_.bytes);
  // Guards: zero bytes divides by 1, and zero seconds divides by 1e-9.
  std::printf("cpu %.3f s  (%.1f ns/byte, %.0f lines/s)\n", seconds,
              seconds * 1e9 / static_cast<double>(bytes ? bytes : 1),
              static_cast<double>(lines) / (seconds > 0 ? seconds : 1e-9));
  return 0;
}
