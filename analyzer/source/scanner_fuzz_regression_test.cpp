// Replays the inputs kept from fuzzing (crashes found once, and tricky seeds)
// through the fuzzing round; each must finish without aborting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "analyzer/source/scanner_fuzz_harness.h"
#include "tests/support/temp_dir.h"

namespace trg::source {
namespace {

TEST(ScannerFuzzRegressionTest, KeptInputsScanCleanly) {
  const char* root = std::getenv("TRG_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  std::filesystem::path folder = std::filesystem::path(root) / "analyzer/source/fuzz_inputs";
  ASSERT_TRUE(std::filesystem::is_directory(folder));
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::string bytes = trg::testing::read_file(entry.path().string());
    fuzz_scanner_once(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  }
}

}  // namespace
}  // namespace trg::source
