/*
 * Tests the Model through its public calls. A FakeHost captures what the model prints, and an
 * Engine supplies the Messages, whose warning mask is bound to a fixture field. A FixedPosition,
 * moved by `at` and `nowhere`, decides where each change is located. The fixture creates A.FOR and
 * B.FOR first, so every file list in these tests starts with those two records. The last test
 * builds and drops a whole Model to check that a second one starts empty.
 */
#include "analyzer/model/model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzer/run/engine.h"
#include "tests/support/fake_host.h"

namespace trg::model {
namespace {

// Copies caller names in the body's stored order, so tests can compare that order directly.
std::vector<std::string> caller_names(const FunctionBody& body) {
  std::vector<std::string> names;
  for (const CallerEntry& entry : body.callers) names.push_back(entry.caller->name);
  return names;
}

class ModelTest : public ::testing::Test {
 protected:
  // Binding by pointer lets a test change `warning_mask_` later and have it take effect on the
  // next warning.
  ModelTest() { engine_.messages.bind_warning_mask(&warning_mask_); }

  void at(SourceFile* file, unsigned line, unsigned global_line = 0) {
    position_.set(file, line, global_line);
  }
  void nowhere() { position_.set(nullptr, 0, 0); }
  std::string screen() { return host_.screen_.take(); }
  // Each call goes through note_item again, so a repeated name reaches the existing item rather
  // than making a new one.
  Item* unit(std::string_view name, StatusFlags extra = 0) {
    return model_.note_item(name, "SUBROUTINE", kStatusDefined | extra);
  }

  trg::testing::FakeHost host_;
  Engine engine_{host_};
  // 15 has bit 1 set, so warnings print until a test clears the mask.
  unsigned warning_mask_ = 15;
  FixedPosition position_;
  // Declared after `engine_` and `position_`, which it refers to; members initialize in
  // declaration order.
  Model model_{engine_.messages, &position_};
  // Built from `model_`, so it must stay declared after it; A.FOR and B.FOR become the first two
  // file records.
  SourceFile* a_for_ = model_.find_or_add_file("/src/A.FOR");
  SourceFile* b_for_ = model_.find_or_add_file("/src/B.FOR");
};

TEST_F(ModelTest, ReferenceIsLocatedWhereFirstSeenUntilDefinedAndEveryMentionReplacesTheType) {
  at(a_for_, 3);
  Item* main = model_.note_item("MAIN", "PROGRAM", kStatusDefined | kStatusProgram);
  at(a_for_, 7, 107);
  model_.add_call("B", main);

  Item* b = model_.find_item("B");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->status, kStatusCalled);
  EXPECT_EQ(b->body->status, kStatusCalled);
  EXPECT_EQ(b->body->type_text(), "");
  EXPECT_EQ(b->body->file, a_for_);
  EXPECT_EQ(b->body->line, 7u);
  EXPECT_EQ(b->body->global_line, 107u);
  EXPECT_EQ(b->body->name_count, 1u);
  EXPECT_EQ(model_.find_item("b"), nullptr);  // names are exact bytes

  at(b_for_, 1, 201);
  EXPECT_EQ(model_.note_item("B", "INTEGER FUNCTION", kStatusDefined), b);
  EXPECT_EQ(b->body->type_text(), "INTEGER FUNCTION");
  EXPECT_EQ(b->body->file, b_for_);
  EXPECT_EQ(b->body->line, 1u);
  EXPECT_EQ(b->body->global_line, 201u);
  EXPECT_EQ(b->status, kStatusCalled | kStatusDefined);

