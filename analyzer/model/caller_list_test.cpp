/*
 * Checks CallerList's deferred ordering. Callers are added out of order, with repeats both next to
 * each other and apart, and read back once each in byte order of their names. find() matches by
 * pointer and returns null for an item never added.
 */
#include "analyzer/model/caller_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "analyzer/model/item.h"

namespace trg::model {
namespace {

class CallerListTest : public ::testing::Test {
 protected:
  // A deque keeps earlier Item pointers valid as more are added; the serial is the item's position
  // in creation order.
  Item* item(const std::string& name) {
    return &items_.emplace_back(name, static_cast<std::uint32_t>(items_.size()));
  }
  static std::vector<std::string> names(const CallerList& list) {
    std::vector<std::string> out;
    for (const CallerEntry& entry : list) out.push_back(entry.caller->name);
    return out;
  }

  std::deque<Item> items_;
};

TEST_F(CallerListTest, OutOfOrderAndRepeatedCallersMergeIntoByteOrderBetweenReads) {
  Item* m = item("M");
  Item* c = item("C");
  Item* x = item("X");
  Item* lower_a = item("a");
  Item* a = item("A");
  Item* z = item("Z");
  Item* b = item("B");
  CallerList list;
  list.add(m);
  list.add(c);
  list.add(x);
  list.add(c);  // a repeat that is not the last entry
  // This first read sorts the whole tail and drops the second C, which add() did not catch because
  // X came between.
  EXPECT_EQ(names(list), (std::vector<std::string>{"C", "M", "X"}));
  list.add(lower_a);  // byte order: lower case after every upper-case name
  list.add(a);
  list.add(m);
  list.add(z);
  list.add(b);
  list.add(b);
  // Seven distinct callers: the repeated M and the adjacent B are dropped, and the new A, B, Z and
  // a merge around the sorted C, M and X.
  EXPECT_EQ(list.size(), 7u);
  EXPECT_EQ(names(list), (std::vector<std::string>{"A", "B", "C", "M", "X", "Z", "a"}));
  ASSERT_NE(list.find(b), nullptr);
  EXPECT_EQ(list.find(b)->caller, b);
  // N was never added; with seven entries find() scans them by pointer and finds none.
  EXPECT_EQ(list.find(item("N")), nullptr);
}

TEST_F(CallerListTest, ThousandsOfCallersInReverseOrderStayUniqueAndSorted) {
  std::vector<Item*> callers;
  char name[16];
  for (int i = 0; i < 1500; ++i) {
    std::snprintf(name, sizeof name, "S%04d", i);
    callers.push_back(item(name));
  }
  CallerList list;
  // add() skips each adjacent repeat, leaving 3000 tail entries that the first read sorts and
  // reduces to 1500.
  for (int round = 0; round < 2; ++round) {
    for (int i = 1499; i >= 0; --i) {
      list.add(callers[i]);
      list.add(callers[i]);
    }
  }
  ASSERT_EQ(list.size(), 1500u);
  // %04d pads with zeros, so byte order matches numeric order and the i-th entry is callers[i].
  for (int i = 0; i < 1500; ++i) EXPECT_EQ(list.entries()[i].caller, callers[i]) << i;
}

}  // namespace
}  // namespace trg::model
