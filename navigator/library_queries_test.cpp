#include "navigator/library_queries.h"

#include <gtest/gtest.h>

namespace trg::nav {
namespace {

TEST(LibraryBaseName, TableFilesAndBaseNamesGiveTheSameBase) {
  struct Case {
    const char* database;
    std::optional<std::string> base;
  };
  const Case cases[] = {
      {"/db/PROJFS.DBF", "/db/PROJ"},
      {"/db/PROJFN.DBF", "/db/PROJ"},
      {"/db/PROJ", "/db/PROJ"},
      {"C:\\DB\\PROJFS.DBF", "C:/DB/PROJ"},
      {"/db/KMBFS.DBF", "/db/KMB"},
      {"/db/AB.DBF", "/db/AB"},  // two characters: nothing to drop
      {"/db/", "/db/"},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.database);
    EXPECT_EQ(library_base_name(c.database), c.base);
  }
}

}  // namespace
}  // namespace trg::nav
