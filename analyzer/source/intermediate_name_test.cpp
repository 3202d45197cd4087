#include "analyzer/source/intermediate_name.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace trg::source {
namespace {

using Conflict = IntermediateName::Conflict;

TEST(IntermediateName, BesideTheSourceOrInTheFolder) {
  struct Case {
    const char* source;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      {"/d/main.f", "", "/d/main.II"},
      {"main.F90", "", "main.II"},
      {"/d/x.y/prog", "", "/d/x.y/prog.II"},
      {"/d/a.b.f", "", "/d/a.b.II"},
      {"/d/main.f", "/tmp/out/", "/tmp/out/main.II"},
      {"/d/main.f", "out", "out/main.II"},
      {"/d/main.f", "..\\out", "../out/main.II"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    IntermediateName made = intermediate_name(c.source, c.folder);
    EXPECT_EQ(made.name, c.name);
    EXPECT_EQ(made.conflict, Conflict::none);
  }
}

TEST(IntermediateName, ConflictsWithTheSourceOrADirectory) {
  trg::testing::TempDir dir;
  const std::string root = std::filesystem::canonical(dir.path()).string();
  dir.make_dir("main.II");
  trg::testing::ScopedWorkingDirectory here(root);
  EXPECT_EQ(intermediate_name(root + "/x.II", "").conflict, Conflict::same_as_source);
  // A plain name is relative to the working directory, on both sides.
  EXPECT_EQ(intermediate_name("x.II", root).conflict, Conflict::same_as_source);
  // On a file system that tells case apart, X.ii and X.II are two files.
  EXPECT_EQ(intermediate_name(root + "/x.ii", "").conflict, Conflict::none);
  EXPECT_EQ(intermediate_name(root + "/main.f", "").conflict, Conflict::directory);
  EXPECT_EQ(intermediate_name("/elsewhere/main.f", ".").conflict, Conflict::directory);
}

// a.f and a.f90 would both write a.II: the later one keeps its extension.
TEST(IntermediateNames, NoTwoSourcesOfARunShareAName) {
  IntermediateNames names;
  struct Case {
    const char* source;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      {"/d/a.f", "", "/d/a.II"},
      {"/d/a.f90", "", "/d/a.f90.II"},
      {"/d/a.f", "", "/d/a.II"},  // the same source again: its own name
      {"/d/b.f", "", "/d/b.II"},
      {"/d/a.f", "/out", "/out/a.II"},
      {"/e/a.f", "/out", "/out/a.f.II"},
      {"/g/a.f", "/out", "/out/a.f.2.II"},
      {"/h/a.f", "/out", "/out/a.f.3.II"},
      {"/g/a.f", "/out", "/out/a.f.2.II"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " " + c.folder);
    const IntermediateName made = names.name_for(c.source, c.folder);
    EXPECT_EQ(made.name, c.name);
    EXPECT_EQ(made.conflict, Conflict::none);
  }
}

}  // namespace
}  // namespace trg::source
