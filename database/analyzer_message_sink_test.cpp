/*
 * Checks that record-layer failures passed through an AnalyzerMessageSink reach the analyzer's
 * message output: the screen while no log is open, and only the log file once one is.
 */
#include "database/analyzer_message_sink.h"

#include <gtest/gtest.h>

#include "analyzer/run/engine.h"
#include "database/database_table.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace trg {
namespace {

TEST(AnalyzerMessageSink, SendsTheLayerMessagesToTheMessageOutput) {
  trg::testing::TempDir dir;
  trg::testing::ScopedWorkingDirectory cwd(dir.path());
  trg::testing::FakeHost host;
  Engine engine(host);
  AnalyzerMessageSink sink(engine.messages);
  // The base "%s%n" is printed through "%.*s" as plain data, so its format characters come out
  // literally instead of being read by message().
  EXPECT_EQ(dbf::open_database_table(dbf::TableKind::files, "%s%n", sink), nullptr);
  ASSERT_TRUE(engine.messages.open_log(false, false));
  // The empty base falls back to the default name KMBFN.DBF, and this failure goes only to the
  // open log.
  EXPECT_EQ(dbf::open_database_table(dbf::TableKind::types, "", sink), nullptr);
  engine.messages.close_log();
  // Without a log the message reaches the screen; with one, the log only.
  EXPECT_EQ(host.screen_.take(), "error: cannot open database file %s%nFF.DBF\n");
  EXPECT_EQ(trg::testing::read_file(dir / "TRG.LOG"),
            "error: cannot open database file KMBFN.DBF\n");
}

}  // namespace
}  // namespace trg
