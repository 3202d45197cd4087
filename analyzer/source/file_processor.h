// One source file from its name to its counts in the file table: the record, the
// language, the reader on the scanner's stack, the recognizer passes and the
// counters. It is also where the model learns the current position (the file and
// line of the statement being read, following line markers) and where markers
// find their file records. A file already scanned is not scanned again.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "analyzer/model/current_position.h"
#include "analyzer/source/file_arguments.h"
#include "analyzer/source/include_preprocessor.h"
#include "analyzer/source/language_recognizer.h"
#include "analyzer/source/source_reader.h"
#include "analyzer/source/token.h"
#include "platform/file_system.h"

namespace trg {
class Engine;
struct AnalyzerOptions;
}  // namespace trg

namespace trg::model {
class Model;
}

namespace trg::source {

class Scanner;

// The form a file named by the user is read in: by its extension unless
// -FORTRAN77 or -FORTRAN90 forces one.
SourceForm form_for_file(std::string_view path, const AnalyzerOptions& options);
// ".ASM" and ".S" files (ignoring case) belong to the assembler recognizer.
bool is_assembler_file(std::string_view path);

class FileProcessor final : public FileSink, public model::CurrentPosition, public MarkerListener {
 public:
  // Everything given must outlive the processor. It becomes the model's position
  // provider and the scanner's marker listener until it is destroyed.
  FileProcessor(const AnalyzerOptions& options, Engine& engine, model::Model& model,
                Scanner& scanner);
  ~FileProcessor() override;
  FileProcessor(const FileProcessor&) = delete;
  FileProcessor& operator=(const FileProcessor&) = delete;

  // Null: FORTRAN files get a record and are read, but nothing is recognized.
  void set_recognizer(LanguageRecognizer* recognizer) { recognizer_ = recognizer; }

  // Processes the file at `path` (canonical) at the current include level. A scan
  // the scanner abandons ends here, with the readers of the file popped; the
  // units recognized up to that point stay in the model.
  void process_file(const std::string& path) override;

  unsigned include_level() const { return include_level_; }
  // The file named by the user that is being processed, or null between files.
  model::SourceFile* top_file() const { return top_file_; }

  // model::CurrentPosition
  model::SourceFile* file() const override;
  unsigned line() const override;
  unsigned global_line() const override;

  // MarkerListener
  bool resolve_marker(std::string_view holding_directory, std::string_view path,
                      FileIdentity* target) override;

 private:
  // With -I or -E the reader reads the source's text with its includes expanded;
  // a failed expansion leaves the file unanalysed.
  enum class Preprocessing { not_run, reading_intermediate, failed };
  Preprocessing preprocess_includes(const std::string& path, SourceForm form);
  void read_and_recognize(SourceForm form);
  // `status` is the file's as it was opened.
  void store_counts(const platform::FileStatus& status, model::SourceFile& record,
                    Preprocessing preprocessing);
  // With the includes expanded: each file whose text the copy held gets the
  // counts of its own text.
  void store_own_counts(model::SourceFile& record);
  void show_current_file();

  const AnalyzerOptions& options_;
  Engine& engine_;
  model::Model& model_;
  Scanner& scanner_;
  LanguageRecognizer* recognizer_ = nullptr;
  IncludePreprocessor preprocessor_;
  // The files markers named, by the holding file's directory and the path: the
  // copies of the sources name the same include files over and over.
  std::unordered_map<std::string, std::optional<std::string>> marker_files_;
  unsigned include_level_ = 0;
  model::SourceFile* top_file_ = nullptr;
};

}  // namespace trg::source
