#include "analyzer/reports/item_line.h"

#include "analyzer/model/status_flags.h"

namespace trg::reports {

std::string_view shown_directory(const model::SourceFile* file) {
  if (file == nullptr || !(file->flags & model::kFileSameName)) return {};
  return file->directory;
}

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
  if (body.xref_number == 0) body.xref_number = ++context.state.xref_counter;
  OutputFile& out = context.out;
  out.printf("  (%u) %s", body.xref_number, model::status_text(item.status).c_str());
  if (!(body.status & model::kStatusDefined)) {
    out.write(" <?>");
  } else {
    std::string_view directory = shown_directory(body.file);
    std::string_view name = file_name(body.file);
    out.printf(" <%.*s%.*s, %u>", static_cast<int>(directory.size()), directory.data(),
               static_cast<int>(name.size()), name.data(), body.line);
  }
  if (item.status & model::kStatusMultiplyDefined) {
    out.printf(" <%u * defined>", item.definition_count);
  }
}

}  // namespace trg::reports
