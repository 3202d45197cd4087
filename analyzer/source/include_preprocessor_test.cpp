/*
 * Checks expand() and preprocess() on files written to a temporary directory. Each test compares
 * the exact copy with its markers and the text the fake host's screen received. Some also check
 * what the model records: the include tree, the include list, and each file's size and line count.
 * Expected paths are built on the canonical directory so they match those in markers and messages.
 */
#include "analyzer/source/include_preprocessor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "analyzer/model/model.h"
#include "analyzer/run/engine.h"
#include "analyzer/run/options.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace trg::source {
namespace {

using trg::testing::TempDir;

class IncludePreprocessorTest : public ::testing::Test {
 protected:
  IncludePreprocessorTest() {
    // Markers and messages carry canonical paths, so the expected strings are built on the
    // canonical form of the directory.
    root_ = std::filesystem::canonical(dir_.path()).string();
    engine_.messages.bind_warning_mask(&options_.warning_mask);
    // One empty search path: joined with a name, it leaves the name as written.
    options_.include_paths.append("");
  }

  // Returns the absolute path under which the model will hold the file.
  std::string file(const std::string& name, const std::string& text) {
    dir_.write(name, text);
    return root_ + "/" + name;
  }
  // find_or_add_file returns the record the expansion already added for a path, so tests can read
  // what expand() recorded.
  model::SourceFile* record(const std::string& path) { return model_.find_or_add_file(path); }

  // Expands the file `name` (already written) as a source of the given form.
  std::string expand(const std::string& name, SourceForm form = SourceForm::fixed_form) {
    std::string path = root_ + "/" + name;
    std::string text = trg::testing::read_file(path);
    std::string out;
    preprocessor_.expand({record(path), path, text, form}, &out);
    return out;
  }
  // A marker as the fixed-form copy writes it, for a file in the test directory.
  std::string marker(unsigned line, const std::string& name) {
    // Fixed-form markers are indented six blanks and end in CR LF, whatever line ends the files
    // use.
    return "      # " + std::to_string(line) + " '" + root_ + "/" + name + "'\r\n";
  }

