/*
 * Draws the call tree section, or the called-by hierarchy under -R. print_call_tree picks the
 * roots and hands each one to print_tree_root. That method writes the heading once and the root
 * line, and it walks the subtree unless the root already has a number. walk_tree replaces
 * recursion with a stack of Frames in frames_, and fill_frame precomputes the look-ahead flags of
 * each Frame. tree_levels_ holds the column and open state of each depth, which start_tree_line
 * redraws as indentation, and tree_path_ and on_path_ hold the items from the root down, so that
 * recursion can be found. Each TreeRendering gets the same events as the text, and ends_early
 * polls the pump so that a stop request cuts the section with a note.
 */
#include "analyzer/reports/call_tree.h"

#include "analyzer/model/status_flags.h"
#include "analyzer/reports/item_line.h"
#include "analyzer/run/box.h"
#include "platform/ignore_case.h"

namespace trg::reports {

using model::Item;

namespace {

// Where the walk leaves out what it cannot or may not draw.
constexpr std::string_view kNestingLimitNote = "  ...nesting limit of 10000 levels reached";
constexpr std::string_view kStoppedNote = "  ...stopped on request";

bool defined_or_called(const Item& item) {
  return (item.body->status & (model::kStatusDefined | model::kStatusCalled)) != 0;
}

// True when some entry below `item` satisfies `pred`, without building the list.
template <class Pred>
bool any_entry(const Item& item, bool called_by, Pred pred) {
  // With -R the callers are tested, otherwise the callees; the search stops at the first match.
  const model::FunctionBody& body = *item.body;
  if (called_by) {
    for (const model::CallerEntry& e : body.callers) {
      if (pred(*e.caller)) return true;
    }
  } else {
    for (const model::CallEntry& e : body.calls) {
      if (pred(*e.callee)) return true;
    }
  }
  return false;
}

// Ignores the ignore list; draws_below applies it.
bool has_entries(const Item& item, bool called_by) {
  return called_by ? !item.body->callers.empty() : !item.body->calls.empty();
}

}  // namespace

// One list being drawn, with the look-ahead answers its entries need, computed
// once per list so that long lists stay linear.
struct CallTree::Frame {
  // The items in drawing order; the same item may appear more than once.
  std::vector<Item*> entries;
  // The entry being drawn. The walk advances it past each skipped or finished entry, and past a
  // parent's entry once its subtree is done.
  std::size_t index = 0;
  unsigned column = 0;  // where the current entry's branch stands
  // For entry i: some later entry names an item met for the first time there.
  std::vector<bool> later_new;
  // Some later entry (not on the ignore list) has a body with D or C.
  std::vector<bool> later_defined_or_called;
  // Some later entry is not on the ignore list.
  std::vector<bool> later_not_ignored;
  // Entry i names an item that an earlier entry already named.
  std::vector<bool> repeated;
};

// A stop already requested at construction is kept as standing, so it does not cut this section.
CallTree::CallTree(ReportContext& context, std::vector<TreeRendering*> renderings)
    : context_(context),
      renderings_(std::move(renderings)),
      stop_standing_(context.pump.stop_requested()) {}

CallTree::~CallTree() = default;

// The entries drawn below an item: its calls in call order, or with -R its
// callers in name order.
void CallTree::fill_frame(Frame& frame, const Item& item) {
  const bool called_by = context_.options.called_by;
  frame.index = 0;
  frame.column = 0;
  frame.entries.clear();
  const model::FunctionBody& body = *item.body;
  if (called_by) {
    for (const model::CallerEntry& e : body.callers) frame.entries.push_back(e.caller);
  } else {
    for (const model::CallEntry& e : body.calls) frame.entries.push_back(e.callee);
  }
  const std::size_t n = frame.entries.size();
  // All flags start false; the last entry's later_* flags stay false, since nothing follows it.
  frame.later_new.assign(n, false);
  frame.later_defined_or_called.assign(n, false);
  frame.later_not_ignored.assign(n, false);
  frame.repeated.assign(n, false);
  // Short lists are searched; long ones (a routine called from everywhere,
  // listed by its callers) through a set.
  constexpr std::size_t kSearched = 32;
  // Up to 32 entries the pairwise search costs at most 32 * 31 / 2 = 496 comparisons.
  if (n <= kSearched) {
    for (std::size_t i = 1; i < n; ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (frame.entries[j] == frame.entries[i]) {
          frame.repeated[i] = true;
          break;
        }
      }
    }
  } else {
    // seen_ is shared by every frame, so it is cleared first; a false second from insert means the
    // item was already present, which makes the entry a repeat.
    seen_.clear();
    for (std::size_t i = 0; i < n; ++i) frame.repeated[i] = !seen_.insert(frame.entries[i]).second;
  }
  // Runs backward so that each flag at i - 1 folds entry i into the flag at i. For entries A, B, A
  // the repeat flags are F, F, T, which gives later_new[1] = F || !T = F and later_new[0] = F ||
  // !F = T.
  for (std::size_t i = n; i-- > 1;) {
    const Item& later = *frame.entries[i];
    // An ignored entry adds nothing to later_defined_or_called or later_not_ignored, but it still
    // counts for later_new.
    bool counts = !ignored(later);
    frame.later_new[i - 1] = frame.later_new[i] || !frame.repeated[i];
    frame.later_defined_or_called[i - 1] =
        frame.later_defined_or_called[i] || (counts && defined_or_called(later));
    frame.later_not_ignored[i - 1] = frame.later_not_ignored[i] || counts;
  }
}

