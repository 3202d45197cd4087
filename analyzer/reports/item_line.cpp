/*
 * Prints the parts of an item's line: a head with the body's type text and the item's name, and
 * details with cross reference number, status text, place of definition and definition count.
 * print_item_details numbers a body on its first full print from a counter in the report state.
 */
#include "analyzer/reports/item_line.h"

#include "analyzer/model/status_flags.h"

namespace trg::reports {

std::string_view shown_directory(const model::SourceFile* file) {
  // A null file, or one without the same-name flag, gives an empty view, so only the bare name is
  // printed.
  if (file == nullptr || !(file->flags & model::kFileSameName)) return {};
  return file->directory;
}

std::string_view up_to_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

std::string_view file_name(const model::SourceFile* file) {
  return file == nullptr ? std::string_view() : std::string_view(file->name);
}

void print_item_head(OutputFile& out, const model::Item& item) {
  std::string_view type = item.body->type_text();
  if (!type.empty()) {
    out.write(type);
    out.write(" ");
  }
  out.write(item.name);
}

void print_item_details(ReportContext& context, const model::Item& item) {
  model::FunctionBody& body = *item.body;
  ++context.state.referenced_counter;
  // The number is assigned only while it is still zero, so later prints of the same body repeat
  // the number it first got.
  if (body.xref_number == 0) body.xref_number = ++context.state.xref_counter;
  OutputFile& out = context.out;
  // "  (%u) %s", then " <%s%s, %u>" or " <?>", then " <%u * defined>": written
  // piece by piece, since a tree prints this for nearly every line.
  out.write("  (");
  out.write_number(body.xref_number);
  out.write(") ");
  out.write(model::status_text(item.status));
  if (!(body.status & model::kStatusDefined)) {
    out.write(" <?>");
  } else {
    out.write(" <");
    out.write(up_to_nul(shown_directory(body.file)));
    out.write(up_to_nul(file_name(body.file)));
    out.write(", ");
    out.write_number(body.line);
    out.write(">");
  }
  if (item.status & model::kStatusMultiplyDefined) {
    out.write(" <");
    out.write_number(item.definition_count);
    out.write(" * defined>");
  }
}

}  // namespace trg::reports
