// The call tree (or, with -R, the called-by hierarchy): the first section of the
// output file. Every body gets its cross reference number here the first time it
// is printed in full; later reports print those numbers.
#pragma once

#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "analyzer/reports/report_context.h"
#include "analyzer/reports/tree_rendering.h"

namespace trg::reports {

class CallTree {
 public:
  static constexpr unsigned kLevels = 10000;

  // `renderings` receive the tree as it is drawn; none is needed for the text.
  CallTree(ReportContext& context, std::vector<TreeRendering*> renderings = {});
  ~CallTree();
  CallTree(const CallTree&) = delete;
  CallTree& operator=(const CallTree&) = delete;

  // The whole section: the start items, the -S, -Q and -a choices, every root.
  // Does nothing for an empty model (the caller reports "no items found").
  void print_call_tree();
  // One top-level tree.
  void print_tree_root(model::Item& item);

 private:
  struct Level {
    unsigned column = 0;
    bool open = false;
  };
  struct Frame;

  void write_header();
  void walk_tree(model::Item& root);
  // Fills `frame` for the entries below `item`.
  void fill_frame(Frame& frame, const model::Item& item);
  // Starts a new line and draws the indentation; returns the column reached.
  unsigned start_tree_line(bool full);
  bool draws_below(const model::Item& item) const;
  bool ignored(const model::Item& item) const;
  void dump_files();

  ReportContext& context_;
  std::vector<TreeRendering*> renderings_;
  bool header_written_ = false;
  std::vector<model::Item*> tree_path_;
  std::unordered_set<const model::Item*> on_path_;
  std::array<Level, kLevels> tree_levels_{};
  unsigned tree_depth_ = 0;
  bool separator_written_ = false;
  std::string line_start_;  // start_tree_line's text, kept for its capacity
  // The walk's stack of entry lists; frames are reused with their capacity, since
  // a tree expands thousands of lists.
  std::vector<Frame> frames_;
  std::unordered_set<const model::Item*> seen_;  // scratch of fill_frame
  unsigned entries_drawn_ = 0;
};

}  // namespace trg::reports
