// The database phases of a run: -g reads the tables before the file pass and a
// database that cannot be read unwinds the run; -G writes them last.
#include <gtest/gtest.h>

#include <vector>

#include "analyzer/driver/analyzer_main.h"
#include "analyzer/reports/call_tree.h"
#include "analyzer/reports/file_information.h"
#include "analyzer/reports/totals.h"
#include "analyzer/source/file_table.h"
#include "database/database_writer.h"
#include "database/sample_model_for_test.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "tests/support/fake_host.h"
#include "tests/support/report_rendering.h"
#include "tests/support/temp_dir.h"

namespace trg {
namespace {

using trg::testing::read_file;

class DatabasePhaseTest : public ::testing::Test {
 protected:
  RunOutcome run(std::vector<const char*> args) {
    args.insert(args.begin(), "trg");
    return run_analyzer(static_cast<int>(args.size()), args.data(), host_);
  }

  trg::testing::TempDir dir_;
  trg::testing::ScopedWorkingDirectory cwd_{dir_.path()};
  platform::ScopedEnvironmentVariable epoch_{"SOURCE_DATE_EPOCH", "946598400"};
  trg::testing::FakeHost host_;
};

TEST_F(DatabasePhaseTest, ADatabaseThatCannotBeReadUnwindsTheRun) {
  const RunOutcome outcome = run({"-time", "-gDB"});
  EXPECT_EQ(outcome.result, 1);
  EXPECT_EQ(outcome.ending, RunEnding::unwound);
  EXPECT_EQ(host_.screen_.take(),
            "TRG 1.0 - FORTRAN source code analyzer\n"
            "reading database DB\n"
            "error: cannot open database file DBFS.DBF\n"
            "error opening database - execution stopped\n");
  EXPECT_FALSE(platform::file_status("TRG.LST").exists);
}

TEST_F(DatabasePhaseTest, ARunReadsTheDatabaseAndWritesItAgainUnchanged) {
  {
    trg::testing::FakeHost host;
    Engine engine(host);
    model::FixedPosition position;
    model::Model sample(engine.messages, &position);
    database::testing::build_sample_model(sample, position);
    // In the order every run leaves its file table (the sample comes in the
    // -FILESDIR order), so that the run's completion of the table keeps it.
    source::finish_file_table(sample, false);
    ASSERT_TRUE(database::write_database(sample, database::WriteRequest{"KMB", {}, {}}, engine));
  }
  const RunOutcome outcome = run({"-g", "-GCOPY", "-N"});
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.ending, RunEnding::completed);
  const std::string screen = host_.screen_.take();
  EXPECT_NE(screen.find("reading database KMB\nPhase 1 of 6\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("writing database COPY\nPhase 1 of 3\n"), std::string::npos) << screen;
  EXPECT_EQ(read_file(dir_ / "COPYFX.CMD"), "-g\n-GCOPY\n-N\n");
  for (const char* suffix : {"FN.DBF", "FS.DBF", "FD.DBF", "FE.DBF", "FF.DBF", "FI.DBF"}) {
    SCOPED_TRACE(suffix);
    EXPECT_EQ(read_file(dir_ / (std::string("COPY") + suffix)),
              read_file(dir_ / (std::string("KMB") + suffix)));
  }
}

// What the run's report stage writes after the head of TRG.LST: the call tree,
// the totals and, at the end, the file information.
std::string reports_of(model::Model& model, Engine& engine, const std::string& path) {
  AnalyzerOptions options;
  reports::ReportState state;
  model.build_item_index();
  return trg::testing::render_report(path, options, model, engine, state,
                                     [](reports::ReportContext& context) {
                                       reports::CallTree(context).print_call_tree();
                                       reports::print_totals(context);
                                       reports::write_file_information(context);
                                     });
}

TEST_F(DatabasePhaseTest, TheReportsOfADatabaseReadAreThoseOfTheModelWritten) {
  std::string expected;
  {
    trg::testing::FakeHost host;
    Engine engine(host);
    model::FixedPosition position;
    model::Model sample(engine.messages, &position);
    database::testing::build_sample_model(sample, position);
    ASSERT_TRUE(database::write_database(sample, database::WriteRequest{"KMB", {}, {}}, engine));
    expected = reports_of(sample, engine, dir_ / "expected.lst");
  }
  ASSERT_NE(expected.find("FUNCTION CALLTREE HIERARCHY"), std::string::npos);

  ASSERT_EQ(run({"-g"}).result, 0) << host_.screen_.take();
  const std::string listing = read_file(dir_ / "TRG.LST");
  ASSERT_GE(listing.size(), expected.size());
  EXPECT_EQ(listing.substr(listing.size() - expected.size()), expected);
}

}  // namespace
}  // namespace trg
