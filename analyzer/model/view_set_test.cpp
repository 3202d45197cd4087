/*
 * Tests ViewSet as a set of texts compared by their bytes. insert reports whether a text was new,
 * contains looks a text up, size counts the distinct texts and clear empties the set. The cases
 * cover case, the empty text, equal bytes at different addresses, one-byte differences at lengths
 * 1 to 24, 20000 entries, and reuse after clear.
 */
#include "analyzer/model/view_set.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace trg::model {
namespace {

// "a" and "AB" are both new, because case matters and a prefix is no match: three distinct texts
// give size 3.
TEST(ViewSet, InsertsEachTextOnceByExactBytes) {
  ViewSet set;
  EXPECT_FALSE(set.contains("A"));
  EXPECT_TRUE(set.insert("A"));
  EXPECT_FALSE(set.insert("A"));
  EXPECT_TRUE(set.insert("a"));
  EXPECT_TRUE(set.insert("AB"));
  EXPECT_TRUE(set.contains("A"));
  EXPECT_TRUE(set.contains("a"));
  EXPECT_FALSE(set.contains("B"));
  EXPECT_FALSE(set.contains("ABC"));
  EXPECT_EQ(set.size(), 3u);
}

TEST(ViewSet, TheEmptyTextIsATextLikeAnyOther) {
  ViewSet set;
  EXPECT_FALSE(set.contains(""));
  // A default string_view and "" both have zero length, so the later insert of "" finds the first
  // and returns false.
  EXPECT_TRUE(set.insert(std::string_view()));
  EXPECT_TRUE(set.contains(""));
  EXPECT_FALSE(set.insert(""));
  EXPECT_EQ(set.size(), 1u);
}

TEST(ViewSet, ComparesTheBytesNotThePointers) {
  std::string first = "NAME";
  std::string second = "NAME";
  ViewSet set;
  EXPECT_TRUE(set.insert(first));
  EXPECT_TRUE(set.contains(second));
  EXPECT_FALSE(set.insert(second));
}

TEST(ViewSet, TextsDifferingInOneByteAreToldApartAtEveryLength) {
  // Short texts are compared by a head that must cover every byte; longer ones
  // by the head and the bytes after it.
  std::deque<std::string> texts;
  ViewSet set;
  // For length 3 this inserts BAA, ABA, AAB and then AAA. All are distinct, so every insert must
  // return true. The deque keeps each inserted string where it is as more are pushed.
  for (std::size_t length = 1; length <= 24; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      texts.push_back(std::string(length, 'A'));
      texts.back()[at] = 'B';
      EXPECT_TRUE(set.insert(texts.back())) << length << " " << at;
    }
    texts.push_back(std::string(length, 'A'));
    EXPECT_TRUE(set.insert(texts.back())) << length;
  }
  for (std::size_t length = 1; length <= 24; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      std::string text(length, 'A');
      text[at] = 'B';
      EXPECT_TRUE(set.contains(text)) << length << " " << at;
      // 'C' at the same place was never inserted, so the lookup must miss although every other
      // byte matches a present text.
      text[at] = 'C';
      EXPECT_FALSE(set.contains(text)) << length << " " << at;
    }
    EXPECT_TRUE(set.contains(std::string(length, 'A')));
  }
}

TEST(ViewSet, GrowsAndFindsEveryText) {
  std::deque<std::string> texts;
  ViewSet set;
  for (int i = 0; i < 20000; ++i) {
    texts.push_back("N" + std::to_string(i));
    EXPECT_TRUE(set.insert(texts.back()));
  }
  EXPECT_EQ(set.size(), 20000u);
  for (int i = 0; i < 20000; ++i) {
    EXPECT_TRUE(set.contains("N" + std::to_string(i))) << i;
    EXPECT_FALSE(set.contains("M" + std::to_string(i))) << i;
  }
}

TEST(ViewSet, ClearEmptiesSmallAndLargeTables) {
  std::deque<std::string> texts;
  ViewSet set;
  for (int round = 0; round < 3; ++round) {
    // Rounds 0 and 2 insert 5 texts and round 1 inserts 5000, so clear is tried on a small set and
    // a large one; after each clear the last text must count as new again.
    const int count = round == 1 ? 5000 : 5;
    for (int i = 0; i < count; ++i) {
      texts.push_back(std::to_string(round) + "/" + std::to_string(i));
      set.insert(texts.back());
    }
    EXPECT_EQ(set.size(), static_cast<std::size_t>(count));
    set.clear();
    EXPECT_EQ(set.size(), 0u);
    EXPECT_FALSE(set.contains(std::to_string(round) + "/0"));
    EXPECT_TRUE(set.insert(texts.back()));
    EXPECT_TRUE(set.contains(texts.back()));
    set.clear();
  }
}

}  // namespace
}  // namespace trg::model