bool CallTree::ignored(const Item& item) const {
  return context_.options.ignore_mode && context_.options.ignore_names.contains(item.name);
}

bool CallTree::draws_below(const Item& item) const {
  const bool called_by = context_.options.called_by;
  // Without ignore mode any entry is enough; with it, only an entry that is not on the ignore list
  // counts.
  if (!context_.options.ignore_mode) return has_entries(item, called_by);
  return any_entry(item, called_by, [this](const Item& entry) { return !ignored(entry); });
}

// Writes a newline, then for each level up to n pads to the level's column and marks it with a bar
// if it is open. With full (an entry line) the deepest level gets no mark, so the caller's branch
// character goes there. Without full (a separator line) the trailing closed levels are dropped.
unsigned CallTree::start_tree_line(bool full) {
  const FrameChars& chars = context_.options.tree_chars;
  unsigned n = tree_depth_;
  if (!full) {
    while (n > 0 && !tree_levels_[n].open) --n;
  }
  std::string& line = line_start_;
  line.assign(1, '\n');
  unsigned column = 0;
  for (unsigned i = 0; i <= n; ++i) {
    // Pads only forward; a level column at or behind the current one adds no spaces.
    if (tree_levels_[i].column > column) {
      line.append(tree_levels_[i].column - column, ' ');
      column = tree_levels_[i].column;
    }
    // Example at depth 1, with level 0 at column 1 and level 1 at column 4: one space, the bar or
    // a space, two spaces, no mark, and the method returns 4, giving " │  └".
    if (!(full && i == n)) {
      if (tree_levels_[i].open) {
        line += chars[FrameChars::kVertical];
      } else {
        line += ' ';
      }
      ++column;
    }
  }
  // walk_tree stores the returned column as frame.column, and an entry's children stand at that
  // column + 3.
  context_.out.write(line);
  return column;
}

// Unlike a full entry line, every level up to tree_depth_ gets its mark, including the deepest.
// The line is then padded to `column`, where the cut children would have branched.
void CallTree::write_nesting_limit_note(unsigned column) {
  const FrameChars& chars = context_.options.tree_chars;
  std::string& line = line_start_;
  line.assign(1, '\n');
  unsigned at = 0;
  for (unsigned i = 0; i <= tree_depth_; ++i) {
    if (tree_levels_[i].column > at) {
      line.append(tree_levels_[i].column - at, ' ');
      at = tree_levels_[i].column;
    }
    if (tree_levels_[i].open) {
      line += chars[FrameChars::kVertical];
    } else {
      line += ' ';
    }
    ++at;
  }
  if (column > at) line.append(column - at, ' ');
  context_.out.write(line);
  context_.out.write(kNestingLimitNote);
  // Renderings get the depth that the cut children would have had.
  for (TreeRendering* r : renderings_) r->nesting_limit_note(tree_depth_ + 1);
}

void CallTree::show_progress() {
  const std::uint64_t size = context_.out.bytes_written() - section_start_;
  // next_progress_ is UINT64_MAX until write_header runs, so nothing is shown before the heading.
  if (size < next_progress_) return;
  // Rounds up to the next multiple of the step above size: with a 64 MB step and 130 MB written,
  // the next line comes at (2 + 1) * 64 = 192 MB. One line is written even when several steps were
  // crossed at once.
  next_progress_ = (size / progress_step_ + 1) * progress_step_;
  const unsigned long megabytes = static_cast<unsigned long>(size >> 20);
  context_.messages.screen(
      "%s: %lu MB written\n",
      context_.options.called_by ? "called-by hierarchy" : "calltree hierarchy", megabytes);
}

