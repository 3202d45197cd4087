// The writer's tables as an independent dBASE reader sees them: a small model is
// written with -G and dbview (a Debian tool with a reader of its own) must list
// exactly the records derived by hand from the numbering rules below.
#include <gtest/gtest.h>

#include <string>

#include "analyzer/run/engine.h"
#include "database/database_writer.h"
#include "platform/environment.h"
#include "tests/support/fake_host.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace trg::database {
namespace {

using namespace trg::model;

TEST(DatabaseWriterDbview, ListsTheRecordsOfASmallProgram) {
  trg::testing::TempDir dir;
  trg::testing::ScopedWorkingDirectory cwd(dir.path());
  trg::testing::FakeHost host;
  Engine engine(host);
  FixedPosition at;
  Model model(engine.messages, &at);

  // PROGRAM MAIN (line 1) calls SUB (3), Y (4) and SUB (5); SUBROUTINE SUB at line
  // 10 and once more at line 20; main.f includes inc.h; Y is never defined.
  model.enter_pseudo_item();
  SourceFile* main_f = model.find_or_add_file("/src/main.f");
  SourceFile* inc_h = model.find_or_add_file("/src/inc.h");
  model.add_include_node(main_f->include_tree, inc_h);
  main_f->note_included(inc_h).count = 1;
  at.set(main_f, 1);
  Item* main = model.note_item("MAIN", "PROGRAM", kStatusDefined | kStatusProgram);
  for (unsigned line : {3u, 4u, 5u}) {
    at.set(main_f, line);
    model.add_call(line == 4 ? "Y" : "SUB", main);
  }
  at.set(main_f, 10);
  Item* sub = model.note_item("SUB", "SUBROUTINE", kStatusDefined);
  at.set(main_f, 20);
  model.note_redefinition(sub, "SUBROUTINE");
  FunctionBody& main_body = *main->body;
  main_body.byte_count = 120;
  main_body.comment_byte_count = 30;
  main_body.line_count = 9;
  main_body.control_count = 2;
  sub->body->byte_count = 80;
  sub->body->line_count = 10;
  main_f->time = 703401856;
  main_f->size = 500;
  main_f->comment_bytes = 60;
  main_f->lines = 25;
  main_f->loc = 20;
  main_f->unit_count = 2;
  main_f->flags = kFileSource;
  inc_h->time = 781809856;
  inc_h->size = 40;
  inc_h->lines = 3;
  inc_h->loc = 3;
  inc_h->flags = kFileInclude;
  model.pseudo_file()->flags = kFileSameName;
  at.set(nullptr, 0);
  model.build_item_index();

  platform::ScopedEnvironmentVariable epoch("SOURCE_DATE_EPOCH", "946598400");  // 1999-12-31
  ASSERT_TRUE(write_database(model, WriteRequest{"KMB", {}, {}}, engine));

  // Files in list order: 1 the pseudo file (made by the pseudo item), 2 main.f,
  // 3 inc.h. Types by bucket: "" (0) 1, "SUBROUTINE" (184) 2, "PROGRAM" (1010) 3.
  // Items by name, bodies alike: 1 <possible error?>, 2 MAIN, 3 SUB, 4 Y.
  // Statuses: MAIN D|0x1000; SUB C|D, the item also 0x800; Y C.
  struct Table {
    const char* file;
    int records;
    int header_length;
    int record_length;
    const char* browse;
  };
  const Table tables[] = {
      {"KMBFN.DBF", 3, 66, 151, "|\nSUBROUTINE|\nPROGRAM|\n"},
      {"KMBFS.DBF", 4, 162, 271,
       "<possible error?>|1|0|0|\nMAIN|2|4097|0|\nSUB|3|2051|2|\nY|4|2|0|\n"},
      {"KMBFD.DBF", 4, 290, 50,
       "1|1|0|0|0|0|0|0|\n3|2|1|120|30|9|2|4097|\n2|2|10|80|0|10|0|3|\n1|2|4|0|0|0|0|2|\n"},
      {"KMBFE.DBF", 4, 194, 22, "E|2|0|3|3|\nE|2|0|4|4|\nE|2|0|3|5|\nM|3|2|2|20|\n"},
      {"KMBFF.DBF", 3, 386, 562,
       "|user defined name||0|0|0|0|0|0|0|4|\nmain.f|/src/||703401856|500|60|25|20|2|1|1|\n"
       "inc.h|/src/||781809856|40|0|3|3|0|0|2|\n"},
      {"KMBFI.DBF", 1, 130, 16, "2|3|0|\n"},
  };
  for (const Table& t : tables) {
    SCOPED_TRACE(t.file);
    const auto info =
        trg::testing::run_program("dbview", {"-i", "-e", "-o", "-r", t.file}, dir.path());
    ASSERT_NE(info.status, 127) << "dbview is missing: scripts/setup installs it";
    const std::string head = "File version  : 3\nLast update   : 12/31/1999\nNumber of recs: " +
                             std::to_string(t.records) +
                             "\nHeader length : " + std::to_string(t.header_length) +
                             "\nRecord length : " + std::to_string(t.record_length) + "\n";
    EXPECT_EQ(info.out.substr(0, head.size()), head);
    const auto browse =
        trg::testing::run_program("dbview", {"-b", "-t", "-d", "|", "-r", t.file}, dir.path());
    EXPECT_EQ(browse.out, t.browse);
  }
}

}  // namespace
}  // namespace trg::database
