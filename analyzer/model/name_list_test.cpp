/*
 * Checks NameList through its public calls: duplicates by exact bytes, order at both ends, index
 * lookups after many inserts, upper-case merging and independent copies.
 */
#include "analyzer/model/name_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace trg::model {
namespace {

std::vector<std::string> texts(const NameList& list) { return {list.begin(), list.end()}; }

TEST(NameList, AppendAndPrependSkipTextsAlreadyPresent) {
  NameList list;
  EXPECT_TRUE(list.append("B"));
  EXPECT_TRUE(list.append("C"));
  EXPECT_FALSE(list.append("B"));
  EXPECT_TRUE(list.prepend("A"));
  EXPECT_FALSE(list.prepend("C"));
  EXPECT_TRUE(list.append("b"));  // exact bytes: a different text
  // Prepend put A before B; the refused append of B and prepend of C changed nothing.
  EXPECT_EQ(texts(list), (std::vector<std::string>{"A", "B", "C", "b"}));
  EXPECT_TRUE(list.contains("C"));
  EXPECT_FALSE(list.contains("c"));
  EXPECT_TRUE(list.contains_ignoring_case("c"));
}

TEST(NameList, ManyTextsKeepTheirIndexValid) {
  NameList list;
  // Enough texts to make the index grow many times, so each lookup checks the slots were rehashed
  // correctly.
  for (int i = 0; i < 5000; ++i) list.append(std::to_string(i));
  for (int i = 0; i < 5000; ++i) EXPECT_TRUE(list.contains(std::to_string(i))) << i;
  EXPECT_EQ(list.size(), 5000u);
}

TEST(NameList, UpperCaseConversionMergesEqualTexts) {
  NameList list;
  list.append("sub");
  list.append("SUB");
  list.append("x_1");
  list.convert_to_upper();
  // The second SUB is dropped and first-seen order kept.
  EXPECT_EQ(texts(list), (std::vector<std::string>{"SUB", "X_1"}));
  EXPECT_TRUE(list.contains("SUB"));
  list.clear();
  EXPECT_TRUE(list.empty());
  EXPECT_FALSE(list.contains("SUB"));
}

TEST(NameList, CopiesAreIndependent) {
  NameList a;
  a.append("X");
  NameList b = a;
  b.append("Y");
  // b holds its own strings and index, so its append leaves a untouched.
  EXPECT_FALSE(a.contains("Y"));
  EXPECT_TRUE(b.contains("X"));
}

}  // namespace
}  // namespace trg::model