bool CallTree::ends_early(bool in_walk) {
  context_.pump.pump();
  show_progress();
  // After the first stop this keeps returning true without writing again. A standing stop, or no
  // request at all, returns stopped_ unchanged.
  if (stopped_ || stop_standing_ || !context_.pump.stop_requested()) return stopped_;
  stopped_ = true;
  // In the walk, the note goes on a new line indented like an entry at the current depth. Outside
  // it, the heading is written first, because the stop may come before any root was drawn.
  if (in_walk) {
    start_tree_line(true);
    context_.out.write(kStoppedNote);
    for (TreeRendering* r : renderings_) r->stopped_note(tree_depth_);
  } else {
    write_header();
    context_.out.write(kStoppedNote);
    context_.out.write("\n\n");
    for (TreeRendering* r : renderings_) r->stopped_note(0);
  }
  return true;
}

void CallTree::write_header() {
  // Runs at most once: for the first root drawn, or for a stop that comes earlier.
  if (header_written_) return;
  header_written_ = true;
  const bool called_by = context_.options.called_by;
  draw_box_heading(context_.out, context_.options.frame_chars,
                   called_by ? "FUNCTION CALLED-BY HIERARCHY (option -R)"
                             : "FUNCTION CALLTREE HIERARCHY",
                   1, 2);
  context_.out.write(
      "[related options: -m -a -f -CALL -COMMON -NOINTR -i -noundef -u -l -S -Q -D -d -F]\n\n");
  context_.messages.screen("writing function %s\n", called_by ? "called-by hierarchy (option -R)"
                                                              : "calltree hierarchy");
  for (TreeRendering* r : renderings_) r->begin_section();
  // Progress is measured from here, so the heading's bytes are not counted.
  section_start_ = context_.out.bytes_written();
  // The first progress line comes after one full step of section output.
  next_progress_ = progress_step_;
}

void CallTree::print_tree_root(Item& item) {
  // Once stopped, every later root returns here without output.
  if (ends_early(false)) return;
  write_header();
  OutputFile& out = context_.out;
  print_item_head(out, item);
  const model::FunctionBody& body = *item.body;
  // A root that already has a number only points back to it, unless relation notes are off; in
  // that case it is drawn again in full.
  if (body.xref_number != 0 && !context_.options.no_relation_notes) {
    out.write("  ...relations shown at (");
    out.write_number(body.xref_number);
    out.write(")");
    for (TreeRendering* r : renderings_) {
      r->root(item, false);
      r->relations_note(body.xref_number);
    }
  } else {
    print_item_details(context_, item);
    for (TreeRendering* r : renderings_) r->root(item, true);
    // With short_form only the root line and its details are written.
    if (draws_below(item) && !context_.options.short_form) walk_tree(item);
  }
  out.write("\n\n");
  // Renderings close the root whichever branch was taken.
  for (TreeRendering* r : renderings_) r->end_root();
}

