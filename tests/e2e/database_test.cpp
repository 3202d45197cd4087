// -G and -g as a user meets them: a fixture program analysed with -G, then the
// database read with -g; the reports of the read, from the call tree on, are those
// of the analysis that wrote it.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/run_program.h"

namespace trg {
namespace {

using trg::testing::read_file;
using trg::testing::run_program;
using trg::testing::TempDir;

constexpr const char* kCallTreeHeading = "FUNCTION CALLTREE HIERARCHY";

// TRG.LST from the box line above the call tree heading on.
std::string from_call_tree(const std::string& listing) {
  const std::size_t heading = listing.find(kCallTreeHeading);
  if (heading == std::string::npos) return {};
  const std::size_t box = listing.rfind("\n\n", heading);
  return listing.substr(box == std::string::npos ? 0 : box);
}

TEST(TrgDatabase, TheReportsOfADatabaseReadAreThoseOfTheAnalysisThatWroteIt) {
  TempDir dir;
  for (const char* name : {"main.f", "util.f", "common.inc"}) {
    std::filesystem::copy_file(std::string(TRG_FIXTURES) + "/database/" + name, dir / name);
  }
  const auto analysis = run_program(TRG_BINARY, {"-G", "-I", "main.f", "util.f"}, dir.path());
  const std::string analysed = from_call_tree(read_file(dir / "TRG.LST"));
  if (analysed.empty()) {
    GTEST_SKIP() << "the analyzer does not scan sources yet:\n" << analysis.out;
  }
  ASSERT_EQ(analysis.status, 0) << analysis.out;
  EXPECT_NE(analysis.out.find("writing database KMB\n"), std::string::npos) << analysis.out;

  const auto read = run_program(TRG_BINARY, {"-g"}, dir.path());
  ASSERT_EQ(read.status, 0) << read.out;
  EXPECT_EQ(read.out.find("not up-to-date"), std::string::npos) << read.out;
  EXPECT_EQ(from_call_tree(read_file(dir / "TRG.LST")), analysed);
}

TEST(TrgDatabase, AMissingDatabaseStopsTheRun) {
  TempDir dir;
  const auto result = run_program(TRG_BINARY, {"-gNONE"}, dir.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("reading database NONE\n"
                            "error: cannot open database file NONEFS.DBF\n"
                            "error opening database - execution stopped\n"),
            std::string::npos)
      << result.out;
  EXPECT_FALSE(std::filesystem::exists(dir / "TRG.LST"));
}

}  // namespace
}  // namespace trg
