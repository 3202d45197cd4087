/*
 * Exercises IncludeSearch on a temporary tree. The fixture writes empty files, sets three search
 * paths and opens main.f with sub/inner.f. Each test calls find_include through find() and reads
 * the text the FakeHost screen collects. The tests cover the order of candidates, the missing-file
 * and directory messages in their error, warning and masked forms, the DOS 8.3 retry, and the
 * refusal of open or already scanned files. take() drains the screen after each search, so each
 * expectation sees only that search's output.
 */
#include "analyzer/source/include_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "analyzer/model/model.h"
#include "analyzer/run/engine.h"
#include "analyzer/run/options.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace trg::source {
namespace {

using trg::testing::TempDir;

class FixedSpot final : public PositionSource {
 public:
  MessagePosition message_position() const override { return {"/d/", "main.f", 12}; }
};

// main.f in top/ includes sub/inner.f, which holds the INCLUDE line; the search
// paths are inc/, the relative rel/ and the working directory (work/).
class IncludeSearchTest : public ::testing::Test {
 protected:
  IncludeSearchTest() {
    for (const char* file :
         {"top/main.f", "top/sub/inner.f", "top/sub/both.inc", "inc/both.inc", "top/local.inc",
          "inc/path.inc", "top/rel/relp.inc", "top/sub/rel/subrel.inc", "work/cwd.inc",
          "top/sub/inner2.inc", "inc/VERYLONG.INC", "top/done.f"}) {
      dir_.write(file, "");
    }
    // The found records carry canonical paths, so the expected paths are built on the canonical
    // root. Otherwise they would differ wherever the temporary directory is reached through a
    // link.
    root_ = std::filesystem::canonical(dir_.path()).string();
    options_.include_paths.append(root_ + "/inc/");
    // A relative search path: the cases relp.inc and subrel.inc show it tried below both the
    // top-level file's directory and the including file's directory.
    options_.include_paths.append("rel/");
    // The empty search path stands for the working directory; in these tests cwd.inc is reachable
    // only through it.
    options_.include_paths.append("");
    // Binding the mask lets a test silence warnings by clearing options_.warning_mask, as the
    // missing-file test does.
    engine_.messages.bind_warning_mask(&options_.warning_mask);
    engine_.messages.set_position_source(&spot_);
    main_ = model_.find_or_add_file(root_ + "/top/main.f");
    inner_ = model_.find_or_add_file(root_ + "/top/sub/inner.f");
    top_directory_ = root_ + "/top/";
    inner_directory_ = root_ + "/top/sub/";
    // Top-level file first and including file last, as IncludeOrigin requires; the including
    // file's directory is searched first.
    open_ = {OpenFile{top_directory_, main_}, OpenFile{inner_directory_, inner_}};
  }

  std::optional<FoundInclude> find(const std::string& name) {
    return search_.find_include(name, true, IncludeOrigin{main_, open_, 12});
  }

  TempDir dir_;
  std::string root_;
  trg::testing::FakeHost host_;
  Engine engine_{host_};
  AnalyzerOptions options_;
  FixedSpot spot_;
  model::Model model_{engine_.messages};
  // Declared after options_, engine_ and model_, so the objects it keeps references to are
  // constructed before it.
  IncludeSearch search_{options_, engine_.messages, model_};
  model::SourceFile* main_;
  model::SourceFile* inner_;
  std::string top_directory_;
  std::string inner_directory_;
  std::vector<OpenFile> open_;
};

TEST_F(IncludeSearchTest, TheFirstCandidateThatExistsWins) {
  // Set before the first search of this test, since the search fixes its working directory then
  // and CWD.INC below depends on it.
  trg::testing::ScopedWorkingDirectory work(root_ + "/work");
  const std::pair<const char*, std::string> cases[] = {
      {"both.inc", "/top/sub/both.inc"},           // the including file's directory first
      {"local.inc", "/top/local.inc"},             // the top-level file's directory
      {"LOCAL.INC", "/top/local.inc"},             // in the case found on disk
      {"sub\\inner2.inc", "/top/sub/inner2.inc"},  // below an open file's directory
      {"path.inc", "/inc/path.inc"},               // a search path
      {"relp.inc", "/top/rel/relp.inc"},           // a relative path below the top-level file
      {"subrel.inc", "/top/sub/rel/subrel.inc"},   // ... and below the including file
  };
  for (const auto& [name, path] : cases) {
    SCOPED_TRACE(name);
    std::optional<FoundInclude> found = find(name);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->path, root_ + path);
    EXPECT_EQ(found->read_path, root_ + path);
    EXPECT_EQ(found->file, model_.find_or_add_file(root_ + path));
    EXPECT_TRUE(found->file->flags & model::kFileInclude);
    ASSERT_NE(main_->find_included(found->file), nullptr);
    EXPECT_EQ(main_->find_included(found->file)->count, 0u);  // the copy counts
  }
  // The working directory (the empty search path) keeps a plain name relative.
  std::optional<FoundInclude> here = find("CWD.INC");
  ASSERT_TRUE(here.has_value());
  // The record keeps the plain relative name in its on-disk case, while read_path is absolute
  // under work/.
  EXPECT_EQ(here->path, "cwd.inc");
  EXPECT_EQ(here->read_path, root_ + "/work/cwd.inc");
  std::optional<FoundInclude> absolute = find(root_ + "/inc/path.inc");
  ASSERT_TRUE(absolute.has_value());
  EXPECT_EQ(absolute->path, root_ + "/inc/path.inc");
  // None of the searches above, including the absolute name, produced a message.
  EXPECT_EQ(host_.screen_.take(), "");
}

