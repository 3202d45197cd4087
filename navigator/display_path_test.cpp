/*
 * Checks that normalise_path turns backslashes into '/', collapses runs of separators, keeps a
 * leading double backslash as written and leaves an empty path empty, and that record_directory
 * puts a drive with ':' before the path but leaves the pseudo directory alone.
 */
#include "navigator/display_path.h"

#include <gtest/gtest.h>

namespace trg::nav {
namespace {

TEST(NormalisePath, SeparatorsCollapse) {
  struct Case {
    const char* input;
    const char* output;
  };
  const Case cases[] = {
      {"/src//a.for", "/src/a.for"},
      {"C:/SRC//A.FOR", "C:/SRC/A.FOR"},
      {"C:\\SRC\\\\A.FOR", "C:/SRC/A.FOR"},
      {"//src///x/", "/src/x/"},
      {"\\\\server\\\\share\\a", "\\\\server\\\\share\\a"},  // network name: as written
      {"a.f", "a.f"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(normalise_path(c.input), c.output);
  }
}

TEST(RecordDirectory, DriveAndPseudoDirectory) {
  EXPECT_EQ(record_directory("", "/src/"), "/src/");
  EXPECT_EQ(record_directory("C", "/src/"), "C:/src/");
  EXPECT_EQ(record_directory("C", "user defined name"), "user defined name");
}

}  // namespace
}  // namespace trg::nav
