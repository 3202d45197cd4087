/*
 * Checks fill_location_form against a table of forms, each filled with one path and line. The
 * table covers both orders of placeholders, "%%", stray '%' sequences, a form without
 * placeholders, the empty form and a trailing '%'.
 */
#include "navigator/location_form.h"

#include <gtest/gtest.h>

namespace trg::nav {
namespace {

TEST(FillLocationForm, PlaceholdersInEitherOrder) {
  struct Case {
    const char* form;
    const char* result;
  };
  const Case cases[] = {
      {"%s %d", "/src/a.f 12"},
      {"TAGS:%d:%s", "TAGS:12:/src/a.f"},
      {"%s(%d)", "/src/a.f(12)"},
      {"%s", "/src/a.f"},
      {"%d", "12"},
      {"open", "open /src/a.f"},
      {"", ""},
      {"100%% %s", "100% /src/a.f"},
      {"%x %n %s", "%x %n /src/a.f"},  // nothing else is a placeholder
      {"%s:%d %s", "/src/a.f:12 /src/a.f"},
      {"end%", "end% /src/a.f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(fill_location_form(c.form, "/src/a.f", 12), c.result);
  }
}

TEST(FillLocationForm, PathIsNotReadAsForm) {
  // The path is put in as it stands and is never scanned for placeholders itself.
  EXPECT_EQ(fill_location_form("e %s", "/a%d%s.f", 3), "e /a%d%s.f");
}

}  // namespace
}  // namespace trg::nav