void CallTree::walk_tree(Item& root) {
  const AnalyzerOptions& options = context_.options;
  const FrameChars& chars = options.tree_chars;
  OutputFile& out = context_.out;

  // The path holds just the root, and level 0 stands at column 1, open.
  tree_path_.assign(1, &root);
  on_path_.clear();
  on_path_.insert(&root);
  tree_depth_ = 0;
  tree_levels_[0] = Level{1, true};
  separator_written_ = false;

  std::size_t depth = 0;  // frames_[0, depth) are the walk's stack
  auto push_frame = [&](const Item& item) {
    // frames_ grows only when the walk goes deeper than it has before; otherwise a frame is reused
    // with its capacity.
    if (depth == frames_.size()) frames_.emplace_back();
    fill_frame(frames_[depth++], item);
  };
  push_frame(root);
  while (depth > 0) {
    Frame& frame = frames_[depth - 1];
    // The list is exhausted: pop it, then finish the parent's current entry, whose subtree this
    // list was.
    if (frame.index >= frame.entries.size()) {
      if (--depth == 0) break;
      // Back from the subtree of the parent list's current entry.
      Frame& parent = frames_[depth - 1];
      const std::size_t i = parent.index;
      // Taking the item off the path means a later sibling call of the same item is not treated as
      // recursion.
      on_path_.erase(tree_path_.back());
      tree_path_.pop_back();
      tree_levels_[tree_depth_].open = false;
      // A separator line holds just the open bars; it goes after a subtree only when a sibling
      // follows. Under -l1 or -noundef, at most one separator follows each entry line. With
      // -noundef alone, it is due if the finished entry has a defined or called entry below it;
      // with -l1, it is due if a later sibling is new.
      if (i + 1 < parent.entries.size()) {
        bool due = true;
        if (options.once_per_body || options.noundef) {
          if (separator_written_) {
            due = false;
          } else if (!options.once_per_body) {
            due = any_entry(*parent.entries[i], options.called_by, defined_or_called);
          } else {
            due = parent.later_new[i];
          }
        }
        // No separator when every later sibling is ignored.
        if (options.ignore_mode && !parent.later_not_ignored[i]) due = false;
        if (due) {
          start_tree_line(false);
          separator_written_ = true;
          for (TreeRendering* r : renderings_) r->separator(tree_depth_);
        }
      }
      // Closes this depth and moves the parent on to its next entry.
      --tree_depth_;
      ++parent.index;
      continue;
    }

    // The pump reads the clock: once every few dozen entries is often enough.
    if ((++entries_drawn_ & 63) == 0 && ends_early(true)) break;
    const std::size_t i = frame.index;
    Item& entry = *frame.entries[i];
    const model::FunctionBody& body = *entry.body;
    const bool has_next = i + 1 < frame.entries.size();
    // Skipped without any line: under -l an entry equal to the next one (so the last of a run is
    // drawn), under -l1 a repeat, an ignored name, under -noundef an undefined item, and with
    // ignore_library a library item.
    if ((options.once && has_next && frame.entries[i + 1] == &entry) ||
        (options.once_per_body && frame.repeated[i]) || ignored(entry) ||
        (options.noundef && !(body.status & model::kStatusDefined)) ||
        (options.ignore_library && (body.status & model::kStatusLibrary))) {
      ++frame.index;
      continue;
    }

    bool last = !has_next;
    // With filters active, an entry is also last when no later sibling would be drawn. Under -l1
    // that means none is new; otherwise it means none is defined or called and not ignored. With
    // an ignore list, it also means all later siblings are ignored.
    if (!last && (options.once_per_body || options.noundef || options.ignore_mode)) {
      last = options.once_per_body ? !frame.later_new[i] : !frame.later_defined_or_called[i];
      if (options.ignore_mode && !frame.later_not_ignored[i]) last = true;
    }

    frame.column = start_tree_line(true);
    out.write(chars[last ? FrameChars::kBottomLeft : FrameChars::kTeeRight]);
    out.write(" ");
    // Closing the level as soon as the last branch is drawn makes the lines below show a space in
    // its column, not a bar.
    if (last) tree_levels_[tree_depth_].open = false;
    print_item_head(out, entry);
    // An entry line lets the next subtree end write a separator again.
    separator_written_ = false;

    const bool on_path = on_path_.count(&entry) != 0;
    // full means the entry is not on the path and either has no number yet or relation notes are
    // off. Such an entry gets its details and its subtree; any other gets one line and possibly a
    // note.
    const bool full = !on_path && (body.xref_number == 0 || options.no_relation_notes);
    if (!full) {
      for (TreeRendering* r : renderings_) r->entry(tree_depth_, last, entry, false);
      if (!on_path) {
        // The relations note appears only if there is something below to see, so a leaf that was
        // shown before gets just its name.
        if (has_entries(entry, options.called_by)) {
          out.write("  ...relations shown at (");
          out.write_number(body.xref_number);
          out.write(")");
          for (TreeRendering* r : renderings_) r->relations_note(body.xref_number);
        }
      } else {
        out.write("  ...recursive call of (");
        out.write_number(body.xref_number);
        out.write(")");
        for (TreeRendering* r : renderings_) r->recursive_note(body.xref_number);
      }
      ++frame.index;
      continue;
    }

    print_item_details(context_, entry);
    for (TreeRendering* r : renderings_) r->entry(tree_depth_, last, entry, true);
    if (draws_below(entry)) {
      // max_nesting 0 allows only the root's own entries; each descent adds one depth.
      if (tree_depth_ + 1 <= options.max_nesting) {
        unsigned column = frame.column;
        tree_path_.push_back(&entry);
        on_path_.insert(&entry);
        ++tree_depth_;
        tree_levels_[tree_depth_] = Level{column + 3, true};
        push_frame(entry);  // `frame` is not used after this: the pool may move
        continue;
      }
      // A limit the user set with -d cuts silently; the level table's own is said.
      if (tree_depth_ + 1 >= kLevels) write_nesting_limit_note(frame.column + 3);
    }
    ++frame.index;
  }
  tree_path_.clear();
  on_path_.clear();
}

