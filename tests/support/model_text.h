// A program model rendered as canonical text for tests: everything that reports
// can see (items, bodies, calls, callers, further definitions, type texts, files
// with their counters, include lists and trees, and the model's counters), in an
// order that does not depend on the order in which records were created.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "analyzer/model/model.h"

namespace trg::testing {

namespace model_text_detail {

// Null prints as "(none)"; real paths are bracketed so an empty path stays visible.
inline std::string path_of(const model::SourceFile* file) {
  return file == nullptr ? std::string("(none)") : "[" + file->path() + "]";
}

// Quoting separates an unset type from one whose text is empty, which prints as ''.
inline std::string type_of(const model::TypeName* type) {
  return type == nullptr ? std::string("(unset)") : "'" + type->text + "'";
}

inline void append_tree(std::string& out, const model::SourceFile& file) {
  for (const model::IncludeNode* node : file.include_nodes) {
    // The root node has no parent and is skipped; each other node prints its number, its parent's
    // number and its file.
    if (node->parent == nullptr) continue;
    out += "    node " + std::to_string(node->number) + " under " +
           std::to_string(node->parent->number) + ": " + path_of(node->file) + "\n";
  }
}

inline void append_file(std::string& out, const model::SourceFile& file) {
  // One line per file with all its counters, followed by its include entries, the files including
  // it and its include tree.
  out += "file " + std::to_string(file.file_number) + " " + path_of(&file) +
         " time=" + std::to_string(file.time) + " size=" + std::to_string(file.size) +
         " cbytes=" + std::to_string(file.comment_bytes) + " lines=" + std::to_string(file.lines) +
         " loc=" + std::to_string(file.loc) + " units=" + std::to_string(file.unit_count) +
         " redefs=" + std::to_string(file.redefinition_count) +
         " flags=" + std::to_string(file.flags) + " depth=" + std::to_string(file.include_depth) +
         "\n";
  for (const model::IncludedFile& entry : file.included_files) {
    // Each entry shows how many times it was included and whether any inclusion was direct.
    out += "  includes " + path_of(entry.file) + " x" + std::to_string(entry.count) +
           (entry.direct ? " direct" : "") + "\n";
  }
  for (const model::SourceFile* by : file.included_by) out += "  included by " + path_of(by) + "\n";
  append_tree(out, file);
}

inline void append_item(std::string& out, const model::Item& item) {
  const model::FunctionBody& body = *item.body;
  std::vector<std::string> names;
  // All names on the item's body chain are collected and sorted, so the listing does not depend on
  // the chain's link order.
  for (const model::Item* name = body.first_name; name != nullptr; name = name->next_name) {
    names.push_back(name->name);
  }
  std::sort(names.begin(), names.end());
  std::string shared;
  for (const std::string& name : names) shared += " " + name;

  out += "item " + item.name + " #" + std::to_string(item.item_number) +
         " status=" + std::to_string(item.status) +
         " mcnt=" + std::to_string(item.definition_count) + "\n";
  // Body details repeat for each item sharing that body, so every name shows the full body.
  out += "  body #" + std::to_string(body.body_number) + " " + type_of(body.type) + " " +
         path_of(body.file) + ":" + std::to_string(body.line) +
         " bytes=" + std::to_string(body.byte_count) +
         " cbytes=" + std::to_string(body.comment_byte_count) +
         " lines=" + std::to_string(body.line_count) +
         " ctrls=" + std::to_string(body.control_count) + " status=" + std::to_string(body.status) +
         " names=" + std::to_string(body.name_count) + ":" + shared + "\n";
  // Values filled in by later passes over the model, printed on their own line.
  out += "  derived calls_to=" + std::to_string(body.calls_to) +
         " sites=" + std::to_string(body.call_site_count) +
         " depth=" + std::to_string(body.call_depth) + "\n";
  // Calls and callers are printed in the order the body holds them.
  for (const model::CallEntry& call : body.calls) {
    out += "  calls " + call.callee->name + " at " + std::to_string(call.line) + "\n";
  }
  for (const model::CallerEntry& caller : body.callers) {
    out += "  called by " + caller.caller->name + " x" + std::to_string(caller.call_count) + "\n";
  }
  for (const model::MultipleDefinition& site : item.multiple_definitions) {
    out += "  also defined " + type_of(site.type) + " " + path_of(site.file) + ":" +
           std::to_string(site.line) + "\n";
  }
}

}  // namespace model_text_detail

inline std::string model_text(const model::Model& model) {
  using namespace model_text_detail;
  std::string out;
  // Types are listed in the table's bucket order and files in the model's own order.
  for (const model::TypeName* type : model.types().in_bucket_order()) {
    out += "type " + std::to_string(type->number) + " '" + type->text + "'\n";
  }
  for (const model::SourceFile* file : model.files()) append_file(out, *file);

  std::vector<const model::Item*> items;
  for (const model::Item& item : model.items()) items.push_back(&item);
  // std::string comparison is byte-wise, so names are ordered case-sensitively here.
  std::sort(items.begin(), items.end(),
            [](const model::Item* a, const model::Item* b) { return a->name < b->name; });
  for (const model::Item* item : items) append_item(out, *item);

  // Model-wide counters close the text; topmost prints "-" when no item holds that role.
  out += "items=" + std::to_string(model.item_count()) +
         " multiply_defined=" + std::to_string(model.multiply_defined_count()) +
         " defined_or_called=" + std::to_string(model.defined_or_called_count()) +
         " caller_relations=" + std::to_string(model.caller_relation_count()) +
         " max_call_depth=" + std::to_string(model.max_call_depth()) + " topmost=" +
         (model.topmost_item() != nullptr ? model.topmost_item()->name : std::string("-")) +
         " max_include_depth=" + std::to_string(model.max_include_depth()) + "\n";
  return out;
}

}  // namespace trg::testing
