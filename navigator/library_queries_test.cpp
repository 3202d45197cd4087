#include "navigator/library_queries.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/fixture_database.h"
#include "tests/support/table_patch.h"
#include "tests/support/temp_dir.h"

namespace trg::nav {
namespace {

using trg::testing::FixtureDatabase;
using trg::testing::TempDir;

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

// a.f: PROGRAM MAIN (1) calls A (2) and, unless `only_b`, B (3); A (5) and B (8)
// call C (6, 9); C is at 11.
bool write_diamond(const TempDir& dir, bool only_b = false) {
  const std::string a = dir / "a.f";
  dir.write("a.f", "      PROGRAM MAIN\n");
  FixtureDatabase db;
  db.file(a);
  db.define("MAIN", "PROGRAM", a, 1);
  if (!only_b) db.call("MAIN", "A", 2);
  db.call("MAIN", "B", 3);
  db.define("A", "SUBROUTINE", a, 5);
  db.call("A", "C", 6);
  db.define("B", "SUBROUTINE", a, 8);
  db.call("B", "C", 9);
  db.define("C", "SUBROUTINE", a, 11);
  return db.write(dir / "P");
}

struct Step {
  LibraryGraphQuery query;
  int result;
  std::string name;
  std::string location;  // after the directory
};

void check_steps(const TempDir& dir, const GraphRequest& request, GraphCache& cache,
                 SteppingState& state, const std::vector<Step>& steps) {
  for (std::size_t k = 0; k < steps.size(); ++k) {
    SCOPED_TRACE("step " + std::to_string(k + 1));
    LibraryAnswer answer;
    const Step& step = steps[k];
    EXPECT_EQ(run_library_graph_query(step.query, dir / "P", request, cache, state, answer),
              step.result);
    EXPECT_EQ(answer.name, step.name);
    EXPECT_EQ(answer.location, step.location.empty() ? "" : dir.path() + "/" + step.location);
  }
}

// A path is stepped unit by unit: First and Next give the first unit of a path,
// NextPathStep the units after it; past an end the position stays.
TEST(LibraryGraphQueries, PathsAreSteppedUnitByUnit) {
  TempDir dir;
  ASSERT_TRUE(write_diamond(dir));
  GraphRequest request;
  request.query = GraphQuery::paths;
  request.from = "main";
  request.to = "C";
  GraphCache cache;
  SteppingState state;
  using Q = LibraryGraphQuery;
  check_steps(dir, request, cache, state,
              {
                  {Q::next_path_step, kLibraryFound, "MAIN", "a.f 1"},  // no First: from the start
                  {Q::first_path, kLibraryFound, "MAIN", "a.f 1"},
                  {Q::next_path_step, kLibraryFound, "A", "a.f 2"},
                  {Q::next_path_step, kLibraryFound, "C", "a.f 6"},
                  {Q::next_path_step, kLibraryNotFound, "", ""},
                  {Q::next_path, kLibraryFound, "MAIN", "a.f 1"},
                  {Q::next_path_step, kLibraryFound, "B", "a.f 3"},
                  {Q::next_path_step, kLibraryFound, "C", "a.f 9"},
                  {Q::next_path, kLibraryNotFound, "", ""},
                  {Q::next_path_step, kLibraryNotFound, "", ""},
                  {Q::first_unreached, kLibraryNotFound, "", ""},  // all reached
              });
  request.to = "NOPE";
  check_steps(dir, request, cache, state, {{Q::first_path, kLibraryNotFound, "", ""}});
}

// The graph is kept between calls while the tables stay the same files: a
// database written anew under the same name is read again.
TEST(LibraryGraphQueries, ADatabaseWrittenAnewIsReadAgain) {
  TempDir dir;
  ASSERT_TRUE(write_diamond(dir));
  GraphRequest request;
  request.query = GraphQuery::unreached;
  GraphCache cache;
  SteppingState state;
  using Q = LibraryGraphQuery;
  check_steps(dir, request, cache, state, {{Q::first_unreached, kLibraryNotFound, "", ""}});
  ASSERT_TRUE(write_diamond(dir, true));
  check_steps(dir, request, cache, state,
              {{Q::first_unreached, kLibraryFound, "A", "a.f 5"},
               {Q::next_unreached, kLibraryNotFound, "", ""}});

  // A damaged database gives no answer and is not kept; once repaired it answers.
  ASSERT_TRUE(write_diamond(dir, true));
  trg::testing::patch_field(dir / "PFE.DBF", 1, "ID_S", "77");
  check_steps(dir, request, cache, state, {{Q::first_unreached, kLibraryNotFound, "", ""}});
  ASSERT_TRUE(write_diamond(dir, true));
  check_steps(dir, request, cache, state, {{Q::first_unreached, kLibraryFound, "A", "a.f 5"}});

  std::filesystem::remove(dir / "PFI.DBF");
  check_steps(dir, request, cache, state, {{Q::first_unreached, kLibraryNotFound, "", ""}});
}

}  // namespace
}  // namespace trg::nav
