/*
 * Checks path normalisation and the case-blind file look-up over a temporary tree.
 */
#include "analyzer/source/file_locator.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace trg::source {
namespace {

TEST(NormalizePath, SeparatorsDotsAndParents) {
  const std::pair<const char*, const char*> cases[] = {
      {"a\\b\\c.inc", "a/b/c.inc"},
      {"/a//b/./c/", "/a/b/c"},
      {"/a/b/../c", "/a/c"},
      {"../x/../y", "../y"},
      {"a/../../b", "../b"},
      {"/..", "/"},
      {"./x", "x"},
      {"", ""},
  };
  for (const auto& [path, normal] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(normalize_path(path), normal);
  }
}

TEST(FileLocator, FindsFilesWhateverTheCaseWritten) {
  trg::testing::TempDir dir;
  // find_file wants an absolute normalised path, so the root is made canonical and its own
  // components match exactly.
  const std::string root = std::filesystem::canonical(dir.path()).string();
  dir.write("Inc/Common.INC", "");
  dir.write("Inc/a.inc", "");
  // a.inc and A.INC fold to the same name, which sets the exact-name rule against the byte-order
  // rule.
  dir.write("Inc/A.INC", "");
  // This is a directory with a file-like name, which find_file must not return as a file.
  dir.make_dir("Inc/sub.inc");
  FileLocator locator;
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"/Inc/Common.INC", "/Inc/Common.INC"},
      {"/INC/common.inc", "/Inc/Common.INC"},
      // An exact name wins; otherwise the first in byte order.
      {"/inc/a.inc", "/Inc/a.inc"},
      {"/inc/A.inc", "/Inc/A.INC"},
      // Directories and missing names are not files.
      {"/inc/SUB.INC", std::nullopt},
      {"/Inc", std::nullopt},
      {"/inc/missing.inc", std::nullopt},
      {"/missing/common.inc", std::nullopt},
      {"/Inc/Common.INC/x", std::nullopt},
  };
  for (int round = 0; round < 2; ++round) {  // the second from the kept listings
    for (const auto& [path, found] : cases) {
      SCOPED_TRACE(path);
      std::optional<std::string> expected;
      // expected stays nullopt where the case has no path; otherwise it is the case's path under
      // the root.
      if (found) expected = root + *found;
      EXPECT_EQ(locator.find_file(root + path), expected);
    }
  }
}

}  // namespace
}  // namespace trg::source
