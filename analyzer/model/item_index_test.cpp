/*
 * Exercises the item index through a Model. Each test notes items and calls, then calls
 * build_item_index, which sorts by name, counts calls, computes call depths and picks the topmost
 * item; the test then checks the order and the numbers left on the bodies. Most tests share the
 * fixture's model, whose position object decides the file and line a definition records.
 * CallDepths builds a fresh model for each case, with no position.
 */
#include "analyzer/model/item_index.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "analyzer/model/model.h"
#include "analyzer/run/engine.h"
#include "analyzer/run/unwind.h"
#include "tests/support/fake_host.h"

namespace trg::model {
namespace {

class ItemIndexTest : public ::testing::Test {
 protected:
  // A defined unit calling `callees` in this order.
  Item* unit(std::string_view name, std::initializer_list<std::string_view> callees = {}) {
    // Notes the unit as a defined SUBROUTINE at whatever position_ holds now. Each named callee
    // that is not yet an item is created by add_call as a called, undefined unit with no calls of
    // its own.
    Item* item = model_.note_item(name, "SUBROUTINE", kStatusDefined);
    for (std::string_view callee : callees) model_.add_call(callee, item);
    return item;
  }
  Item* item(std::string_view name) {
    // The expectation reports the missing name; the result is returned either way.
    Item* found = model_.find_item(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Reads the depth that build_item_index left in the item's body, which aliases share.
  unsigned depth(std::string_view name) { return item(name)->body->call_depth; }
  std::vector<std::string> index_names() {
    std::vector<std::string> names;
    // Walks the index in its current order, so the list reflects the last sort.
    for (Item* entry : model_.item_index()) names.push_back(entry->name);
    return names;
  }

  // Members are built in declaration order: the engine needs the host, the model needs the
  // engine's messages and the position, and the two files need the model.
  trg::testing::FakeHost host_;
  Engine engine_{host_};
  FixedPosition position_;
  Model model_{engine_.messages, &position_};
  // Both files have the directory /src/, so in the name order only the file names A.FOR and B.FOR
  // are compared.
  SourceFile* a_for_ = model_.find_or_add_file("/src/A.FOR");
  SourceFile* b_for_ = model_.find_or_add_file("/src/B.FOR");
};

TEST_F(ItemIndexTest, NameOrderFoldsToUpperCaseThenUsesTypeFileLineAndCreation) {
  struct Entry {
    const char* name;
    const char* type;
    SourceFile* file;
    unsigned line;
  } const kEntries[] = {
      {"_X", "", a_for_, 1},  // '_' sorts after the letters once they are folded up
      {"b", "", a_for_, 1},   {"a1", "", a_for_, 1},
      {"A", "", a_for_, 1},   {"foo", "SUBROUTINE", a_for_, 1},
      {"FOO", "", a_for_, 1},                        // the type decides
      {"Q", "", b_for_, 1},   {"q", "", a_for_, 1},  // the file name decides
      {"R", "", a_for_, 9},   {"r", "", a_for_, 2},  // the line decides
      {"s", "", a_for_, 5},   {"S", "", a_for_, 5},  // only creation order is left
  };
  for (const Entry& e : kEntries) {
    position_.set(e.file, e.line);
    model_.note_item(e.name, e.type, kStatusDefined);
  }
  // build_item_index already sorts by name, so no explicit sort is needed.
  model_.build_item_index();
  EXPECT_EQ(index_names(), (std::vector<std::string>{"A", "a1", "b", "FOO", "foo", "q", "Q", "r",
                                                     "R", "s", "S", "_X"}));
}

TEST_F(ItemIndexTest, OtherOrdersFallBackToTheNameOrder) {
  position_.set(a_for_, 5);
  // MAIN's two calls of X add 2 to X's calls_to, but count as one step down for MAIN's depth.
  unit("MAIN", {"X", "X", "Y"});
  position_.set(a_for_, 1);
  unit("Y", {"Z"});
  position_.set(a_for_, 5);
  unit("X");
  unit("Z");
  ItemIndex& index = model_.build_item_index();

  const struct {
    ItemOrder order;
    std::vector<std::string> names;
  } kCases[] = {
      {ItemOrder::by_line, {"Y", "MAIN", "X", "Z"}},
      {ItemOrder::by_calls_to, {"MAIN", "Y", "Z", "X"}},
      {ItemOrder::by_call_depth, {"X", "Z", "Y", "MAIN"}},
      {ItemOrder::by_name, {"MAIN", "X", "Y", "Z"}},
  };
  for (const auto& c : kCases) {
    index.sort(c.order);
    EXPECT_EQ(index_names(), c.names);
  }
}

// B is called three times from A and once from D, so its calls_to is 4, A's caller entry holds 3
// and D's holds 1. call_site_count counts every call entry, including D's call of the empty name,
// so D has 2; B makes no calls and has 0.
TEST_F(ItemIndexTest, CallCountsCountEveryCallSiteAndSkipThePseudoItem) {
  position_.set(a_for_, 1);
  unit("A", {"B", "B", "C", "B"});
  unit("D", {"B", ""});
  model_.note_item("EXT", "", kStatusDeclared);  // neither defined nor called
  model_.build_item_index();

  FunctionBody* b = item("B")->body;
  EXPECT_EQ(b->calls_to, 4u);
  ASSERT_EQ(b->callers.size(), 2u);
  EXPECT_EQ(b->callers.entries()[0].caller->name, "A");
  EXPECT_EQ(b->callers.entries()[0].call_count, 3u);
  EXPECT_EQ(b->callers.entries()[1].caller->name, "D");
  EXPECT_EQ(b->callers.entries()[1].call_count, 1u);
  EXPECT_EQ(item("C")->body->calls_to, 1u);
  EXPECT_EQ(item("A")->body->call_site_count, 4u);
  EXPECT_EQ(item("D")->body->call_site_count, 2u);
  EXPECT_EQ(item("B")->body->call_site_count, 0u);
  // Consecutive calls of B are one step down for the depth.
  EXPECT_EQ(depth("A"), 2u);

  // Nodes A, B, C, D; edges A->B, D->B, A->C. The call of "" reaches the pseudo
  // item, which no shown count includes.
  EXPECT_EQ(model_.defined_or_called_count(), 4u);
  EXPECT_EQ(model_.caller_relation_count(), 3u);
  // Six items: A, B, C, D, EXT, and the pseudo item that the empty callee name maps to.
  EXPECT_EQ(model_.item_index().size(), 6u);
}

TEST_F(ItemIndexTest, CallCountsDoNotDependOnLetterCase) {
  // Byte order of X's callers: C, _Z, a, b; the index takes them as a, b, C, _Z.
  unit("b", {"X", "X"});
  unit("C", {"X"});
  unit("_Z", {"X"});
  unit("a", {"X"});
  model_.build_item_index();
  FunctionBody* x = item("X")->body;
  // 2 + 1 + 1 + 1. The callers arrive in folded name order, which differs from the list's byte
  // order, so most entries are reached by search rather than at next_caller; the counts still land
  // on the right entries.
  EXPECT_EQ(x->calls_to, 5u);
  std::vector<std::pair<std::string, unsigned>> counts;
  for (const CallerEntry& entry : x->callers)
    counts.emplace_back(entry.caller->name, entry.call_count);
  EXPECT_EQ(counts, (std::vector<std::pair<std::string, unsigned>>{
                        {"C", 1}, {"_Z", 1}, {"a", 1}, {"b", 2}}));
}

TEST_F(ItemIndexTest, CallsOfAliasesCountForTheirSharedBody) {
  // The link is made before MAIN exists, so X becomes a second name of Y's body and all three
  // calls land on that one body.
  model_.add_equivalence("X", "Y");
  position_.set(a_for_, 1);
  unit("MAIN", {"X", "Y", "X"});
  model_.build_item_index();
  FunctionBody* shared = item("Y")->body;
  EXPECT_EQ(shared->calls_to, 3u);
  // MAIN is one entry among the callers, though it called the shared body three times.
  ASSERT_EQ(shared->callers.size(), 1u);
  EXPECT_EQ(shared->callers.entries()[0].call_count, 3u);
  EXPECT_TRUE(item("X")->status & kStatusCalled);  // the body's status reaches every name
}

// Self call: R meets itself on the path, which sets it to 2, and its frame then finishes at 2 + 1.
// Root above a cycle: the first pass starts at MAIN, the only unit without callers; B meets A on
// the path, which makes A 2, B becomes 3, A becomes 4 and MAIN 5. Diamond: Z is computed once and
// reused by R.
TEST_F(ItemIndexTest, CallDepths) {
  using Units = std::vector<std::pair<std::string, std::vector<std::string>>>;
  const struct {
    const char* name;
    Units units;
    std::vector<std::pair<std::string, unsigned>> depths;
  } kCases[] = {
      // A is first in the index and both have callers, so the second pass starts
      // at A; B meets A on the path and makes it 2, B gets 3, then A gets 4.
      {"mutual pair", {{"B", {"A"}}, {"A", {"B"}}}, {{"A", 4}, {"B", 3}}},
      {"self call", {{"R", {"R"}}}, {{"R", 3}}},
      {"root above a cycle",
       {{"MAIN", {"A"}}, {"A", {"B"}}, {"B", {"A"}}},
       {{"MAIN", 5}, {"A", 4}, {"B", 3}}},
      {"consecutive calls", {{"A", {"B", "B", "C"}}, {"C", {}}}, {{"A", 2}, {"B", 1}, {"C", 1}}},
      {"diamond",
       {{"M", {"L", "R"}}, {"L", {"Z"}}, {"R", {"Z"}}},
       {{"M", 3}, {"L", 2}, {"R", 2}, {"Z", 1}}},
  };
  // A fresh model for each case keeps the cases apart. Callees that are never defined, such as B
  // in consecutive calls or Z in diamond, have no calls and get depth 1.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    trg::testing::FakeHost host;
    Engine engine(host);
    Model model(engine.messages);
    for (const auto& [name, callees] : c.units) {
      Item* caller = model.note_item(name, "SUBROUTINE", kStatusDefined);
      for (const std::string& callee : callees) model.add_call(callee, caller);
    }
    model.build_item_index();
    for (const auto& [name, expected] : c.depths) {
      EXPECT_EQ(model.find_item(name)->body->call_depth, expected) << name;
    }
  }
}

// Each routine calls the next one, so a recursive walk would nest 100000 levels deep. The explicit
// stack handles it: F099999 has no calls and gets 1, and each step up the chain adds 1.
TEST_F(ItemIndexTest, ChainOfAHundredThousandRoutinesNeedsNoRecursion) {
  constexpr int kLength = 100000;
  char name[16], next[16];
  for (int i = 0; i < kLength; ++i) {
    std::snprintf(name, sizeof name, "F%06d", i);
    std::snprintf(next, sizeof next, "F%06d", i + 1);
    Item* caller = model_.note_item(name, "SUBROUTINE", kStatusDefined);
    if (i + 1 < kLength) model_.add_call(next, caller);
  }
  model_.build_item_index();
  EXPECT_EQ(depth("F000000"), static_cast<unsigned>(kLength));
  EXPECT_EQ(depth("F099999"), 1u);
  EXPECT_EQ(model_.max_call_depth(), static_cast<unsigned>(kLength));
  EXPECT_EQ(model_.topmost_item(), item("F000000"));
}

// B and A both reach depth 2, and A wins by coming first in name order, although it was created
// second. Both empty-name calls reach one item; it calls P1, which calls P2, so it reaches 3. Yet
// max_call_depth stays 2, because find_topmost passes over the pseudo item.
TEST_F(ItemIndexTest, TopmostIsTheFirstOfTheDeepestAndNeverThePseudoItem) {
  unit("B", {"C"});
  unit("A", {"D"});
  model_.note_item("", "", kStatusDefined);
  unit("", {"P1"});
  unit("P1", {"P2"});
  model_.build_item_index();
  EXPECT_EQ(depth("<possible error?>"), 3u);
  EXPECT_EQ(model_.topmost_item(), item("A"));
  EXPECT_EQ(model_.max_call_depth(), 2u);
}

// A has no calls and B is only declared, so every depth is 1 and the topmost keeps its defaults.
TEST_F(ItemIndexTest, WithoutCallsThereIsNoTopmostItem) {
  unit("A");
  model_.note_item("B", "", kStatusDeclared);
  model_.build_item_index();
  EXPECT_EQ(model_.topmost_item(), nullptr);
  EXPECT_EQ(model_.max_call_depth(), 1u);
}

// 5000 units plus LEAF exceed the pump interval of 4096 items, so the pump runs inside the
// derivations. With the host's abort request set, the test expects RunUnwind with abort_requested
// to leave build_item_index.
TEST_F(ItemIndexTest, AbortRequestedDuringTheDerivationsUnwindsTheRun) {
  model_.set_pump(&engine_.pump);
  char name[16];
  for (int i = 0; i < 5000; ++i) {
    std::snprintf(name, sizeof name, "U%d", i);
    unit(name, {"LEAF"});
  }
  host_.requests().abort = true;
  try {
    model_.build_item_index();
    ADD_FAILURE() << "no unwind";
  } catch (const RunUnwind& unwind) {
    EXPECT_EQ(unwind.reason, UnwindReason::abort_requested);
  }
}

TEST_F(ItemIndexTest, EmptyModelGivesAnEmptyIndex) {
  // With no items, every count and the topmost keep their defaults.
  EXPECT_TRUE(model_.build_item_index().empty());
  EXPECT_EQ(model_.item_count(), 0u);
  EXPECT_EQ(model_.defined_or_called_count(), 0u);
  EXPECT_EQ(model_.caller_relation_count(), 0u);
  EXPECT_EQ(model_.topmost_item(), nullptr);
}

TEST_F(ItemIndexTest, UnsetTypesAreSettledAndBodyStatusReachesTheItems) {
  // add_item leaves the body type unset. build_item_index fills it in: the assembler procedure
  // text for a body called from assembler, the empty text otherwise.
  Item* procedure = model_.add_item("ASM1");
  procedure->body->status = kStatusCalled | kStatusCalledFromAssembler;
  Item* plain = model_.add_item("PLAIN");
  // ALIAS joins PLAIN's body, so that body has two names and the status set on it reaches both
  // items.
  Item* alias = model_.add_item("ALIAS", plain->body);
  plain->body->status = kStatusDefined;
  model_.build_item_index();
  EXPECT_EQ(procedure->body->type_text(), "<assembler procedure>");
  EXPECT_NE(plain->body->type, nullptr);
  EXPECT_EQ(plain->body->type_text(), "");
  // The status set directly on the body keeps kStatusCalledFromAssembler, and build_item_index
  // copies it onto the item.
  EXPECT_EQ(procedure->status, kStatusCalled | kStatusCalledFromAssembler);
  EXPECT_EQ(alias->status, kStatusDefined);
  EXPECT_EQ(plain->body->name_count, 2u);
}

}  // namespace
}  // namespace trg::model
