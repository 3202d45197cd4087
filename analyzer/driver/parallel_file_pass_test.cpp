// The file pass on several threads ends every run as the pass on one thread does:
// the same screen, the same listing, the same database, whichever thread scanned
// which file. The file sets below give the workers files that depend on files
// before them (definitions, PROGRAMs and records met twice), texts of the
// expansion between files, and warnings in every file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "analyzer/driver/analyzer_main.h"
#include "platform/environment.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace trg {
namespace {

using trg::testing::FakeHost;
using trg::testing::TempDir;

struct Outcome {
  int result = 0;
  std::string screen;
  std::map<std::string, std::string> files;  // written by the run, by relative name

  bool operator==(const Outcome&) const = default;
};

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs trg in `dir`, which holds `sources`, with `threads` scanning threads, and
// takes away what the run wrote.
Outcome run_with_threads(const TempDir& dir, const std::map<std::string, std::string>& sources,
                         std::vector<const char*> args, unsigned threads) {
  trg::testing::ScopedWorkingDirectory cwd(dir.path());
  // Both runs print the same creation time.
  platform::ScopedEnvironmentVariable epoch("SOURCE_DATE_EPOCH", "1700000000");
  FakeHost host;
  host.scan_thread_count = threads;
  args.insert(args.begin(), "trg");
  Outcome outcome;
  outcome.result = run_analyzer(static_cast<int>(args.size()), args.data(), host).result;
  outcome.screen = host.screen_.take();
  std::vector<std::filesystem::path> written;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    const std::string name = std::filesystem::relative(entry.path(), dir.path()).string();
    if (entry.is_regular_file() && !sources.count(name)) {
      outcome.files[name] = read_file(entry.path());
      written.push_back(entry.path());
    }
  }
  for (const std::filesystem::path& path : written) std::filesystem::remove(path);
  return outcome;
}

std::string unit_file(int number, const std::string& extra = "") {
  const std::string n = std::to_string(number);
  return "C     FILE " + n + "\n" + "      SUBROUTINE S" + n + "(A)\n" + "      COMMON /BLK" + n +
         "/ X\n" + "      CALL S" + std::to_string(number + 1) + "(\n     &SQRT(A))\n" +
         "      Y = F" + n + "(A)\n" + "      END\n" + "      REAL FUNCTION F" + n + "(B)\n" +
         "      F" + n + " = B\n" + "      END\n" + extra;
}

std::map<std::string, std::string> independent_files() {
  std::map<std::string, std::string> files;
  for (int i = 10; i < 50; ++i) files["u" + std::to_string(i) + ".f"] = unit_file(i);
  files["main.f90"] = "program main\n  call s10(1.0)\nend program main\n";
  return files;
}

// Files whose scan depends on the files before them.
std::map<std::string, std::string> dependent_files() {
  std::map<std::string, std::string> files = independent_files();
  files["u20.f"] = unit_file(20, "      SUBROUTINE S11\n      END\n");     // S11 twice
  files["u30.f"] = unit_file(30, "      PROGRAM SECOND\n      END\n");     // a second PROGRAM
  files["u31.f"] = unit_file(31, "      ENTRY S13\n      END\n");          // an ENTRY clashing
  files["u40.f"] = unit_file(40, "      SUBROUTINE S40\n      END\n");     // twice in one file
  files["u41.f"] = "# 3 \"other.f\"\n" + unit_file(41);                    // a marker line
  files["u42.f"] = "# 7 \"other.f\"\n" + unit_file(42);                    // ... met again
  files["other.f"] = "C     named by markers\n";
  files["u45.f"] = "# 9 \"SRC/gone.F\"\n" + unit_file(45);  // a marker naming no file
  files["drv.f"] = "      IMPLICIT NONE\n      CALL S10(1.0)\n      END\n";  // no PROGRAM statement
  files["u46.f"] = unit_file(46) + "      EXTERNAL STRAY\n";  // stray text at the end
  files["u43.f"] = unit_file(43) + "\tCALL TABBED\n" + std::string(140, 'C') + "\n";
  files["sub/u44.f"] = unit_file(44);
  files["proc.asm"] = "PROC\n";
  return files;
}

struct PassCase {
  const char* label;
  std::map<std::string, std::string> (*files)();
  std::vector<const char*> args;
};

void PrintTo(const PassCase& pass, std::ostream* out) { *out << pass.label; }

class ParallelFilePassTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(ParallelFilePassTest, EndsTheRunAsOneThreadDoes) {
  const PassCase& pass = GetParam();
  const std::map<std::string, std::string> files = pass.files();
  TempDir dir;
  for (const auto& [name, text] : files) dir.write(name, text);
  const Outcome one = run_with_threads(dir, files, pass.args, 1);
  ASSERT_NE(one.screen.find("processing u10.f"), std::string::npos) << one.screen;
  for (unsigned threads : {2u, 3u}) {
    // Scheduling differs from run to run: a few runs each.
    for (int repeat = 0; repeat < 3; ++repeat) {
      const Outcome several = run_with_threads(dir, files, pass.args, threads);
      EXPECT_EQ(several.result, one.result) << threads << " threads";
      EXPECT_EQ(several.screen, one.screen) << threads << " threads";
      EXPECT_EQ(several.files, one.files) << threads << " threads";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    FileSets, ParallelFilePassTest,
    ::testing::Values(
        PassCase{"independent", independent_files, {"-u", "-COMMON", "*.f", "*.f90"}},
        PassCase{"dependent_with_database",
                 dependent_files,
                 {"-G", "-u", "-tabwarn", "*.f", "nothing*.f", "u20.f", "missing.f", "+*.f",
                  "proc.asm", "*.f90"}},
        PassCase{"dependent_with_log", dependent_files, {"-LL", "-R", "+*.*"}}),
    [](const ::testing::TestParamInfo<PassCase>& param) { return std::string(param.param.label); });

}  // namespace
}  // namespace trg
