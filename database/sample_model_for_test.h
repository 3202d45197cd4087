// A small program model built through the model's own operations the way the
// file pass and the recognizer build one, for the writer and reader tests: a main
// program, a subroutine defined twice and linked to an alias by -D, a function
// with an ENTRY, a COMMON block, an assembler procedure, a library name,
// recursion, repeated calls, an undefined callee and nested, repeated includes.
#pragma once

#include <tuple>

#include "analyzer/model/current_position.h"
#include "analyzer/model/model.h"
#include "analyzer/model/name_list.h"

namespace trg::database::testing {

using namespace trg::model;

struct SampleFiles {
  SourceFile* main = nullptr;
  SourceFile* util = nullptr;
  SourceFile* common = nullptr;
  SourceFile* deep = nullptr;
};

// Enters the pseudo item, links ZSOLVE to SOLVE (-D) and adds LIBF (-LIB) before
// "scanning" /src/main.f and /src/util.f; then completes the include relations
// and builds the item index, as the run does before its reports.
inline SampleFiles build_sample_model(Model& model, FixedPosition& position) {
  position.set(nullptr, 0);
  model.enter_pseudo_item();
  model.add_equivalence("ZSOLVE", "SOLVE");
  NameList library;
  library.append("LIBF");
  model.apply_library_names(library);

  SampleFiles f;
  f.main = model.find_or_add_file("/src/main.f");
  f.common = model.find_or_add_file("/inc/common.inc");
  f.deep = model.find_or_add_file("/inc/deep.inc");
  f.util = model.find_or_add_file("/src/util.f");

  // util.f: includes deep.inc; SOLVE, FN with ENTRY FN2, an assembler procedure.
  model.add_include_node(f.util->include_tree, f.deep);
  f.util->note_included(f.deep).count = 1;
  position.set(f.util, 10, 10);
  Item* solve = model.note_item("SOLVE", "SUBROUTINE", kStatusDefined);
  position.set(f.util, 12, 12);
  model.add_call("EXTERN", solve);
  position.set(f.util, 13, 13);
  model.add_call("SOLVE", solve);
  model.add_call("/BLK/", solve);
  solve->body->byte_count = 200;
  solve->body->line_count = 8;
  solve->body->control_count = 1;

  position.set(f.util, 30, 30);
  Item* fn = model.note_item("FN", "INTEGER FUNCTION", kStatusDefined);
  position.set(f.util, 35, 35);
  Item* fn2 = model.note_item("FN2", "ENTRY", kStatusDefined | kStatusEntry);
  position.set(f.util, 36, 36);
  model.add_call("LIBF", fn);
  model.add_call("LIBF", fn2);
  fn->body->byte_count = 99;
  fn->body->comment_byte_count = 9;
  fn->body->line_count = 9;

  position.set(f.util, 60, 60);
  Item* asmp = model.note_item("ASMP", "", kStatusDefined | kStatusAssembler);
  position.set(f.util, 61, 61);
  model.add_call("LOW", asmp);

  // main.f: includes common.inc (which includes deep.inc) twice.
  IncludeNode* first = model.add_include_node(f.main->include_tree, f.common);
  model.add_include_node(first, f.deep);
  model.add_include_node(f.main->include_tree, f.common);
  f.main->note_included(f.common).count = 2;
  f.main->note_included(f.deep).count = 1;

  position.set(f.main, 1, 101);
  Item* main = model.note_item("MAIN", "PROGRAM", kStatusDefined | kStatusProgram);
  position.set(f.main, 4, 104);
  model.note_item("/BLK/", "COMMON", kStatusCommon);
  model.add_call("/BLK/", main);
  position.set(f.main, 5, 105);
  model.add_call("SOLVE", main);
  position.set(f.main, 6, 106);
  model.add_call("FN", main);
  position.set(f.main, 7, 107);
  model.add_call("SOLVE", main);
  model.add_call("ZSOLVE", main);
  position.set(f.main, 8, 108);
  model.add_call("LOW", main);
  main->body->byte_count = 420;
  main->body->comment_byte_count = 37;
  main->body->line_count = 12;
  main->body->control_count = 3;
  // A second SOLVE at the end of main.f: recorded, not analysed.
  position.set(f.main, 50, 150);
  model.note_redefinition(solve, "SUBROUTINE");

  // What the file pass records for each file.
  struct Counters {
    SourceFile* file;
    std::uint32_t time;
    unsigned long size, comment_bytes;
    unsigned lines, loc, units, flags;
  };
  for (const Counters& c : {Counters{f.main, 0x8F000001u, 1200, 300, 60, 41, 1, kFileSource},
                            Counters{f.util, 766510786u, 2400, 10, 70, 66, 3, kFileSource},
                            Counters{f.common, 703401856u, 80, 0, 4, 4, 0, kFileInclude},
                            Counters{f.deep, 781809856u, 40, 12, 2, 1, 0, kFileInclude}}) {
    c.file->time = c.time;
    c.file->size = c.size;
    c.file->comment_bytes = c.comment_bytes;
    c.file->lines = c.lines;
    c.file->loc = c.loc;
    c.file->unit_count = c.units;
    c.file->flags = c.flags;
  }
  model.pseudo_file()->flags = kFileSameName;

  // Sorted by directory as the -FILESDIR listing leaves the table, so the pseudo
  // file, created first, comes last.
  model.sort_files([](const SourceFile& a, const SourceFile& b) {
    return std::tie(a.directory, a.name) < std::tie(b.directory, b.name);
  });
  position.set(nullptr, 0);
  model.complete_include_relations();
  model.compute_include_depths();
  model.build_item_index();
  return f;
}

}  // namespace trg::database::testing