  // An EXTERNAL declaration later on empties the type but does not move the body.
  at(b_for_, 9);
  model_.note_item("B", "", kStatusDeclared);
  EXPECT_EQ(b->body->type_text(), "");
  EXPECT_EQ(b->body->line, 1u);
  EXPECT_EQ(b->body->status, kStatusCalled | kStatusDefined | kStatusDeclared);
  EXPECT_EQ(model_.item_count(), 2u);
}

TEST_F(ModelTest, EmptyNamesGoToThePseudoItemInThePseudoFile) {
  nowhere();
  // With no file open, the pseudo item's body lands in the pseudo file, which is created here at
  // the end of the file list.
  Item* pseudo = model_.enter_pseudo_item();
  EXPECT_EQ(pseudo->name, "<possible error?>");
  EXPECT_TRUE(pseudo->is_pseudo());
  SourceFile* holder = pseudo->body->file;
  EXPECT_EQ(holder, model_.pseudo_file());
  EXPECT_EQ(holder->directory, "user defined name");
  EXPECT_EQ(holder->name, "");
  EXPECT_EQ(pseudo->body->line, 0u);
  EXPECT_EQ(model_.find_or_add_file(""), holder);
  EXPECT_EQ(model_.files().back(), holder);  // created on first use, at the end

  at(a_for_, 4);
  Item* caller = unit("S");
  // An empty callee name resolves to the pseudo item, which item_count includes and
  // shown_item_count leaves out (2 versus 1).
  CallEntry& call = model_.add_call("", caller);
  EXPECT_EQ(&call, &caller->body->calls.back());
  EXPECT_EQ(caller->body->calls.back().callee, pseudo);
  EXPECT_EQ(model_.item_count(), 2u);
  EXPECT_EQ(model_.shown_item_count(), 1u);
}

TEST_F(ModelTest, CallsKeepEverySiteAndCallersKeepByteOrderOnce) {
  const struct {
    const char* caller;
    unsigned line;
  } kSites[] = {{"ZETA", 10}, {"alpha", 20}, {"BETA", 30}, {"ALPHA", 40},
                {"BETA", 50}, {"_X", 60},    {"ZETA", 70}};
  for (const auto& site : kSites) {
    at(a_for_, site.line);
    Item* caller = unit(site.caller);
    model_.add_call("SUB", caller);
    model_.add_call("OTHER", caller);
  }
  Item* sub = model_.find_item("SUB");
  EXPECT_EQ(caller_names(*sub->body),
            (std::vector<std::string>{"ALPHA", "BETA", "ZETA", "_X", "alpha"}));

  const std::vector<CallEntry>& beta_calls = model_.find_item("BETA")->body->calls;
  ASSERT_EQ(beta_calls.size(), 4u);
  EXPECT_EQ(beta_calls[0].callee, sub);
  EXPECT_EQ(beta_calls[0].line, 30u);
  EXPECT_EQ(beta_calls[1].callee->name, "OTHER");
  EXPECT_EQ(beta_calls[2].callee, sub);
  EXPECT_EQ(beta_calls[2].line, 50u);
  // The first reference fixed SUB's location.
  EXPECT_EQ(sub->body->line, 10u);
}

TEST_F(ModelTest, CallsFromAssemblerMarkTheirCallees) {
  at(a_for_, 1);
  Item* old = unit("OLD");
  // An empty type on a defined assembler procedure, whose calls are tested below.
  Item* procedure = model_.note_item("ASMP", "", kStatusDefined | kStatusAssembler);
  model_.add_call("NEWF", procedure);
  model_.add_call("OLD", procedure);

  Item* fresh = model_.find_item("NEWF");
  // A callee first seen from assembler gets the type text "<assembler procedure>"; its item, but
  // not its body, carries the from-assembler flag.
  EXPECT_EQ(fresh->body->type_text(), "<assembler procedure>");
  EXPECT_EQ(fresh->body->status, kStatusCalled);
  EXPECT_EQ(fresh->status, kStatusCalled | kStatusCalledFromAssembler);
  // An existing callee gets the flags on its body only, and keeps its type.
  EXPECT_EQ(old->body->status, kStatusDefined | kStatusCalled | kStatusCalledFromAssembler);
  EXPECT_EQ(old->status, kStatusDefined);
  EXPECT_EQ(old->body->type_text(), "SUBROUTINE");
}

TEST_F(ModelTest, RedefinitionsAreRecordedAndWarnedOncePerNewSite) {
  at(a_for_, 10);
  Item* f = unit("F");
  at(b_for_, 20);
  // The first further site: recorded with its type and position, counted on the item, in the model
  // and on B.FOR, and warned about once.
  model_.note_redefinition(f, "SUBROUTINE");
  EXPECT_EQ(screen(),
            "(0): warning: function 'F' redefinition, first definition in "
            "</src/A.FOR, 10>\n");
  ASSERT_EQ(f->multiple_definitions.size(), 1u);
  EXPECT_EQ(f->multiple_definitions[0].type->text, "SUBROUTINE");
  EXPECT_EQ(f->multiple_definitions[0].file, b_for_);
  EXPECT_EQ(f->multiple_definitions[0].line, 20u);
  EXPECT_EQ(f->definition_count, 2u);
  EXPECT_TRUE(f->status & kStatusMultiplyDefined);
  EXPECT_EQ(model_.multiply_defined_count(), 1u);
  EXPECT_EQ(b_for_->redefinition_count, 1u);
  EXPECT_EQ(f->body->file, a_for_);  // the first definition stays the analysed one
  EXPECT_EQ(f->body->line, 10u);

  // A file given twice meets both headers again: nothing is added or said.
  model_.note_redefinition(f, "SUBROUTINE");
  at(a_for_, 10);
  model_.note_redefinition(f, "SUBROUTINE");
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(f->multiple_definitions.size(), 1u);
  EXPECT_EQ(f->definition_count, 2u);

  // A third site; an empty type takes the body's own type text.
  at(b_for_, 30);
  // A third site raises definition_count to 3, but multiply_defined_count stays 1 because it
  // counts items, not sites.
  model_.note_redefinition(f, "");
  EXPECT_EQ(f->multiple_definitions.size(), 2u);
  EXPECT_EQ(f->multiple_definitions[1].type->text, "SUBROUTINE");
  EXPECT_EQ(f->definition_count, 3u);
  EXPECT_EQ(model_.multiply_defined_count(), 1u);
  EXPECT_EQ(b_for_->redefinition_count, 2u);
  EXPECT_NE(screen(), "");

  // Warnings are subject to the mask; the record is not.
  warning_mask_ = 0;
  at(a_for_, 40);
  Item* g = unit("G");
  at(b_for_, 40);
  model_.note_redefinition(g, "");
  EXPECT_EQ(screen(), "");
  EXPECT_EQ(g->definition_count, 2u);
  EXPECT_EQ(model_.multiply_defined_count(), 2u);
}

TEST_F(ModelTest, EquivalenceBeforeTheSourcesSharesOneBodyInThePseudoFile) {
  nowhere();
  ASSERT_TRUE(model_.add_equivalence_text("X=Y"));
  Item* x = model_.find_item("X");
  Item* y = model_.find_item("Y");
  ASSERT_NE(x, nullptr);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(x->body, y->body);
  EXPECT_EQ(y->body->name_count, 2u);
  EXPECT_EQ(x->status, kStatusAlias);
  EXPECT_EQ(y->status, kStatusAlias);
  EXPECT_EQ(y->body->file, model_.pseudo_file());
  EXPECT_EQ(y->body->line, 0u);
  EXPECT_EQ(model_.item_count(), 2u);

  at(a_for_, 5);
  Item* main = unit("MAIN");
  at(a_for_, 6);
  // A call of the alias X lists MAIN among the callers of the shared body, which is Y's body as
  // well.
  model_.add_call("X", main);
  EXPECT_EQ(caller_names(*y->body), (std::vector<std::string>{"MAIN"}));

  // A later definition in a source file replaces the pseudo location.
  at(b_for_, 3);
  // Defining Y in B.FOR moves the shared body there, as seen through X.
  unit("Y");
  EXPECT_EQ(x->body->file, b_for_);
  EXPECT_EQ(x->body->line, 3u);
}

TEST_F(ModelTest, SecondEquivalenceOfAnAliasMovesEveryNameOfItsOldBody) {
  nowhere();
  model_.add_equivalence("X", "Y");
  FunctionBody* old = model_.find_item("Y")->body;
  // X's old body, shared with Y, is undefined and has no calls, so X and Y both move onto Z's
  // body, which then has three names. The old body is retired.
  model_.add_equivalence("X", "Z");

  Item* z = model_.find_item("Z");
  EXPECT_EQ(model_.find_item("X")->body, z->body);
  EXPECT_EQ(model_.find_item("Y")->body, z->body);
  EXPECT_EQ(z->body->name_count, 3u);
  EXPECT_FALSE(old->in_use());
  EXPECT_TRUE(z->body->status & kStatusAlias);
  EXPECT_EQ(z->body->file, model_.pseudo_file());
  EXPECT_EQ(model_.item_count(), 3u);
  EXPECT_EQ(screen(), "");

  // The same pair again changes nothing.
  model_.add_equivalence("X", "Z");
  EXPECT_EQ(z->body->name_count, 3u);
}

TEST_F(ModelTest, EquivalenceWithADefinedOrBusyAliasIsNotLinked) {
  at(a_for_, 5);
  Item* defined = unit("DEFD");
  nowhere();
  // DEFD's body is defined, so nothing is linked and the warning shows its first site and status
  // letter D.
  model_.add_equivalence("DEFD", "T1");
  EXPECT_EQ(screen(),
            "(0): warning: macro name 'DEFD' already declared, first declaration in <A.FOR, 5>, "
            "status <D>\n");
  EXPECT_NE(defined->body, model_.find_item("T1")->body);
  EXPECT_EQ(defined->body->line, 5u);

  // Both with calls: warned about as well.
  at(a_for_, 8);
  Item* alias = model_.note_item("BUSY", "", 0);
  model_.add_call("LEAF", alias);
  Item* target = model_.note_item("T2", "", 0);
  model_.add_call("LEAF", target);
  nowhere();
  // Both bodies have calls: warned about, with an empty status text, and left unlinked.
  model_.add_equivalence("BUSY", "T2");
  // No lettered bit: the status text is empty.
  EXPECT_EQ(screen(),
            "(0): warning: macro name 'BUSY' already declared, first declaration in <A.FOR, 8>, "
            "status \n");
  EXPECT_NE(alias->body, target->body);

  // Only the alias with calls: left alone without a word.
  at(a_for_, 9);
  Item* caller_only = model_.note_item("CALLS", "", 0);
  model_.add_call("LEAF", caller_only);
  nowhere();
  // Only the alias has calls and the target is new, so nothing is linked and nothing is printed.
  model_.add_equivalence("CALLS", "T3");
  EXPECT_EQ(screen(), "");
  EXPECT_NE(caller_only->body, model_.find_item("T3")->body);
  EXPECT_EQ(caller_only->body->line, 9u);
}

TEST_F(ModelTest, EquivalenceTextsAreTrimmedAndCheckedBeforeUse) {
  // Each of these is ignored for a missing '=', an empty side, a second '=', or a character
  // outside letters, digits, '_' and blanks. None of them creates an item or prints anything.
  const char* const kIgnored[] = {"X", "X=", "=Y", " = ", "X-1=Y", "X=Y=Z", "X=Y.Z", "X\t1=Y"};
  for (const char* text : kIgnored) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(model_.add_equivalence_text(text));
  }
  EXPECT_EQ(model_.item_count(), 0u);
  EXPECT_EQ(screen(), "");