TEST_F(IncludeSearchTest, MissingFilesAreErrorsOrWithIStarWarnings) {
  EXPECT_FALSE(find("nowhere.inc").has_value());
  EXPECT_EQ(host_.screen_.take(),
            "/d/main.f(12): error: can't find include file nowhere.inc (at or near line 12)\n");
  // missing_include_warning is the -I* setting: the same text, now a warning.
  options_.missing_include_warning = true;
  EXPECT_FALSE(find("nowhere.inc").has_value());
  EXPECT_EQ(host_.screen_.take(),
            "/d/main.f(12): warning: can't find include file nowhere.inc (at or near line 12)\n");
  // With the warning mask cleared the warning is not shown at all, yet the search still returns
  // nullopt.
  options_.warning_mask = 0;
  EXPECT_FALSE(find("nowhere.inc").has_value());
  EXPECT_EQ(host_.screen_.take(), "");
}

// A directory that stands where an include file is looked for is named as what
// it is; a file of that name further along the search still wins.
TEST_F(IncludeSearchTest, ADirectoryIsNoIncludeFile) {
  dir_.make_dir("top/sub/defs");
  // A directory earlier in the order does not end the search: inc/path.inc is still returned
  // below, with no message.
  dir_.make_dir("top/sub/path.inc");  // before inc/path.inc in the search
  EXPECT_FALSE(find("defs").has_value());
  EXPECT_EQ(host_.screen_.take(),
            "/d/main.f(12): error: include file defs is a directory (at or near line 12)\n");
  options_.missing_include_warning = true;
  EXPECT_FALSE(find("defs").has_value());
  EXPECT_EQ(host_.screen_.take(),
            "/d/main.f(12): warning: include file defs is a directory (at or near line 12)\n");

  std::optional<FoundInclude> found = find("path.inc");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->path, root_ + "/inc/path.inc");
  EXPECT_EQ(host_.screen_.take(), "");
}

TEST_F(IncludeSearchTest, TheDos83NameIsASecondChance) {
  options_.missing_include_warning = true;
  // Without include_83 the long name is tried as written, and no file of that name exists.
  EXPECT_FALSE(find("verylongname.inc").has_value());
  EXPECT_NE(host_.screen_.take(), "");
  // With the option the second pass tries verylong.inc, which matches VERYLONG.INC under inc/
  // regardless of case.
  options_.include_83 = true;
  std::optional<FoundInclude> found = find("verylongname.inc");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->path, root_ + "/inc/VERYLONG.INC");
  EXPECT_EQ(host_.screen_.take(), "");

  // Traced: abcdefghij.fortran keeps its first 8 characters, abcdefgh, and its extension is cut to
  // ".for" (dot plus three), with dir/ kept. noextensionname has no dot and is cut to 8.
  const std::pair<const char*, const char*> names[] = {
      {"verylongname.inc", "verylong.inc"},
      {"dir/abcdefghij.fortran", "dir/abcdefgh.for"},
      {"short.h", "short.h"},
      {"noextensionname", "noextens"},
  };
  for (const auto& [name, short_name] : names) EXPECT_EQ(dos_8_3_name(name), short_name);
}

TEST_F(IncludeSearchTest, AnOpenFileOrAScannedSourceIsNotReadAgain) {
  // inner.f is the including file itself, found in its own directory, so it is refused as
  // recursive and not registered with main.f.
  EXPECT_FALSE(find("inner.f").has_value());
  EXPECT_EQ(host_.screen_.take(),
            "/d/main.f(12): warning: recursive call of include file inner.f\n");
  EXPECT_EQ(main_->find_included(inner_), nullptr);

  model::SourceFile* done = model_.find_or_add_file(root_ + "/top/done.f");
  // Marking done.f as a scanned source makes the search register it (kFileInclude and an entry in
  // main's includes) but return nullopt without a message.
  done->flags |= model::kFileSource;
  EXPECT_FALSE(find("done.f").has_value());
  EXPECT_EQ(host_.screen_.take(), "");
  EXPECT_NE(main_->find_included(done), nullptr);
  EXPECT_TRUE(done->flags & model::kFileInclude);
}

}  // namespace
}  // namespace trg::source
