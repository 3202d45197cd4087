/*
 * Writes two include reports for the scanned source files: a flat list of each source's included
 * files with their counts, and each source's include tree. Both choose the same sources through
 * listed_sources, and both write nothing when there are none. draw_tree walks an IncludeNode tree
 * with an explicit stack, keeping one flag per depth that says whether that branch still has
 * siblings to come. These flags decide where vertical lines are drawn.
 */
#include "analyzer/reports/include_reports.h"

#include <string>
#include <vector>

#include "analyzer/run/box.h"

namespace trg::reports {
namespace {

using model::IncludeNode;
using model::SourceFile;

// Indent placed before each listed file and before the "no files included" note.
constexpr const char* kIndent = "        ";

std::vector<const SourceFile*> listed_sources(const model::Model& model) {
  std::vector<const SourceFile*> sources;
  for (const SourceFile* file : model.files()) {
    if (file->is_pseudo()) continue;
    // A file needs the source flag and no include flag, so a scanned file that is also included
    // elsewhere is left out.
    if ((file->flags & model::kFileSource) && !(file->flags & model::kFileInclude)) {
      sources.push_back(file);
    }
  }
  return sources;
}

void write_heading(ReportContext& context, const char* title, const char* progress) {
  draw_box_heading(context.out, context.options.frame_chars, title, 1, 2);
  context.messages.screen("%s", progress);
}

// The nodes below the root, one line each: the verticals of the open ancestor
// levels, the branch (a tee when siblings follow, else a corner), the file. A
// subtree followed by siblings is closed by a line holding only the verticals.
void draw_tree(ReportContext& context, const IncludeNode& root) {
  const FrameChars& chars = context.options.tree_chars;
  OutputFile& out = context.out;
  // One stack frame holds a node and the index of its next child to draw.
  struct Level {
    const IncludeNode* node;
    std::size_t next_child;
  };
  // open[d]: the branch at depth d still has siblings to come.
  std::vector<bool> open;
  // Starts a new line, then for each ancestor depth draws a vertical when that branch is open and
  // a blank otherwise, three characters per level.
  auto draw_verticals = [&](std::size_t depth) {
    out.write("\n");
    for (std::size_t d = 0; d < depth; ++d) {
      out.write(" ");
      out.write(open[d] ? chars[FrameChars::kVertical] : std::string(" "));
      out.write(" ");
    }
  };
  std::vector<Level> stack{{&root, 0}};
  while (!stack.empty()) {
    context.pump.pump();
    Level& level = stack.back();
    const std::size_t depth = stack.size() - 1;
    // Once all children are drawn the frame is popped, and popping the root frame ends the walk.
    if (level.next_child == level.node->children.size()) {
      const bool had_children = !level.node->children.empty();
      stack.pop_back();
      if (stack.empty()) break;
      // Back from a subtree whose siblings go on: a connector line.
      if (had_children && open[depth - 1]) {
        draw_verticals(depth - 1);
        out.write(" ");
        out.write(chars[FrameChars::kVertical]);
      }
      // Drops the finished branch's flag, so open keeps one entry per depth still under way.
      open.resize(depth - 1);
      continue;
    }
    const IncludeNode* child = level.node->children[level.next_child++];
    // The final child gets a corner and every other child a tee, and the final child's branch is
    // closed for the verticals below it.
    const bool last = level.next_child == level.node->children.size();
    draw_verticals(depth);
    out.write(" ");
    out.write(chars[last ? FrameChars::kBottomLeft : FrameChars::kTeeRight]);
    out.write(" ");
    out.write(child->file->directory);
    out.write(child->file->name);
    // The flag for this depth is set before the child is pushed, so its descendants know whether
    // to draw this branch's vertical.
    open.resize(depth + 1);
    open[depth] = !last;
    stack.push_back(Level{child, 0});
  }
}

}  // namespace

void write_include_dependencies(ReportContext& context) {
  std::vector<const SourceFile*> sources = listed_sources(context.model);
  if (sources.empty()) return;
  write_heading(context, "SOURCE FILE - INCLUDE FILE DEPENDENCY (option -M)",
                "writing source file - include file dependency (option -M)\n");
  OutputFile& out = context.out;
  for (const SourceFile* file : sources) {
    context.pump.pump();
    out.printf("\n%s%s :\n", file->directory.c_str(), file->name.c_str());
    if (file->included_files.empty()) {
      out.printf("%sno files included\n", kIndent);
      continue;
    }
    for (const model::IncludedFile& entry : file->included_files) {
      out.printf("%s%s%s", kIndent, entry.file->directory.c_str(), entry.file->name.c_str());
      // The (n * included) suffix appears only for entries counted more than once.
      if (entry.count > 1) out.printf(" (%u * included)", entry.count);
      out.write("\n");
    }
  }
  out.write("\n");
}

void write_include_tree(ReportContext& context) {
  std::vector<const SourceFile*> sources = listed_sources(context.model);
  if (sources.empty()) return;
  write_heading(context, "INCLUDE FILE HIERARCHY TREE (option -filetree)",
                "writing include file hierarchy tree (option -filetree)\n");
  OutputFile& out = context.out;
  for (const SourceFile* file : sources) {
    out.printf("\n%s%s", file->directory.c_str(), file->name.c_str());
    // A missing tree and a root without children both print the note on the file's own line, after
    // the indent.
    if (file->include_tree == nullptr || file->include_tree->children.empty()) {
      out.printf("%sno files included", kIndent);
    } else {
      draw_tree(context, *file->include_tree);
    }
    out.write("\n");
  }
  out.write("\n");
}

}  // namespace trg::reports