  // Both sides are trimmed of outer blanks and tabs; the inner blank in "HI 2" is kept as part of
  // the name.
  EXPECT_TRUE(model_.add_equivalence_text("  lo_1 = HI 2\t"));
  ASSERT_NE(model_.find_item("lo_1"), nullptr);
  ASSERT_NE(model_.find_item("HI 2"), nullptr);
  EXPECT_EQ(model_.find_item("lo_1")->body, model_.find_item("HI 2")->body);
}

TEST_F(ModelTest, LibraryNamesBecomeLibraryItemsAndTheListIsEmptied) {
  at(a_for_, 4);
  Item* defined = unit("DEFD");
  nowhere();
  NameList library;
  library.append("  SGEMM ");
  library.append("DEFD");
  // SGEMM is new and becomes a library item in the pseudo file. DEFD is already defined, so it
  // only gains the library bit and keeps its A.FOR location.
  model_.apply_library_names(library);

  EXPECT_TRUE(library.empty());
  Item* sgemm = model_.find_item("SGEMM");
  ASSERT_NE(sgemm, nullptr);
  EXPECT_EQ(sgemm->status, kStatusLibrary);
  EXPECT_EQ(sgemm->body->file, model_.pseudo_file());
  EXPECT_EQ(sgemm->body->line, 0u);
  EXPECT_TRUE(defined->status & kStatusLibrary);
  EXPECT_EQ(defined->body->file, a_for_);
  EXPECT_EQ(defined->body->line, 4u);
}

