#include "analyzer/source/include_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace trg::source {
namespace {

struct Case {
  std::string line;
  std::optional<std::string> name;  // nullopt: not an include line
};

TEST(IncludeLine, FixedFormKeywordsAndNames) {
  const Case cases[] = {
      // The eight keyword forms.
      {"      INCLUDE 'common.inc'", "common.inc"},
      {"INCLUDE 'col1.inc'", "col1.inc"},
      {"#include \"cpp.h\"", "cpp.h"},
      {"      #include 'x'", "x"},
      {"$INCLUDE:'ms.inc'", "ms.inc"},
      {"      $INCLUDE 'dollar'", "dollar"},
      {"%INCLUDE 'pl1.inc'", "pl1.inc"},
      {"      %include 'pct'", "pct"},
      // The four ways to give the name; blanks before it do not count.
      {"      I N C L U D E   \"a b.inc\"", "a b.inc"},
      {"      include 'it''s'", "it"},
      {"#  include <sys/x.h>", "sys/x.h"},
      {"      INCLUDE bare.inc ! comment", "bare.inc"},
      {"      INCLUDE ''", ""},
      // Assignments and other statements.
      {"      INCLUDE = 5", std::nullopt},
      {"      INCLUDE(3) = 5", std::nullopt},
      {"      INCLUDED = 1", std::nullopt},
      {"      INCLUDEX = 'abc'", std::nullopt},
      {"      INCLUDE", std::nullopt},
      {"      INCLUDE 'open", std::nullopt},
      {"      INCLUDE <open", std::nullopt},
      {"      CALL INCLUDE('x')", std::nullopt},
      {"      IF (L) INCLUDE 'x'", std::nullopt},
      // Comment lines, and keywords not at column 1 or 7.
      {"C     INCLUDE 'x'", std::nullopt},
      {"*     INCLUDE 'x'", std::nullopt},
      {"!     INCLUDE 'x'", std::nullopt},
      {"   INCLUDE 'x'", std::nullopt},
      {"     +INCLUDE 'x'", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(fixed_form_include_name(c.line, 8), c.name);
  }
}

TEST(IncludeLine, FixedFormColumnsCountAfterTabs) {
  // With tab size 8 the keyword stands in column 8, with 3 in column 3 (the label field).
  EXPECT_EQ(fixed_form_include_name("\tINCLUDE 'tab.inc'", 8), "tab.inc");
  EXPECT_EQ(fixed_form_include_name("\tINCLUDE 'tab.inc'", 3), std::nullopt);
  // Beyond column 132 nothing is read, as the line reader cuts the line there.
  std::string long_line = "      INCLUDE '" + std::string(130, 'n') + "'";
  EXPECT_EQ(fixed_form_include_name(long_line, 8), std::nullopt);
}

TEST(IncludeLine, FreeForm) {
  const Case cases[] = {
      {"include 'mod.h'", "mod.h"},
      {"   INCLUDE \"a.h\"  ! c", "a.h"},
      {"#include \"cpp.h\"", "cpp.h"},
      {"  # include 'x'", "x"},
      {"include'tight.h'", "tight.h"},
      {"include 'it''s.h'", "it's.h"},
      {"include ''", ""},
      {"include_path = 'x'", std::nullopt},
      {"includex 'x'", std::nullopt},
      {"include = 'x'", std::nullopt},
      {"include 'open", std::nullopt},
      {"include <x.h>", std::nullopt},
      {"call include('x')", std::nullopt},
      {"! include 'x'", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(free_form_include_name(c.line), c.name);
  }
}

}  // namespace
}  // namespace trg::source
