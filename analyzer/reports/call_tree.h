// The call tree (or, with -R, the called-by hierarchy): the first section of the
// output file. Every body gets its cross reference number here the first time it
// is printed in full; later reports print those numbers. A tree can grow huge
// (a chain of calls indents ever deeper, -NOREL repeats subtrees): the walk shows
// its progress on the screen, pumps, and ends early on a stop request.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "analyzer/reports/report_context.h"
#include "analyzer/reports/tree_rendering.h"

namespace trg::reports {

class CallTree {
 public:
  static constexpr unsigned kLevels = 10000;
  // The screen shows the size of the section each time it grows by this much.
  static constexpr std::uint64_t kProgressStep = std::uint64_t{64} << 20;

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

  // For tests: progress lines every `bytes` instead of every kProgressStep.
  void set_progress_step(std::uint64_t bytes) { progress_step_ = bytes; }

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
  // The line below an entry whose entries the level table cannot hold: drawn as
  // they would be, at `column`, the note in place of a branch.
  void write_nesting_limit_note(unsigned column);
  // Pumps, shows progress, and tells whether a stop request ends the section now
  // (writing the note where it ends, on a line of the walk when `in_walk`).
  bool ends_early(bool in_walk);
  void show_progress();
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
  // A stop requested before the section began was for the file pass.
  bool stop_standing_ = false;
  bool stopped_ = false;
  std::uint64_t progress_step_ = kProgressStep;
  std::uint64_t section_start_ = 0;  // output bytes before the heading
  // The section size of the next progress line; none before the heading.
  std::uint64_t next_progress_ = UINT64_MAX;
};

}  // namespace trg::reports