TEST_F(ModelTest, MergedBodyHandsOverAllNamesAndCallers) {
  at(a_for_, 1);
  Item* procedure = model_.note_item("FOO", "", kStatusDefined | kStatusAssembler);
  Item* caller = unit("X");
  // The lowercase "foo" is a separate item from "FOO", since names are exact bytes; it has X as
  // its caller.
  model_.add_call("foo", caller);
  Item* lower = model_.find_item("foo");
  FunctionBody* old = lower->body;

  // After the merge both names share FOO's body, the caller X is carried over, and the old body is
  // retired.
  model_.merge_body(old, procedure->body);
  EXPECT_EQ(lower->body, procedure->body);
  EXPECT_EQ(procedure->body->name_count, 2u);
  EXPECT_FALSE(old->in_use());
  EXPECT_EQ(caller_names(*procedure->body), (std::vector<std::string>{"X"}));
}

TEST_F(ModelTest, FilesAreIdentifiedIgnoringCaseAndSplitAtTheLastSlash) {
  EXPECT_EQ(model_.find_or_add_file("/src/a.for"), a_for_);
  // Paths differing only in case name one record. A path with a different directory, or no '/' at
  // all, gets a new record, appended in creation order.
  EXPECT_EQ(model_.find_or_add_file("/SRC/A.FOR"), a_for_);
  SourceFile* nested = model_.find_or_add_file("/src/sub/A.FOR");
  SourceFile* plain = model_.find_or_add_file("main.f");
  EXPECT_EQ(a_for_->directory, "/src/");
  EXPECT_EQ(a_for_->name, "A.FOR");
  EXPECT_EQ(nested->directory, "/src/sub/");
  EXPECT_EQ(plain->directory, "");
  EXPECT_EQ(plain->name, "main.f");
  EXPECT_EQ(model_.files(), (std::vector<SourceFile*>{a_for_, b_for_, nested, plain}));

  ASSERT_NE(nested->include_tree, nullptr);
  EXPECT_EQ(nested->include_tree->file, nested);
  EXPECT_EQ(nested->include_tree->number, 0u);
  EXPECT_EQ(nested->include_tree->parent, nullptr);

  // Two records are named A.FOR; lookup by name returns the first created, from /src/.
  EXPECT_EQ(model_.find_file_by_name("a.for"), a_for_);  // the first of that name
  EXPECT_EQ(model_.find_file_by_name("MAIN.F"), plain);
  EXPECT_EQ(model_.find_file_by_name("none.f"), nullptr);
}

