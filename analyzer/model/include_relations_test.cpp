/*
 * Checks the include derivations through the model. It builds include trees with add_include_node,
 * sets by hand the counts the pre-processor would give, and compares the completed included_files
 * lists, the included_by lists and each file's include_depth with expected values.
 */
#include "analyzer/model/include_relations.h"

#include <gtest/gtest.h>

#include <vector>

#include "analyzer/model/model.h"
#include "analyzer/run/engine.h"
#include "tests/support/fake_host.h"

namespace trg::model {
namespace {

// A comparable copy of an IncludedFile, so whole lists can be compared in one EXPECT_EQ.
struct Entry {
  SourceFile* file;
  unsigned count;
  bool direct;
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> entries(const SourceFile* file) {
  std::vector<Entry> out;
  for (const IncludedFile& e : file->included_files) out.push_back({e.file, e.count, e.direct});
  return out;
}

class IncludeRelationsTest : public ::testing::Test {
 protected:
  SourceFile* file(const char* path, unsigned flags) {
    SourceFile* record = model_.find_or_add_file(path);
    record->flags = flags;
    return record;
  }

  // Declared in this order because members are built in declaration order: the engine exists
  // before the model takes its messages.
  trg::testing::FakeHost host_;
  Engine engine_{host_};
  Model model_{engine_.messages};
};

// MAIN.F includes A.INC (which includes B.INC, which includes C.INC) and then
// D.INC (which includes C.INC); OTHER.F includes D.INC only.
TEST_F(IncludeRelationsTest, TreesCompleteTheIncludeListsAndDepths) {
  SourceFile* main = file("/p/MAIN.F", kFileSource);
  SourceFile* a = file("/p/A.INC", kFileInclude);
  SourceFile* b = file("/p/B.INC", kFileInclude);
  SourceFile* c = file("/p/C.INC", kFileInclude);
  SourceFile* d = file("/p/D.INC", kFileInclude);
  SourceFile* other = file("/p/OTHER.F", kFileSource);
  SourceFile* stale = file("/p/STALE.INC", kFileInclude);

  IncludeNode* na = model_.add_include_node(main->include_tree, a);
  IncludeNode* nb = model_.add_include_node(na, b);
  IncludeNode* nc = model_.add_include_node(nb, c);
  IncludeNode* nd = model_.add_include_node(main->include_tree, d);
  IncludeNode* ndc = model_.add_include_node(nd, c);
  model_.add_include_node(other->include_tree, d);
  // Nodes are numbered in creation order within one file's tree, with the root at 0: A 1, B 2, C
  // 3, D 4, and C under D 5. OTHER.F's tree numbers from 1 again.
  EXPECT_EQ(na->number, 1u);
  EXPECT_EQ(nc->number, 3u);
  EXPECT_EQ(nd->number, 4u);
  EXPECT_EQ(ndc->number, 5u);
  EXPECT_EQ(main->include_node(3), nc);
  EXPECT_EQ(other->include_tree->children[0]->number, 1u);
  EXPECT_EQ(nc->top_file, main);

  // What the pre-processor counted for the top-level files, plus an entry the
  // tree no longer supports.
  main->included_files = {
      {a, 1, false}, {b, 1, false}, {stale, 1, false}, {c, 2, false}, {d, 1, false}};
  other->included_files = {{d, 1, false}};

  // STALE.INC occurs in no node of MAIN.F's tree, so it is dropped. A and D are children of the
  // root and become direct. B and C keep their counts but stay indirect. A, B and D each gain new
  // direct entries with count 0.
  model_.complete_include_relations();
  EXPECT_EQ(entries(main),
            (std::vector<Entry>{{a, 1, true}, {b, 1, false}, {c, 2, false}, {d, 1, true}}));
  EXPECT_EQ(entries(a), (std::vector<Entry>{{b, 0, true}}));
  EXPECT_EQ(entries(b), (std::vector<Entry>{{c, 0, true}}));
  EXPECT_EQ(entries(d), (std::vector<Entry>{{c, 0, true}}));
  EXPECT_EQ(entries(other), (std::vector<Entry>{{d, 1, true}}));
  EXPECT_TRUE(entries(c).empty());
  EXPECT_EQ(a->included_by, (std::vector<SourceFile*>{main}));
  // C.INC is added in file-table order: B.INC is listed before D.INC.
  EXPECT_EQ(c->included_by, (std::vector<SourceFile*>{b, d}));
  EXPECT_EQ(d->included_by, (std::vector<SourceFile*>{main, other}));
  EXPECT_TRUE(main->included_by.empty());

  // Root children are level 0; C.INC under B.INC under A.INC is level 2.
  model_.compute_include_depths();
  // A (0), then B (1), then C (2) gives 2; the branch from D to C reaches only level 1.
  EXPECT_EQ(main->include_depth, 2u);
  // In OTHER.F's tree D.INC has no children, so the depth is 0.
  EXPECT_EQ(other->include_depth, 0u);
  EXPECT_EQ(a->include_depth, 0u);
  EXPECT_EQ(model_.max_include_depth(), 2u);
}

// Both trees are two levels deep, yet a file flagged as include, or not flagged as source, gets
// depth 0, and the run's greatest depth stays 0.
TEST_F(IncludeRelationsTest, OnlyTopLevelSourcesHaveAnIncludeDepth) {
  SourceFile* both = file("/p/BOTH.F", kFileSource | kFileInclude);
  SourceFile* unscanned = file("/p/UNSCANNED.F", 0);
  SourceFile* inc = file("/p/X.INC", kFileInclude);
  SourceFile* deeper = file("/p/Y.INC", kFileInclude);
  for (SourceFile* top : {both, unscanned}) {
    model_.add_include_node(model_.add_include_node(top->include_tree, inc), deeper);
  }
  model_.compute_include_depths();
  EXPECT_EQ(both->include_depth, 0u);
  EXPECT_EQ(unscanned->include_depth, 0u);
  EXPECT_EQ(model_.max_include_depth(), 0u);
}

}  // namespace
}  // namespace trg::model
