// The source side of one run's file pass, owned in one place: the scanner with
// its reader stack, the per-file processing, and the expansion of file arguments
// and list files into it. Created once the options are known (the scanner's
// character classes depend on them); the recognizer is attached by the driver.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analyzer/source/file_arguments.h"
#include "analyzer/source/file_processor.h"
#include "analyzer/source/scanner.h"

namespace trg::source {

class FileSet {
 public:
  // All must outlive the file set.
  FileSet(const AnalyzerOptions& options, Engine& engine, model::Model& model);
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;

  Scanner& scanner() { return scanner_; }
  FileProcessor& processor() { return processor_; }

  void set_recognizer(LanguageRecognizer* recognizer) { processor_.set_recognizer(recognizer); }
  void expand_file_argument(std::string_view argument) { arguments_.expand(argument); }
  bool read_list_file(std::string_view name, std::vector<std::string>& argument_record) {
    return arguments_.read_list_file(name, argument_record);
  }

 private:
  Scanner scanner_;
  FileProcessor processor_;
  FileArguments arguments_;
};

}  // namespace trg::source