  TempDir dir_;
  std::string root_;
  trg::testing::FakeHost host_;
  Engine engine_{host_};
  AnalyzerOptions options_;
  model::Model model_{engine_.messages};
  IncludePreprocessor preprocessor_{options_, engine_, model_};
};

TEST_F(IncludePreprocessorTest, NestedIncludesBetweenMarkers) {
  file("main.f",
       "      PROGRAM MAIN\n"
       "      INCLUDE 'a.inc'\n"
       "      CALL X\r\n"
       "      INCLUDE 'a.inc'\n"
       "      END");
  std::string a = file("a.inc",
                       "      CALL A\n"
                       "      INCLUDE 'b.inc'\n"
                       "      CALL A2");
  // b.inc ends with ^Z after its line end; the copy drops the ^Z, but the file's size still counts
  // it.
  std::string b = file("b.inc", "      CALL B\n\x1a");
  // Line ends are kept as they are; an include's last line gets one, its ^Z is dropped.
  const std::string included = marker(1, "a.inc") + "      CALL A\n" + marker(1, "b.inc") +
                               "      CALL B\n" + marker(3, "a.inc") + "      CALL A2\n";
  EXPECT_EQ(expand("main.f"), marker(1, "main.f") + "      PROGRAM MAIN\n" + included +
                                  marker(3, "main.f") + "      CALL X\r\n" + included +
                                  marker(5, "main.f") + "      END");
  // The trace is off and every file is found, so nothing reaches the screen.
  EXPECT_EQ(host_.screen_.take(), "");

  model::SourceFile* top = record(root_ + "/main.f");
  model::SourceFile* a_file = record(a);
  model::SourceFile* b_file = record(b);
  // Five nodes: the root, plus a.inc with b.inc below it for each of the two INCLUDEs.
  ASSERT_EQ(top->include_nodes.size(), 5u);
  const model::IncludeNode& root = *top->include_tree;
  ASSERT_EQ(root.children.size(), 2u);
  for (const model::IncludeNode* node : root.children) {
    EXPECT_EQ(node->file, a_file);
    ASSERT_EQ(node->children.size(), 1u);
    EXPECT_EQ(node->children[0]->file, b_file);
  }
  EXPECT_EQ(root.children[1]->number, 3u);
  ASSERT_EQ(top->included_files.size(), 2u);
  EXPECT_EQ(top->included_files[0].file, a_file);
  // b.inc is reached once through each copy of a.inc, so its count is 2, like a.inc's.
  EXPECT_EQ(top->included_files[0].count, 2u);
  EXPECT_EQ(top->included_files[1].file, b_file);
  EXPECT_EQ(top->included_files[1].count, 2u);
  EXPECT_TRUE(a_file->flags & model::kFileInclude);
  // a.inc has two line ends, as its last line has none; b.inc has one, its ^Z removed before
  // counting.
  EXPECT_EQ(a_file->lines, 2u);
  EXPECT_EQ(b_file->lines, 1u);
  EXPECT_EQ(b_file->size, 14u);
}

TEST_F(IncludePreprocessorTest, RefusedIncludesAndMarkersOfTheSource) {
  // With the trace on, entering and leaving each include is reported.
  options_.include_trace = true;
  file("main.f",
       "      PROGRAM P\n"
       "      INCLUDE 'none.inc'\n"
       "      CALL Y\n"
       "# 20 'gen.f'\n"
       "      INCLUDE 's.inc'\n"
       "      CALL Z\n"
       "# 30 'gone.f'\n"
       "      CALL W\n");
  // gen.f exists beside main.f, so "# 20 'gen.f'" is taken; gone.f is never written, so its marker
  // stays a line of main.f.
  file("gen.f", "C     generated from\n");
  // s.inc includes itself; the search refuses that as recursive, so s.inc is copied once, without
  // its INCLUDE line.
  file("s.inc",
       "      CALL S\n"
       "      INCLUDE 's.inc'\n"
       "      CALL S2\n");
  // Every line that follows a line left out gets a marker with its own number. A
  // marker naming an existing file (beside the file that holds it) is taken; one
  // naming no file is an ordinary line, numbered as such.
  EXPECT_EQ(expand("main.f"), marker(1, "main.f") + "      PROGRAM P\n" + marker(3, "main.f") +
                                  "      CALL Y\n" + marker(1, "s.inc") + "      CALL S\n" +
                                  marker(3, "s.inc") + "      CALL S2\n" + marker(21, "gen.f") +
                                  "      CALL Z\n# 30 'gone.f'\n      CALL W\n");
  EXPECT_EQ(host_.screen_.take(),
            root_ + "/main.f(2): error: can't find include file none.inc (at or near line 2)\n" +
                root_ + "/gen.f(20): including file '" + root_ +
                "/s.inc' [enter include level 1]\n" + root_ +
                "/s.inc(2): warning: recursive call of include file s.inc\n" + root_ +
                "/gen.f(20): [leaving include level 1]\n");
}

TEST_F(IncludePreprocessorTest, AChainDeeperThanTheLimitEndsThere) {
  const unsigned limit = IncludePreprocessor::kNestingLimit;
  file("top.f", "      INCLUDE 'c1.inc'\n      END\n");
  // c1 to c201 each include the next; c201.inc is refused, so its INCLUDE of c202 is never read.
  for (unsigned i = 1; i <= limit + 1; ++i) {
    file("c" + std::to_string(i) + ".inc", "      INCLUDE 'c" + std::to_string(i + 1) +
                                               ".inc'\n      CALL C" + std::to_string(i) + "\n");
  }
  std::string out = expand("top.f");
  const std::string last = "c" + std::to_string(limit) + ".inc";
  EXPECT_EQ(host_.screen_.take(),
            root_ + "/" + last + "(1): error: include nesting deeper than 200 levels\n");
  EXPECT_NE(out.find("CALL C" + std::to_string(limit) + "\n"), std::string::npos);
  EXPECT_EQ(out.find("CALL C" + std::to_string(limit + 1) + "\n"), std::string::npos);
  EXPECT_TRUE(out.ends_with(marker(2, "top.f") + "      END\n"));
  // The refused file is still in the tree, one level below the last.
  EXPECT_EQ(record(root_ + "/top.f")->include_nodes.size(), limit + 2);
}

TEST_F(IncludePreprocessorTest, FreeFormIncludes) {
  file("main.f90",
       "program p\n"
       "  include 'm.h'   ! the kinds\n"
       "  call q\n"
       "end program p\n");
  file("m.h", "  integer :: k\n");
  // Free form writes its markers from column 1 with no indent; the INCLUDE line's trailing comment
  // goes with the dropped line.
  EXPECT_EQ(expand("main.f90", SourceForm::free_form),
            "# 1 '" + root_ + "/main.f90'\r\nprogram p\n# 1 '" + root_ +
                "/m.h'\r\n  integer :: k\n# 3 '" + root_ +
                "/main.f90'\r\n  call q\nend program p\n");
}

TEST_F(IncludePreprocessorTest, TheIntermediateFileAndItsConflicts) {
  using Result = IncludePreprocessor::Result;
  auto run = [&](const std::string& path, std::string* out) {
    std::string text = trg::testing::read_file(path);
    return preprocessor_.preprocess({record(path), path, text, SourceForm::fixed_form}, out);
  };
  std::string out;
  // A source already named x.II has an intermediate name equal to its own.
  std::string same = file("x.II", "      END\n");
  EXPECT_EQ(run(same, &out), Result::no_intermediate);
  // A directory d.II stands where d.f's intermediate file would go.
  dir_.make_dir("d.II");
  std::string shadowed = file("d.f", "      END\n");
  EXPECT_EQ(run(shadowed, &out), Result::no_intermediate);
  // Each conflict is reported and then followed by the general preprocessing error.
  EXPECT_EQ(host_.screen_.take(),
            "error: equal names for source and temporary preprocessor file: " + same +
                "\nerror while preprocessing " + same +
                "\nerror: temporary preprocessor filename is also directory name: " + root_ +
                "/d.II\nerror while preprocessing " + shadowed + "\n");

  // Without -K the text stays in memory.
  std::string source = file("k.f", "      END\n");
  EXPECT_EQ(run(source, &out), Result::reading_intermediate);
  EXPECT_EQ(out, marker(1, "k.f") + "      END\n");
  EXPECT_FALSE(std::filesystem::exists(root_ + "/k.II"));

  options_.keep_intermediate = true;
  EXPECT_EQ(run(source, &out), Result::reading_intermediate);
  // With -K the file beside the source holds exactly the copy kept in memory.
  EXPECT_EQ(trg::testing::read_file(root_ + "/k.II"), out);
  dir_.make_dir("out");
  // intermediate_path moves the file into another directory.
  options_.intermediate_path = root_ + "/out";
  EXPECT_EQ(run(source, &out), Result::reading_intermediate);
  EXPECT_EQ(trg::testing::read_file(root_ + "/out/k.II"), out);
  // A missing directory cannot take the file: the result is not_written, and the expansion is
  // skipped.
  options_.intermediate_path = root_ + "/gone";
  EXPECT_EQ(run(source, &out), Result::not_written);
  EXPECT_EQ(host_.screen_.take(), "error opening " + root_ +
                                      "/gone/k.II: No such file or directory\n"
                                      "error while preprocessing " +
                                      source + "\n");
}

}  // namespace
}  // namespace trg::source
