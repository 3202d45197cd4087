// Runs the file pass of the analyzer over its arguments (options as trg takes
// them, file arguments, @lists) and prints what the model holds, one record a
// line, tab-separated:
//   DEF  <file path>  <name>  <type>  <status>
//   REDEF <file path>  <name>  <type>  <status>     (a further definition, skipped)
//   CALL <file path>  <caller>  <callee>  <callee status>
// Only for comparisons with other tools; the reports are trg's business.
#include <cstdio>
#include <string>
#include <vector>

#include "analyzer/driver/source_phase.h"
#include "analyzer/run/option_parser.h"
#include "analyzer/run/unwind.h"
#include "analyzer/source/file_table.h"

int main(int argc, char** argv) {
  using namespace trg;
  ConsoleHost host;
  Engine engine(host);
  AnalyzerOptions options;
  engine.messages.bind_warning_mask(&options.warning_mask);
  model::Model model(engine.messages, nullptr, &engine.pump);
  model.enter_pseudo_item();
  std::vector<std::string> files;
  try {
    OptionParser parser(options, engine, &model);
    for (int i = 1; i < argc; ++i) {
      std::string argument = argv[i];
      if (!argument.empty() && argument[0] == '-') {
        parser.parse_option(std::string_view(argument).substr(1));
      } else {
        files.push_back(argument);
      }
    }
    SourcePhase sources(options, engine, model);
    for (const std::string& argument : files) {
      if (argument[0] == '@') {
        sources.files.read_list_file(std::string_view(argument).substr(1), options.argument_record);
      } else {
        sources.files.expand_file_argument(argument);
      }
    }
  } catch (const RunUnwind&) {
    return 1;
  }
  for (const model::Item& item : model.items()) {
    if (item.is_pseudo()) continue;
    const model::FunctionBody* body = item.body;
    std::string status = model::status_text(item.status | body->status);
    std::string path = body->file != nullptr ? body->file->path() : "";
    if (body->status & model::kStatusDefined) {
      std::printf("DEF\t%s\t%s\t%s\t%s\n", path.c_str(), item.name.c_str(),
                  std::string(body->type_text()).c_str(), status.c_str());
    }
    for (const model::MultipleDefinition& site : item.multiple_definitions) {
      std::printf("REDEF\t%s\t%s\t%s\t%s\n", site.file != nullptr ? site.file->path().c_str() : "",
                  item.name.c_str(), site.type != nullptr ? site.type->text.c_str() : "",
                  status.c_str());
    }
    for (const model::CallEntry& call : body->calls) {
      std::string callee_status =
          model::status_text(call.callee->status | call.callee->body->status);
      std::printf("CALL\t%s\t%s\t%s\t%s\n", path.c_str(), item.name.c_str(),
                  call.callee->name.c_str(), callee_status.c_str());
    }
  }
  return 0;
}
