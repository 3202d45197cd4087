/*
 * Drives FileProcessor over files in temporary directories, using a recognizer that reads every
 * token. The tests check the passes asked for, the scanned flag and counts in each file record,
 * the screen text, and the positions reported through line markers and include expansion. Some
 * tests build their own model, scanner and processor so that their records start empty.
 */
#include "analyzer/source/file_processor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzer/model/model.h"
#include "analyzer/run/engine.h"
#include "analyzer/source/scanner.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace trg::source {
namespace {

using trg::testing::TempDir;

// Reads every token and notes what the processing asked for, and where the model
// would locate a name at the token "HERE".
class ReadingRecognizer final : public LanguageRecognizer {
 public:
  // The recognizer holds the processor as its position, which is why the fixture builds it after
  // the processor.
  ReadingRecognizer(Scanner& scanner, const model::CurrentPosition& position)
      : scanner_(scanner), position_(position) {}

  // Returning true makes the processor rewind the scanner before the main pass, so recognize reads
  // the file again from its start.
  bool collect_function_names() override {
    passes.push_back("prepass");
    read_all();
    return true;
  }
  void recognize(SourceForm form, model::SourceFile& top_file) override {
    passes.push_back(form == SourceForm::fixed_form ? "fixed " + top_file.name
                                                    : "free " + top_file.name);
    read_all();
  }

  std::vector<std::string> passes;
  std::string here;

 private:
  void read_all() {
    while (scanner_.next_token() > 0) {
      // At each HERE token this notes the file and line the processor reports; a later HERE
      // overwrites an earlier one.
      if (scanner_.token_text() == "HERE" && position_.file() != nullptr) {
        here = position_.file()->path() + ":" + std::to_string(position_.line());
      }
    }
  }

  Scanner& scanner_;
  const model::CurrentPosition& position_;
};

class FileProcessorTest : public ::testing::Test {
 protected:
  FileProcessorTest() {
    engine_.messages.bind_warning_mask(&options_.warning_mask);
    processor_.set_recognizer(&recognizer_);
  }

  std::string file(const std::string& name, const std::string& text) {
    return dir_.write(name, text);
  }
  // find_or_add_file makes a record if none exists, so the flags of a file that failed to open can
  // still be read.
  model::SourceFile* record(const std::string& path) { return model_.find_or_add_file(path); }

