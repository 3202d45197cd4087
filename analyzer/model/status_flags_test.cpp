#include "analyzer/model/status_flags.h"

#include <gtest/gtest.h>

#include "analyzer/model/name_hash.h"
#include "analyzer/model/type_name_pool.h"

namespace trg::model {
namespace {

TEST(StatusText, LettersInFixedOrderAndNothingWithoutLetteredBits) {
  struct Case {
    StatusFlags flags;
    const char* plain;
  } const kCases[] = {
      {0, ""},
      // Bits without letters alone give no text at all.
      {kStatusCalledFromAssembler | kStatusAlias | kStatusMultiplyDefined | kStatusProgram |
           kStatusCommon | kStatusAssemblerNoCase,
       ""},
      {kStatusDefined, "<D>"},
      {kStatusCalled | kStatusDefined, "<DC>"},
      // P before C, although the legend lists C first.
      {kStatusCalled | kStatusDeclared, "<PC>"},
      {kStatusLibrary | kStatusAssembler | kStatusCalled | kStatusDeclared | kStatusEntry |
           kStatusDefined | kStatusIntrinsic,
       "<IDEPCAL>"},
      {kStatusEntry | kStatusDefined | kStatusMultiplyDefined, "<DE>"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(status_text(c.flags), c.plain);
  }
  EXPECT_EQ(status_text(kStatusDefined | kStatusCalled, StatusMarkup::html), "&lt;DC&gt;");
  EXPECT_EQ(status_text(kStatusAlias, StatusMarkup::html), "");
}

TEST(HashName, PjwValuesModulo1021) {
  struct Case {
    const char* text;
    unsigned bucket;
  } const kCases[] = {
      {"", 0},
      {"A", 65},
      {"AB", 1106 - 1021},
      {"@>", 65},           // 64 * 16 + 62 = 1086 = 1021 + 65
      {"XERBLA", 529},      // 97150721 = 1021 * 95152 + 529, no high nibble yet
      {"ABCDEFGHIJ", 693},  // high nibbles folded from the 7th byte on: 0x089EEAAA
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(hash_name(c.text), c.bucket);
  }
}

TEST(TypeNamePool, InternsOnceAndNumbersByBucketThenChainOrder) {
  TypeNamePool pool;
  TypeName* ab = pool.intern("AB");       // bucket 85
  TypeName* first65 = pool.intern("@>");  // bucket 65, head of its chain
  TypeName* second65 = pool.intern("A");  // bucket 65, after "@>"
  TypeName* empty = pool.intern("");      // bucket 0
  EXPECT_EQ(pool.intern("AB"), ab);
  EXPECT_EQ(pool.find("a"), nullptr);  // exact bytes
  EXPECT_EQ(pool.size(), 4u);

  EXPECT_EQ(pool.number_in_bucket_order(), 4u);
  EXPECT_EQ(empty->number, 1u);
  EXPECT_EQ(first65->number, 2u);
  EXPECT_EQ(second65->number, 3u);
  EXPECT_EQ(ab->number, 4u);
  EXPECT_EQ(pool.find_by_number(3), second65);
  EXPECT_EQ(pool.find_by_number(5), nullptr);
}

}  // namespace
}  // namespace trg::model
