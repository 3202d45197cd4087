// A model written with -G and read back with -g is the model that was written:
// items, names, statuses, types, shared bodies, calls in order with their lines,
// callers, further definitions, files with their counters, include lists and
// trees, and everything the report stage derives from them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "analyzer/run/engine.h"
#include "database/database_reader.h"
#include "database/database_writer.h"
#include "database/sample_model_for_test.h"
#include "platform/environment.h"
#include "tests/support/fake_host.h"
#include "tests/support/model_text.h"
#include "tests/support/temp_dir.h"

namespace trg::database {
namespace {

using trg::testing::model_text;
using trg::testing::read_file;

class RoundTripTest : public ::testing::Test {
 protected:
  RoundTripTest() {
    // The pseudo file has no name on disk; nothing else exists there either, so
    // no up-to-date warning interferes.
    testing::build_sample_model(written_, position_);
  }

  bool write(model::Model& model, const std::string& base) {
    return write_database(model, WriteRequest{base, {}, {}}, engine_);
  }

  // The run's order with -g: names entered from the options first, then the read,
  // then the file table completion and the item index of the report stage.
  ReadOutcome read_into(model::Model& model, const std::string& base,
                        const std::function<void(model::Model&)>& before = {}) {
    model.enter_pseudo_item();
    if (before) before(model);
    const ReadOutcome outcome = read_database(model, ReadRequest{base, false}, engine_);
    model.complete_include_relations();
    model.compute_include_depths();
    model.build_item_index();
    return outcome;
  }

  trg::testing::TempDir dir_;
  trg::testing::ScopedWorkingDirectory cwd_{dir_.path()};
  platform::ScopedEnvironmentVariable epoch_{"SOURCE_DATE_EPOCH", "946598400"};
  trg::testing::FakeHost host_;
  Engine engine_{host_};
  model::FixedPosition position_;
  model::Model written_{engine_.messages, &position_};
};

TEST_F(RoundTripTest, TheModelReadBackEqualsTheModelWritten) {
  ASSERT_TRUE(write(written_, "KMB"));
  const std::string expected = model_text(written_);
  // The sample is what it claims to be: a shared body, repeated calls, a further
  // definition, nested includes counted twice.
  for (const char* line :
       {"names=2: SOLVE ZSOLVE", "  calls SOLVE at 7\n  calls ZSOLVE at 7\n",
        "also defined 'SUBROUTINE' [/src/main.f]:50", "includes [/inc/common.inc] x2 direct",
        "node 2 under 1: [/inc/deep.inc]"}) {
    EXPECT_NE(expected.find(line), std::string::npos) << line;
  }

  struct Case {
    const char* name;
    std::function<void(model::Model&)> before;
  };
  const Case cases[] = {
      {"only the pseudo item before the read", {}},
      // The same -D link given to the reading run: the database's names update
      // the linked items, which keep sharing one body.
      {"the -D link made again before the read",
       [](model::Model& m) { m.add_equivalence("ZSOLVE", "SOLVE"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::Model read{engine_.messages};
    ASSERT_EQ(read_into(read, "KMB", c.before), ReadOutcome::read) << host_.screen_.text();
    EXPECT_EQ(model_text(read), expected);
  }
}

TEST_F(RoundTripTest, WritingTheModelReadBackGivesTheSameTables) {
  ASSERT_TRUE(write(written_, "FIRST"));
  model::Model read{engine_.messages};
  ASSERT_EQ(read_into(read, "FIRST"), ReadOutcome::read);
  ASSERT_TRUE(write(read, "AGAIN"));
  for (const char* suffix : {"FN.DBF", "FS.DBF", "FD.DBF", "FE.DBF", "FF.DBF", "FI.DBF"}) {
    SCOPED_TRACE(suffix);
    const std::string first = read_file(dir_ / (std::string("FIRST") + suffix));
    EXPECT_GT(first.size(), 100u);
    EXPECT_EQ(read_file(dir_ / (std::string("AGAIN") + suffix)), first);
  }
}

TEST_F(RoundTripTest, WidenedTablesReadBackTheSame) {
  // A line beyond 99999 makes the writer widen every table.
  model::Item* main = written_.find_item("MAIN");
  main->body->line = 123456;
  main->body->byte_count = 12345678;
  ASSERT_TRUE(write(written_, "KMB"));
  model::Model read{engine_.messages};
  ASSERT_EQ(read_into(read, "KMB"), ReadOutcome::read);
  EXPECT_EQ(model_text(read), model_text(written_));
}

}  // namespace
}  // namespace trg::database