void CallTree::dump_files() {
  model::ItemIndex& index = context_.model.item_index();
  index.sort(model::ItemOrder::by_line);
  for (const std::string& text : context_.options.dump_files) {
    std::string path = text;
    // Backslashes become slashes, so either separator splits the directory from the name.
    for (char& c : path) c = c == '\\' ? '/' : c;
    std::size_t slash = path.find_last_of('/');
    std::string_view name = slash == std::string::npos ? std::string_view(path)
                                                       : std::string_view(path).substr(slash + 1);
    std::string_view directory = slash == std::string::npos
                                     ? std::string_view()
                                     : std::string_view(path).substr(0, slash + 1);
    for (const model::SourceFile* file : context_.model.files()) {
      // Pseudo files and files without units never match, and names are compared ignoring case.
      if (file->is_pseudo() || file->unit_count == 0 || !equal_ignoring_case(file->name, name)) {
        continue;
      }
      // A directory in the argument must match too; a bare name matches the file in any directory.
      if (!directory.empty() && !equal_ignoring_case(file->directory, directory)) continue;
      // The index is in line order here, so a file's units are drawn in source order; only
      // defined, unnumbered and not ignored units are drawn.
      for (Item* item : index) {
        const model::FunctionBody& body = *item->body;
        if (body.file == file && (body.status & model::kStatusDefined) && body.xref_number == 0 &&
            !ignored(*item) && !item->is_pseudo()) {
          print_tree_root(*item);
          // After a stop the remaining files are still visited, but each print_tree_root call
          // returns at once.
          if (stopped_) break;
        }
      }
    }
  }
  // Puts the index back in name order for the loops below.
  index.sort(model::ItemOrder::by_name);
}

void CallTree::print_call_tree() {
  const AnalyzerOptions& options = context_.options;
  model::Model& model = context_.model;
  const model::ItemIndex& index = model.item_index();
  auto searched = [&](const Item& item) { return options.search_names.contains(item.name); };

  if (options.dump_mode) dump_files();

  bool all = false;
  if (options.search_mode) {
    for (const std::string& name : options.search_names) {
      // A "+" among the search names does not name an item; it admits every root in the loop
      // below.
      if (name == "+") {
        all = true;
      } else if (Item* item = model.find_item(name)) {
        print_tree_root(*item);
        if (stopped_) break;
      }
    }
  }

  Item* start = nullptr;
  // The first item with the program status is the start. start_name is consulted only when no item
  // has that status, and if start_name is "PROGRAM" no start is found.
  for (Item* item : index) {
    if (item->status & model::kStatusProgram) {
      start = item;
      break;
    }
  }
  if (start == nullptr && !equal_ignoring_case(options.start_name, "PROGRAM")) {
    start = options.start_name == "+" ? model.topmost_item() : model.find_item(options.start_name);
  }
  // The start tree is drawn only in start mode, and never under -R or in dump mode. It is skipped
  // if a search excludes it, if it is ignored, or if it is a pseudo item.
  if (start != nullptr && options.start_mode && !options.called_by && !options.dump_mode) {
    bool skipped = (options.search_mode && !searched(*start)) || ignored(*start) ||
                   start->is_pseudo();
    if (!skipped) {
      print_tree_root(*start);
      // Returns without the closing newline that is written below.
      if (model.shown_item_count() == 1) return;
    }
  }

  for (Item* item : index) {
    if (stopped_) break;
    const model::FunctionBody& body = *item->body;
    const bool defined = (body.status & model::kStatusDefined) != 0;
    // An item is a root if it is defined and has no number yet. It is also a root with list_all if
    // its status is anything but declared, under -R if it is called, and under -noundef if it is
    // defined, even when it already has a number.
    bool root = (options.list_all && body.status != model::kStatusDeclared) ||
                (body.xref_number == 0 && defined) || (options.called_by && body.calls_to != 0) ||
                (options.noundef && defined);
    if (!root) continue;
    if (options.search_mode && !searched(*item) && !all) continue;
    if (ignored(*item)) continue;
    // In dump mode this loop adds roots only when the search names include "+".
    if (options.dump_mode && !(options.search_mode && all)) continue;
    if (item->is_pseudo()) continue;
    print_tree_root(*item);
  }

  if (!header_written_) {
    // If no root was drawn, renderings still get begin_section.
    for (TreeRendering* r : renderings_) r->begin_section();
  }
  context_.out.write("\n");
}

}  // namespace trg::reports
