/*
 * Prints the closing summary after the call trees: a totals box, then the multiply defined
 * functions and, with option -u, the undefined ones. The totals come from one pass over the item
 * index, which counts undefined bodies, multiply defined items, their definition places and the
 * deepest call path. Several index items can share one body, so the body's visited flag makes each
 * body count or print once. The flag is cleared before and after every pass that uses it, so
 * passes do not see each other's marks. Nothing is printed unless the call tree gave cross
 * reference numbers.
 */
#include "analyzer/reports/totals.h"

#include <algorithm>
#include <unordered_map>

#include "analyzer/model/status_flags.h"
#include "analyzer/reports/item_line.h"
#include "analyzer/run/box.h"

namespace trg::reports {

using model::FunctionBody;
using model::Item;

namespace {

// A body counts as undefined when the call tree showed it, it is neither defined
// nor intrinsic, not a library function or COMMON block, and not only declared.
bool undefined(const FunctionBody& body) {
  // A zero xref_number means the call tree never showed the body. The last test compares the whole
  // status value, so a declared body that also carries another bit still counts.
  return body.xref_number != 0 &&
         !(body.status & (model::kStatusDefined | model::kStatusIntrinsic)) &&
         !(body.status & (model::kStatusLibrary | model::kStatusCommon)) &&
         body.status != model::kStatusDeclared;
}

// Writes "<dir name, line>" on a new line, indented by four blanks. The %.*s precision form is
// needed because string_view data need not end in a null byte.
void write_place(OutputFile& out, const model::SourceFile* file, unsigned line) {
  std::string_view directory = shown_directory(file);
  std::string_view name = file_name(file);
  out.printf("\n    <%.*s%.*s, %u>", static_cast<int>(directory.size()), directory.data(),
             static_cast<int>(name.size()), name.data(), line);
}

}  // namespace

// Scans forward from `position` only, so names that come earlier in the index are never listed.
// Example: a body with name_count 3 at position 5, whose other names sit at 8 and 12, gives "
// alias: <name at 8>", then the name at 12 under it with nine blanks. A body that is already
// visited prints nothing.
void print_aliases(ReportContext& context, std::size_t position, unsigned indent) {
  const model::ItemIndex& index = context.model.item_index();
  FunctionBody* body = index[position]->body;
  if (body->name_count > 1 && !body->visited) {
    // The body's other names, in index order: positions come from one pass over
    // the index for this body only when it has more than one name.
    std::vector<std::size_t> later;
    for (std::size_t i = position + 1; i < index.size(); ++i) {
      if (index[i]->body == body) later.push_back(i);
      // Stops once all name_count - 1 other names are found. When some of them lie before
      // `position`, the scan runs to the end of the index.
      if (later.size() + 1 == body->name_count) break;
    }
    bool first = true;
    for (std::size_t i : later) {
      // The `%*s` with an empty string writes `indent` blanks. Later names get blanks as wide as "
      // alias: " so they line up under the first.
      context.out.printf("%*s%s%s\n", static_cast<int>(indent), "",
                         first ? "  alias: " : "         ", index[i]->name.c_str());
      first = false;
    }
  }
  // Set even for a body with a single name, so the undefined listing skips the body's later index
  // entries.
  body->visited = 1;
}

void print_totals(ReportContext& context) {
  model::Model& model = context.model;
  const model::ItemIndex& index = model.item_index();
  OutputFile& out = context.out;
  const FrameChars& frame = context.options.frame_chars;

  // Every unit of a file counts as a definition, and so does every redefinition.
  unsigned definitions = 0;
  for (const model::SourceFile* file : model.files()) {
    definitions += file->unit_count + file->redefinition_count;
  }
  // Clears the marks left by earlier passes, which would otherwise hide bodies from the undefined
  // count.
  model.clear_visited();
  unsigned undefined_count = 0, multiple = 0, places = 0, max_depth = 0;
  for (Item* item : index) {
    FunctionBody& body = *item->body;
    // Counted per body, not per name: the first item of a shared body marks it, and its aliases
    // are then skipped.
    if (undefined(body) && !body.visited) {
      ++undefined_count;
      body.visited = 1;
    }
    // Counted per item, not per body. `places` sums every definition of every such item.
    if (body.xref_number != 0 && (item->status & model::kStatusMultiplyDefined)) {
      ++multiple;
      places += item->definition_count;
    }
    // The `> 0` test keeps call_depth - 1 from wrapping around. Example: call_depth 3 gives a
    // maximum path depth of 2. Bodies without calls are left out.
    if (!body.calls.empty() && body.call_depth > 0) max_depth = std::max(max_depth, body.call_depth - 1);
  }
  model.clear_visited();

  const ReportState& state = context.state;
  // Returns with no output when the call tree numbered nothing, or when there are neither
  // definitions nor undefined bodies.
  if (state.xref_counter == 0 || (definitions == 0 && undefined_count == 0)) return;

  // Each totals line starts after 15 blanks and ends with a line end.
  auto line = [&](const std::string& text) { draw_box_text(out, frame, text, 15, true); };
  draw_box_line(out, frame, true, 0, 1);
  // The count in parentheses appears only when fewer full item lines were written than numbers
  // given, e.g. "  40 (35)".
  line(state.referenced_counter != state.xref_counter
           ? format_text("TOTAL NUMBER OF FUNCTIONS REFERENCED : %4u (%u)", state.xref_counter,
                         state.referenced_counter)
           : format_text("TOTAL NUMBER OF FUNCTIONS REFERENCED : %4u", state.xref_counter));
  line(format_text("NUMBER OF FUNCTION DEFINITIONS       : %4u", definitions));
  if (multiple > 0) {
    line(format_text("NUMBER OF MULTIPLE DEFINED FUNCTIONS : %4u (at %u places)", multiple, places));
  }
  if (undefined_count > 0) {
    line(format_text("NUMBER OF UNDEFINED FUNCTIONS        : %4u", undefined_count));
  }
  line(format_text("DIRECTED CALL GRAPH WITH %u NODES AND %lu CONNECTIONS",
                   model.defined_or_called_count(), model.caller_relation_count()));
  if (max_depth > 0) line(format_text("MAXIMUM CALL PATH DEPTH              : %4u", max_depth));
  draw_box_line(out, frame, false, 0, 2);

  if (multiple > 0) {
    draw_box_heading(out, frame, "MULTIPLE DEFINED FUNCTIONS", 1, 2);
    context.messages.screen("writing multiple defined functions\n");
    for (Item* item : index) {
      const FunctionBody& body = *item->body;
      // Uses the same filter as the counting pass, so exactly `multiple` items are listed here.
      if (body.xref_number == 0 || !(item->status & model::kStatusMultiplyDefined)) continue;
      print_item_head(out, *item);
      out.printf(" (%u) %s", body.xref_number, model::status_text(item->status).c_str());
      out.printf(" <%u * defined>", item->definition_count);
      // The body's own place comes first, then the place of each further definition.
      write_place(out, body.file, body.line);
      for (const model::MultipleDefinition& again : item->multiple_definitions) {
        write_place(out, again.file, again.line);
      }
      out.write("\n\n");
    }
  }

  if (undefined_count > 0 && context.options.list_undefined) {
    draw_box_heading(out, frame, "UNDEFINED FUNCTIONS (option -u)", 1, 2);
    context.messages.screen("writing undefined functions (option -u)\n");
    // A fresh start for the visited flags. undefined() filters the items, and print_aliases then
    // marks each body, so that body's later aliases are skipped.
    model.clear_visited();
    for (std::size_t i = 0; i < index.size(); ++i) {
      const Item& item = *index[i];
      const FunctionBody& body = *item.body;
      if (!undefined(body) || body.visited) continue;
      print_item_head(out, item);
      std::string_view directory = shown_directory(body.file);
      std::string_view name = file_name(body.file);
      out.printf("  (%u) %s ...first found in <%.*s%.*s, %u>\n", body.xref_number,
                 model::status_text(item.status).c_str(), static_cast<int>(directory.size()),
                 directory.data(), static_cast<int>(name.size()), name.data(), body.line);
      print_aliases(context, i, 0);
      out.write("\n");
    }
    // Leaves every flag clear for whatever runs next.
    model.clear_visited();
  }
}

}  // namespace trg::reports