TEST_F(ModelTest, SortingTheFileListKeepsEqualRecordsInOrder) {
  SourceFile* c = model_.find_or_add_file("/x/C.FOR");
  SourceFile* a2 = model_.find_or_add_file("/x/A.FOR");
  // Both A.FOR records compare equal, so the stable sort keeps a_for_ ahead of a2.
  model_.sort_files([](const SourceFile& l, const SourceFile& r) { return l.name < r.name; });
  EXPECT_EQ(model_.files(), (std::vector<SourceFile*>{a_for_, a2, b_for_, c}));
}

// The driver holds one Model per run; a new run builds a new one.
TEST(ModelRun, SecondRunInTheSameProcessStartsClean) {
  trg::testing::FakeHost host;
  Engine engine(host);
  FixedPosition position;
  {
    Model first(engine.messages, &position);
    // Creates X and Y, then the pseudo item, then MAIN; the call of X adds no item, so the first
    // model ends with 4 items.
    first.add_equivalence_text("X=Y");
    first.enter_pseudo_item();
    SourceFile* file = first.find_or_add_file("/src/MAIN.F");
    first.add_include_node(file->include_tree, first.find_or_add_file("/src/C.INC"));
    position.set(file, 3);
    Item* main = first.note_item("MAIN", "PROGRAM", kStatusDefined);
    first.add_call("X", main);
    position.set(file, 9);
    first.note_redefinition(main, "");
    first.build_item_index();
    EXPECT_EQ(first.item_count(), 4u);
  }
  Model second(engine.messages, &position);
  EXPECT_EQ(second.item_count(), 0u);
  EXPECT_TRUE(second.items().empty());
  EXPECT_TRUE(second.files().empty());
  // A new model already holds one type text, the empty one.
  EXPECT_EQ(second.types().size(), 1u);
  EXPECT_NE(second.types().find(""), nullptr);
  EXPECT_EQ(second.pseudo_item(), nullptr);
  EXPECT_EQ(second.multiply_defined_count(), 0u);
  EXPECT_EQ(second.defined_or_called_count(), 0u);
  EXPECT_EQ(second.caller_relation_count(), 0u);
  // A fresh model reports a maximum call depth of 1 with no topmost item.
  EXPECT_EQ(second.max_call_depth(), 1u);
  EXPECT_EQ(second.topmost_item(), nullptr);
  EXPECT_EQ(second.max_include_depth(), 0u);
  EXPECT_TRUE(second.item_index().empty());

  position.set(nullptr, 0);
  Item* pseudo = second.enter_pseudo_item();
  EXPECT_EQ(second.item_count(), 1u);
  // The pseudo file is created on first use, so after entering the pseudo item it is the only
  // file; nothing from the first model is left.
  EXPECT_EQ(second.files(), (std::vector<SourceFile*>{second.pseudo_file()}));
  EXPECT_EQ(pseudo->body->file, second.pseudo_file());
  EXPECT_EQ(second.find_item("X"), nullptr);
}

}  // namespace
}  // namespace trg::model
