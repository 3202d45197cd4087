/*
 * Keeps items_ and index_ in step: each text is stored in the deque first, then indexed by a view
 * of that stored copy.
 */
#include "analyzer/model/name_list.h"

#include "platform/ignore_case.h"

namespace trg::model {

NameList& NameList::operator=(const NameList& other) {
  if (this == &other) return *this;
  clear();
  // Re-appending makes the index view this list's own strings, not the other list's.
  for (const std::string& text : other.items_) append(text);
  return *this;
}

bool NameList::append(std::string_view text) {
  if (contains(text)) return false;
  items_.emplace_back(text);
  index_.insert(items_.back());
  return true;
}

bool NameList::prepend(std::string_view text) {
  if (contains(text)) return false;
  items_.emplace_front(text);
  index_.insert(items_.front());
  return true;
}

bool NameList::contains_ignoring_case(std::string_view text) const {
  for (const std::string& item : items_) {
    if (equal_ignoring_case(item, text)) return true;
  }
  return false;
}

void NameList::clear() {
  index_.clear();
  items_.clear();
}

void NameList::convert_to_upper() {
  std::deque<std::string> old;
  old.swap(items_);
  // The index views point into old, so it is emptied first; re-appending then drops texts that
  // become equal, e.g. sub and SUB give one SUB.
  index_.clear();
  for (const std::string& text : old) append(to_upper(text));
}

}  // namespace trg::model
