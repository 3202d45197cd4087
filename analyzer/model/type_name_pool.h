// The pool of interned type texts ("SUBROUTINE", "INTEGER FUNCTION", "" ...).
// Entries are never removed during a run, so bodies keep plain pointers to them.
// Lookup is hashed; the 1021-bucket chains are kept only for the numbering order.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analyzer/model/name_hash.h"

namespace trg::model {

struct TypeName {
  explicit TypeName(std::string_view text_in) : text(text_in) {}

  const std::string text;
  // 1-based, given by the database writer or reader; 0 before.
  unsigned number = 0;
};

class TypeNamePool {
 public:
  TypeNamePool() = default;
  TypeNamePool(const TypeNamePool&) = delete;
  TypeNamePool& operator=(const TypeNamePool&) = delete;

  // The entry for `text` (exact bytes), appended at the tail of its bucket when new.
  TypeName* intern(std::string_view text);
  // Null when `text` was never interned.
  TypeName* find(std::string_view text) const;
  // Null when no entry has that number.
  TypeName* find_by_number(unsigned number);

  // Buckets 0 to 1020, each chain from its head: the order of type numbers.
  std::vector<TypeName*> in_bucket_order() const;
  // Numbers every entry 1, 2, ... in bucket order; returns the count.
  unsigned number_in_bucket_order();

  std::size_t size() const { return entries_.size(); }
  // Forgets every entry.
  void clear();

 private:
  std::deque<TypeName> entries_;
  std::array<std::vector<TypeName*>, kHashBuckets> buckets_;
  std::unordered_map<std::string_view, TypeName*> index_;
};

}  // namespace trg::model