  TempDir dir_;
  trg::testing::FakeHost host_;
  Engine engine_{host_};
  AnalyzerOptions options_;
  model::Model model_{engine_.messages};
  Scanner scanner_{options_, engine_.messages, nullptr};
  // processor_ follows model_ and scanner_ and is destroyed before them, so its destructor can
  // still take itself off as their position provider and marker listener.
  FileProcessor processor_{options_, engine_, model_, scanner_};
  ReadingRecognizer recognizer_{scanner_, processor_};
};

TEST_F(FileProcessorTest, TheLanguageFollowsTheExtensionUnlessForced) {
  struct Case {
    const char* name;
    Language language;
    std::vector<std::string> passes;
  };
  // a.f is fixed form with a prepass, f.f90 is forced to fixed form, g.for is forced to free form,
  // and e, with no extension, is fixed form. h.asm and i.S get neither a pass nor the scanned
  // flag.
  const Case cases[] = {
      {"a.f", Language::by_extension, {"prepass", "fixed a.f"}},
      {"b.F90", Language::by_extension, {"free b.F90"}},
      {"c.f90", Language::by_extension, {"free c.f90"}},
      {"d.f95", Language::by_extension, {"free d.f95"}},
      {"e", Language::by_extension, {"prepass", "fixed e"}},
      {"f.f90", Language::fortran77, {"prepass", "fixed f.f90"}},
      {"g.for", Language::fortran90, {"free g.for"}},
      // Until the assembler recognizer exists: a record and nothing else.
      {"h.asm", Language::by_extension, {}},
      {"i.S", Language::by_extension, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    options_.language = c.language;
    recognizer_.passes.clear();
    // Each case writes a different file, since a file already scanned is not scanned again.
    std::string path = file(c.name, "      X = 1\n");
    processor_.process_file(path);
    EXPECT_EQ(recognizer_.passes, c.passes);
    bool scanned = (record(path)->flags & model::kFileSource) != 0;
    EXPECT_EQ(scanned, !c.passes.empty());
  }
  // Every reader that was pushed has been popped.
  EXPECT_EQ(scanner_.depth(), 0u);
}

TEST_F(FileProcessorTest, ProcessingLinesAndAFileNamedTwice) {
  std::string a = file("a.f", "      X = 1\n");
  processor_.process_file(a);
  // The second call finds the scanned flag set, so it prints and recognizes nothing. The missing
  // file gives only the open error.
  processor_.process_file(a);
  processor_.process_file(dir_ / "missing.f");
  EXPECT_EQ(host_.screen_.take(), "processing " + a + "\nerror opening " + dir_.path() +
                                      "/missing.f: No such file or directory\n");
  EXPECT_EQ(recognizer_.passes, (std::vector<std::string>{"prepass", "fixed a.f"}));
  EXPECT_FALSE(record(dir_ / "missing.f")->flags & model::kFileSource);
}

TEST_F(FileProcessorTest, CountsStoredInTheRecord) {
  // Three line ends; code on two lines (the last has no line end); "C c" is a
  // comment line of 3 bytes.
  std::string path = file("a.f",
                          "C c\n"
                          "      X = 1\n"
                          "\n"
                          "      Y = 2");
  processor_.process_file(path);
  const model::SourceFile* counted = record(path);
  // Size is 4 + 12 + 1 + 11 = 28 bytes. The last line reached is 4, so lines is 3. The code lines
  // are X = 1 and Y = 2.
  EXPECT_EQ(counted->size, 28u);
  EXPECT_EQ(counted->lines, 3u);
  EXPECT_EQ(counted->loc, 2u);
  EXPECT_EQ(counted->comment_bytes, 3u);
}

TEST_F(FileProcessorTest, AnAbandonedScanLeavesTheFileUnscannedAndTheNextOneGoesOn) {
  // Free form: a line may be longer than 132 characters, a token not longer than 3999.
  std::string long_name(4100, 'A');
  std::string bad = file("bad.f90", long_name + " = 1\n");
  std::string good = file("good.f", "      X = 1\n");
  processor_.process_file(bad);
  EXPECT_EQ(scanner_.depth(), 0u);
  processor_.process_file(good);
  EXPECT_FALSE(record(bad)->flags & model::kFileSource);
  EXPECT_TRUE(record(good)->flags & model::kFileSource);
  std::string screen = host_.screen_.take();
  EXPECT_NE(screen.find("bad.f90(1): error: internal buffer overflow\n"), std::string::npos);
  EXPECT_NE(screen.find("processing " + good + "\n"), std::string::npos);
}

TEST_F(FileProcessorTest, PositionsFollowLineMarkers) {
  std::string path = file("a.f",
                          "      X = 1\n"
                          "# 10 'other.f'\n"
                          "      HERE = 2\n");
  // The marker's file must exist, or the marker is ignored, as the later test shows.
  file("other.f", "");
  processor_.process_file(path);
  // The marker's path is taken beside the file that holds it.
  EXPECT_EQ(recognizer_.here, dir_.path() + "/other.f:10");
  EXPECT_NE(model_.find_file_by_name("other.f"), nullptr);
  EXPECT_EQ(processor_.file(), nullptr);  // no file open between files
}

TEST_F(FileProcessorTest, WithIncludeScanningEachFileCountsItsOwnText) {
  options_.include_scan = true;
  options_.include_paths.append("");
  struct Case {
    const char* name;
    SourceForm form;
    std::string source;
    std::string include;                                         // once.inc
    unsigned lines, loc, comment_bytes;                          // of the source
    unsigned include_lines, include_loc, include_comment_bytes;  // of once.inc
  };
  // In the first case, the source has 5 lines and a 16-byte comment, with code on both INCLUDE
  // lines, X = 1 and END. once.inc is copied twice but counts its one line and 11-byte comment
  // once. In free form, "! main" gives the source 6 comment bytes and the continued statement two
  // code lines, and "! header" gives once.inc 8 comment bytes.
  const Case cases[] = {
      {"included twice: counted once", SourceForm::fixed_form,
       "C     five lines\n"
       "      INCLUDE 'once.inc'\n"
       "      X = 1\n"
       "      INCLUDE 'once.inc'\n"
       "      END\n",
       "      COMMON /C/ A ! the block\n", 5, 4, 16, 1, 1, 11},
      {"a missing include keeps its line", SourceForm::fixed_form,
       "      INCLUDE 'missing.inc'\n"
       "      INCLUDE 'missing.inc'\n"
       "      X = 1\n",
       "", 3, 3, 0, 0, 0, 0},
      {"free form, continued into a comment", SourceForm::free_form,
       "program p ! main\n"
       "include 'once.inc'\n"
       "x = 1 + &\n"
       "    2\n"
       "end program p\n",
       "! header\ncommon /c/ a\n", 5, 5, 6, 2, 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own directory, model, scanner and processor, so once.inc and the source
    // start with fresh records.
    TempDir dir;
    const std::string extension = c.form == SourceForm::free_form ? ".f90" : ".f";
    const std::string path = dir.write("a" + extension, c.source);
    dir.write("once.inc", c.include);
    model::Model model(engine_.messages);
    Scanner scanner(options_, engine_.messages, nullptr);
    FileProcessor processor(options_, engine_, model, scanner);
    ReadingRecognizer recognizer(scanner, processor);
    processor.set_recognizer(&recognizer);
    processor.process_file(path);
    const model::SourceFile* source = model.find_file(path);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->lines, c.lines);
    EXPECT_EQ(source->loc, c.loc);
    EXPECT_EQ(source->comment_bytes, c.comment_bytes);
    // The missing-include case has no once.inc text to check.
    if (c.include.empty()) continue;
    const model::SourceFile* once = model.find_file_by_name("once.inc");
    ASSERT_NE(once, nullptr);
    EXPECT_EQ(once->lines, c.include_lines);
    EXPECT_EQ(once->loc, c.include_loc);
    EXPECT_EQ(once->comment_bytes, c.include_comment_bytes);
  }
  // This discards the screen text, which these cases do not check.
  host_.screen_.take();
}

TEST_F(FileProcessorTest, AMarkerNamingNoFileIsPassedOver) {
  std::string path = file("a.f",
                          "      X = 1\n"
                          "# 1 \"SRC/iparam2stage.F\"\n"
                          "      HERE = 2\n");
  processor_.process_file(path);
  EXPECT_EQ(recognizer_.here, path + ":3");
  EXPECT_EQ(model_.find_file_by_name("iparam2stage.F"), nullptr);
  EXPECT_EQ(record(path)->lines, 3u);
  EXPECT_NE(host_.screen_.take().find(
                path + "(2): warning: line marker names file 'SRC/iparam2stage.F', which does not "
                       "exist - marker ignored\n"),
            std::string::npos);
}

TEST_F(FileProcessorTest, WithIncludeScanningTheRecognizerReadsTheExpandedText) {
  options_.include_scan = true;
  options_.include_paths.append("");
  std::string path = file("a.f",
                          "      X = 1\n"
                          "      INCLUDE 'h.inc'\n"
                          "      Y = 2\n");
  file("h.inc", "C h\n      HERE = 1\n");
  processor_.process_file(path);
  EXPECT_EQ(recognizer_.here, dir_.path() + "/h.inc:2");
  // Each file counts its own text: the INCLUDE line is a line of code of a.f, the
  // comment and HERE belong to h.inc.
  const model::SourceFile* counted = record(path);
  EXPECT_EQ(counted->lines, 3u);
  EXPECT_EQ(counted->loc, 3u);
  EXPECT_EQ(counted->comment_bytes, 0u);
  EXPECT_TRUE(counted->flags & model::kFileSource);
  const model::SourceFile* included = model_.find_file_by_name("h.inc");
  ASSERT_NE(included, nullptr);
  EXPECT_EQ(included->lines, 2u);
  EXPECT_EQ(included->loc, 1u);
  EXPECT_EQ(included->comment_bytes, 3u);

  // A source whose intermediate name is its own is not analysed.
  recognizer_.passes.clear();
  std::string same = file("b.II", "      X = 1\n");
  // Expansion fails for this file, so neither pass runs, the scanned flag stays clear and no
  // reader is left on the scanner.
  processor_.process_file(same);
  EXPECT_TRUE(recognizer_.passes.empty());
  EXPECT_FALSE(record(same)->flags & model::kFileSource);
  EXPECT_EQ(scanner_.depth(), 0u);
}

}  // namespace
}  // namespace trg::source
