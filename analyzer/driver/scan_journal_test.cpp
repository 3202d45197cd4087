// A file scanned aside and replayed: the replay gives a model the same changes the
// scan made, prints the scan's texts in order, and is refused when the file
// depends on what the run's model holds already.
#include "analyzer/driver/scan_journal.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "analyzer/driver/scan_worker.h"
#include "analyzer/model/model.h"
#include "analyzer/run/options.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace trg {
namespace {

using trg::testing::CaptureScreen;
using trg::testing::TempDir;

class NoWriteErrors final : public WriteErrorHandler {
 public:
  void on_write_error(OutputFile&) override {}
};

// Everything the reports and the database can see of a model, in creation order.
std::string describe(const model::Model& model) {
  std::ostringstream out;
  for (const model::SourceFile* file : model.files()) {
    out << "file " << file->directory << file->name << " size " << file->size << " lines "
        << file->lines << " loc " << file->loc << " comments " << file->comment_bytes
        << " units " << file->unit_count << " redefinitions " << file->redefinition_count
        << " flags " << file->flags << " time " << file->time << "\n";
  }
  for (const model::Item& item : model.items()) {
    const model::FunctionBody& body = *item.body;
    out << "item " << item.name << " status " << item.status << " definitions "
        << item.definition_count << " type '" << body.type_text() << "' body status "
        << body.status << " at " << (body.file ? body.file->name : "-") << ":" << body.line
        << " size " << body.line_count << "/" << body.byte_count << "/"
        << body.comment_byte_count << "/" << body.control_count << "\n";
    for (const model::CallEntry& call : body.calls) {
      out << "  calls " << call.callee->name << " at " << call.line << "\n";
    }
    for (const model::CallerEntry& caller : body.callers) {
      out << "  called by " << caller.caller->name << "\n";
    }
    for (const model::MultipleDefinition& site : item.multiple_definitions) {
      out << "  also defined at " << site.file->name << ":" << site.line << "\n";
    }
  }
  out << "program " << model.program_name() << "\n";
  return out.str();
}

class ScanJournalTest : public ::testing::Test {
 protected:
  ScanJournalTest() : messages_(screen_, no_write_errors_), model_(messages_) {}

  ScanJournal scan(const std::string& name, const std::string& text) {
    path_ = dir_.write(name, text);
    ScanJournal journal;
    worker_.scan(path_, journal);
    return journal;
  }

  TempDir dir_;
  AnalyzerOptions options_;
  ScanWorker worker_{options_};
  std::string path_;
  CaptureScreen screen_;
  NoWriteErrors no_write_errors_;
  Messages messages_;
  model::Model model_;
};

TEST_F(ScanJournalTest, ReplayMakesTheChangesOfTheScanAndPrintsItsTexts) {
  ScanJournal journal = scan("units.f",
                             "      PROGRAM MAIN\n"
                             "      COMMON /BLK/ X\n"
                             "      COMMON Y\n"
                             "      CALL SUBA(SQRT(X))\n"
                             "      END\n"
                             "      SUBROUTINE SUBA(Z)\n"
                             "      EXTERNAL EXT\n"
                             "      ENTRY SUBB\n"
                             "      Y = F(Z)\n"
                             "      END\n"
                             "      REAL FUNCTION F(A)\n"
                             "      F = A\n"
                             "      END\n"
                             "      SUBROUTINE SUBA\n"
                             "      END\n"
                             "      PROGRAM OTHER\n"
                             "      END\n");
  EXPECT_TRUE(journal.fits(model_));
  journal.replay(model_, messages_, 100);

  EXPECT_EQ(describe(model_), describe(worker_.model()));
  // The redefinition warning was the worker's, recorded where it was printed; the
  // replay stays quiet and prints the record.
  const std::string file = dir_.path() + "/units.f";
  EXPECT_EQ(screen_.take(),
            "processing " + file + "\n" + file +
                "(14): warning: function 'SUBA' redefinition, first definition in <" + file +
                ", 6>\n" + file +
                "(16): warning: PROGRAM multiple declared with 'OTHER', first declaration with "
                "'MAIN' in <units.f, 1>\n");
}

TEST_F(ScanJournalTest, FitsOnlyAFileThatDoesNotDependOnTheModel) {
  const std::string text = "      PROGRAM MAIN\n      CALL SUBA\n      END\n"
                           "      SUBROUTINE SUBA\n      END\n";
  ScanJournal journal = scan("main.f", text);

  // Names the model only calls, or knows as library names, do not matter.
  model_.add_call("SUBA", model_.note_item("CALLER", "", model::kStatusDefined));
  model_.note_item("MAIN", "", model::kStatusLibrary);
  EXPECT_TRUE(journal.fits(model_));

  {
    model::Model defined(messages_);
    defined.note_item("SUBA", "SUBROUTINE", model::kStatusDefined);
    EXPECT_FALSE(journal.fits(defined)) << "the scan would have skipped SUBA";
  }
  {
    model::Model with_program(messages_);
    with_program.set_program(with_program.note_item("FIRST", "PROGRAM", model::kStatusDefined));
    EXPECT_FALSE(journal.fits(with_program)) << "MAIN would not be the run's PROGRAM";
  }
  {
    model::Model knows_file(messages_);
    knows_file.find_or_add_file(path_);
    EXPECT_FALSE(journal.fits(knows_file)) << "the file has a record already";
  }
}

TEST_F(ScanJournalTest, LineCountersFromTheFileStartMoveToTheRunsCounter) {
  // Without FUNCTION the file is read once and its counter runs from the start.
  ScanJournal plain = scan("plain.f", "      SUBROUTINE A\n      CALL B\n      END\n");
  EXPECT_EQ(plain.replay(model_, messages_, 1000), 1000u + 3u);
  // A FUNCTION file is read twice, and the second reading counts from 1 again.
  model::Model second(messages_);
  ScanJournal function = scan("function.f", "      REAL FUNCTION F()\n      F = 1\n      END\n");
  EXPECT_EQ(function.replay(second, messages_, 1000), 4u);
  // The worker's model holds the last file alone: nothing of the first is left.
  EXPECT_EQ(describe(worker_.model()), describe(second));
  EXPECT_EQ(worker_.model().find_item("A"), nullptr);
}

}  // namespace
}  // namespace trg
