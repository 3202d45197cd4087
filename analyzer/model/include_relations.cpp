#include "analyzer/model/include_relations.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace trg::model {
namespace {

struct PairHash {
  std::size_t operator()(const std::pair<const SourceFile*, const SourceFile*>& p) const {
    std::size_t a = std::hash<const void*>()(p.first);
    std::size_t b = std::hash<const void*>()(p.second);
    return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
  }
};

using FilePair = std::pair<const SourceFile*, const SourceFile*>;

void drop_entries_outside_tree(SourceFile& file) {
  std::unordered_set<const SourceFile*> in_tree;
  for (const IncludeNode* node : file.include_nodes) in_tree.insert(node->file);
  std::erase_if(file.included_files,
                [&in_tree](const IncludedFile& entry) { return !in_tree.contains(entry.file); });
}

// Pre-order over the tree below the root (a node, its children, then its next
// sibling), so new entries are appended in the order the includes were met.
template <typename Visit>
void walk_below_root(const SourceFile& file, Visit visit) {
  if (file.include_tree == nullptr) return;
  std::vector<std::pair<const IncludeNode*, std::size_t>> stack{{file.include_tree, 0}};
  while (!stack.empty()) {
    auto& [node, next_child] = stack.back();
    if (next_child == node->children.size()) {
      stack.pop_back();
      continue;
    }
    const IncludeNode* child = node->children[next_child++];
    visit(*child);
    stack.emplace_back(child, 0);
  }
}

}  // namespace

void complete_include_relations(std::span<SourceFile* const> files) {
  for (SourceFile* file : files) drop_entries_outside_tree(*file);

  // (owner, included) -> position in owner's included_files.
  std::unordered_map<FilePair, std::size_t, PairHash> entry_of;
  for (SourceFile* file : files) {
    for (std::size_t i = 0; i < file->included_files.size(); ++i) {
      entry_of.emplace(FilePair{file, file->included_files[i].file}, i);
    }
  }
  for (SourceFile* file : files) {
    walk_below_root(*file, [&entry_of](const IncludeNode& node) {
      // The parent's file includes this node's file directly (the root's file is
      // the tree's own file).
      SourceFile* owner = node.parent->file;
      auto [it, added] = entry_of.emplace(FilePair{owner, node.file}, owner->included_files.size());
      if (added) owner->included_files.push_back(IncludedFile{node.file, 0, false});
      owner->included_files[it->second].direct = true;
    });
  }

  std::unordered_set<FilePair, PairHash> listed;
  for (SourceFile* file : files) {
    for (const SourceFile* included : file->included_by) listed.emplace(included, file);
  }
  for (SourceFile* file : files) {
    for (const IncludedFile& entry : file->included_files) {
      if (entry.direct && listed.emplace(entry.file, file).second) {
        entry.file->included_by.push_back(file);
      }
    }
  }
}

unsigned compute_include_depths(std::span<SourceFile* const> files) {
  unsigned deepest = 0;
  std::vector<unsigned> level;
  for (SourceFile* file : files) {
    file->include_depth = 0;
    bool top_level = (file->flags & kFileSource) && !(file->flags & kFileInclude);
    if (!top_level || file->include_tree == nullptr || file->include_tree->children.empty()) {
      continue;
    }
    // Parents are numbered before their children, so one pass in number order
    // gives every node its level; the root's children are level 0.
    level.assign(file->include_nodes.size(), 0);
    unsigned file_depth = 0;
    for (std::size_t n = 1; n < file->include_nodes.size(); ++n) {
      const IncludeNode* node = file->include_nodes[n];
      level[n] = node->parent->number == 0 ? 0 : level[node->parent->number] + 1;
      file_depth = std::max(file_depth, level[n]);
    }
    file->include_depth = file_depth;
    deepest = std::max(deepest, file_depth);
  }
  return deepest;
}

}  // namespace trg::model
