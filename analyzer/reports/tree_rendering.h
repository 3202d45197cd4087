// The call tree's walk writes the text output itself and tells each document
// rendering (the HTML page, the RTF file) what it draws, at the same points, so
// that the renderings follow the text line by line.
#pragma once

#include "analyzer/model/item.h"

namespace trg::reports {

class TreeRendering {
 public:
  virtual ~TreeRendering() = default;
  // The section begins (also when no tree is drawn at all).
  virtual void begin_section() = 0;
  // A root line: its head, and its details when it is printed in full.
  virtual void root(const model::Item& item, bool full) = 0;
  // An entry at `depth` (0 right below a root) with its branch: the last entry of
  // its list gets the corner. Details only when it is printed in full.
  virtual void entry(unsigned depth, bool last, const model::Item& item, bool full) = 0;
  // "...relations shown at (n)" after a root or an entry.
  virtual void relations_note(unsigned xref_number) = 0;
  // "...recursive call of (n)".
  virtual void recursive_note(unsigned xref_number) = 0;
  // A separator line between the subtrees of one list.
  virtual void separator(unsigned depth) = 0;
  // The entries below the last entry are not drawn: the nesting limit is reached
  // (`depth` is that of the entries that would follow). Renderings that draw no
  // such note need not override it.
  virtual void nesting_limit_note(unsigned /*depth*/) {}
  // The tree ends early on a stop request, before the entry at `depth`.
  virtual void stopped_note(unsigned /*depth*/) {}
  // The root's tree is complete.
  virtual void end_root() = 0;
};

}  // namespace trg::reports
