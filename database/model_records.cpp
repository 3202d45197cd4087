// The fields of each record, in the order of the table layouts.
#include "database/model_records.h"

#include <utility>
#include <vector>

namespace trg::database {

using dbf::TableKind;

namespace {

// A null file is written as 0 in any file reference.
unsigned file_number(const model::SourceFile* file) {
  return file != nullptr ? file->file_number : 0;
}

}  // namespace

// The FS record is finished before any FD or relation record, so the record counts of the tables
// grow in the order the fields are sent.
void ModelRecords::emit_item(const model::Item& item, RecordSink& sink) {
  const model::FunctionBody& body = *item.body;
  sink.text(TableKind::items, "NAME", item.name);
  sink.number(TableKind::items, "ID_D", body.body_number);
  sink.number(TableKind::items, "STATUS", item.status);
  sink.number(TableKind::items, "MCNT", item.definition_count);
  sink.append(TableKind::items);

  // A body is written only the first time a number above every earlier one appears; a later item
  // with the same or a lower body number writes no FD record. Example: items with bodies 1, 2, 2,
  // 3 write FD records for 1, 2 and 3 once each. This holds only if bodies are met in rising
  // order.
  if (body.body_number > bodies_emitted_) emit_body(body, sink);

  // In "M" records, ID_D is the item's own number, not its body's; ID_N and ID_S are the type and
  // the file of that definition site.
  for (const model::MultipleDefinition& site : item.multiple_definitions) {
    sink.text(TableKind::relations, "TYPE", "M");
    sink.number(TableKind::relations, "ID_D", item.item_number);
    sink.number(TableKind::relations, "ID_N", type_number(site.type));
    sink.number(TableKind::relations, "ID_S", file_number(site.file));
    sink.number(TableKind::relations, "LINE", site.line);
    sink.append(TableKind::relations);
  }
}

// bodies_emitted_ is raised before any record is sent, so the check in emit_item stays correct
// even if the sink fails part way.
void ModelRecords::emit_body(const model::FunctionBody& body, RecordSink& sink) {
  bodies_emitted_ = body.body_number;
  sink.number(TableKind::definitions, "ID_N", type_number(body.type));
  sink.number(TableKind::definitions, "ID_SRC", file_number(body.file));
  sink.number(TableKind::definitions, "LINE", body.line);
  sink.number(TableKind::definitions, "F_BYTES", static_cast<std::int64_t>(body.byte_count));
  sink.number(TableKind::definitions, "F_CBYTES",
              static_cast<std::int64_t>(body.comment_byte_count));
  sink.number(TableKind::definitions, "F_LINES", body.line_count);
  sink.number(TableKind::definitions, "F_CTRLS", body.control_count);
  sink.number(TableKind::definitions, "STATUS", body.status);
  sink.append(TableKind::definitions);

  // "E" records carry 0 in ID_N and the callee's item number in ID_S; each callee pointer is
  // dereferenced, so it must not be null.
  for (const model::CallEntry& call : body.calls) {
    sink.text(TableKind::relations, "TYPE", "E");
    sink.number(TableKind::relations, "ID_D", body.body_number);
    sink.number(TableKind::relations, "ID_N", 0);
    sink.number(TableKind::relations, "ID_S", call.callee->item_number);
    sink.number(TableKind::relations, "LINE", call.line);
    sink.append(TableKind::relations);
  }
}

void ModelRecords::emit_file(const model::SourceFile& file, RecordSink& sink) {
  // No drive letters here: the directory is the path as it stands.
  sink.text(TableKind::files, "FNAME", file.name);
  sink.text(TableKind::files, "PATH", file.directory);
  sink.text(TableKind::files, "DRIVE", "");
  // FTIME holds the 32-bit value as a signed number.
  sink.number(TableKind::files, "FTIME", static_cast<std::int32_t>(file.time));
  sink.number(TableKind::files, "SIZE", static_cast<std::int64_t>(file.size));
  sink.number(TableKind::files, "CBYTES", static_cast<std::int64_t>(file.comment_bytes));
  sink.number(TableKind::files, "LINES", file.lines);
  sink.number(TableKind::files, "LOC", file.loc);
  sink.number(TableKind::files, "CNT", file.unit_count);
  sink.number(TableKind::files, "MCNT", file.redefinition_count);
  sink.number(TableKind::files, "FLAG", file.flags);
  sink.append(TableKind::files);

  // A file without an include tree gets only its FF record.
  if (file.include_tree == nullptr) return;
  // Depth-first with an explicit stack: include trees may be as deep as the input.
  std::vector<std::pair<const model::IncludeNode*, unsigned>> pending;  // node, parent's position
  // Children are pushed in reverse, so the first child is popped first and nodes come out in
  // source order.
  const auto push_children = [&pending](const model::IncludeNode& node, unsigned position) {
    for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
      pending.emplace_back(*child, position);
    }
  };
  push_children(*file.include_tree, 0);
  unsigned position = 0;
  while (!pending.empty()) {
    const auto [node, parent] = pending.back();
    pending.pop_back();
    sink.number(TableKind::includes, "ID_SRC", file.file_number);
    sink.number(TableKind::includes, "ID_INCSRC", file_number(node->file));
    sink.number(TableKind::includes, "PREV", parent);
    sink.append(TableKind::includes);
    // Each popped node takes the next position, and its children record that position as PREV.
    // Example: a root with children A and B, where A holds C, gives A (PREV 0, position 1), C
    // (PREV 1, position 2) and B (PREV 0, position 3).
    push_children(*node, ++position);
  }
}

// The FN record holds only the text; no number field is written.
void ModelRecords::emit_type(const model::TypeName& type, RecordSink& sink) {
  sink.text(TableKind::types, "NAME", type.text);
  sink.append(TableKind::types);
}

}  // namespace trg::database
