// A list of owned texts kept in insertion order, where adding a text that is
// already present (exact bytes) adds nothing. Used for every user name list and
// for the recognizer's per-unit name sets. Membership is O(1).
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "analyzer/model/view_set.h"

namespace trg::model {

class NameList {
 public:
  using const_iterator = std::deque<std::string>::const_iterator;

  NameList() = default;
  NameList(const NameList& other) { *this = other; }
  NameList& operator=(const NameList& other);

  // Appends at the tail unless an equal text is present. Returns true when added.
  bool append(std::string_view text);
  // Inserts at the head unless an equal text is present. Returns true when added.
  bool prepend(std::string_view text);
  bool contains(std::string_view text) const { return index_.contains(text); }
  // ASCII case-insensitive membership (linear).
  bool contains_ignoring_case(std::string_view text) const;
  void clear();
  // Converts every text to upper case (texts that become equal are kept once).
  void convert_to_upper();

  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  const std::string& front() const { return items_.front(); }
  const std::string& operator[](std::size_t i) const { return items_[i]; }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  // Deque elements never move, so the views in index_ stay valid.
  std::deque<std::string> items_;
  ViewSet index_;
};

}  // namespace trg::model
