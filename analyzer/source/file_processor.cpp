#include "analyzer/source/file_processor.h"

#include <algorithm>
#include <unordered_map>

#include "analyzer/model/model.h"
#include "analyzer/run/engine.h"
#include "analyzer/run/options.h"
#include "analyzer/source/canonical_path.h"
#include "analyzer/source/marker_line.h"
#include "analyzer/source/scanner.h"
#include "platform/file_system.h"
#include "platform/file_time_value.h"
#include "platform/ignore_case.h"

namespace trg::source {
namespace {

// The text after the last '.' of the file name, or "" when it has none.
std::string_view extension_of(std::string_view path) {
  std::size_t slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

constexpr const char* kFileLabel = "File: ";
constexpr const char* kPrepassFileLabel = "PP-File: ";

}  // namespace

SourceForm form_for_file(std::string_view path, const AnalyzerOptions& options) {
  switch (options.language) {
    case Language::fortran77:
      return SourceForm::fixed_form;
    case Language::fortran90:
      return SourceForm::free_form;
    case Language::by_extension:
      break;
  }
  // The later standards' extensions name free-form sources as ".F90" does.
  std::string_view extension = extension_of(path);
  for (std::string_view free : {"F90", "F95", "F03", "F08"}) {
    if (equal_ignoring_case(extension, free)) return SourceForm::free_form;
  }
  return SourceForm::fixed_form;
}

bool is_assembler_file(std::string_view path) {
  std::string_view extension = extension_of(path);
  return equal_ignoring_case(extension, "ASM") || equal_ignoring_case(extension, "S");
}

FileProcessor::FileProcessor(const AnalyzerOptions& options, Engine& engine, model::Model& model,
                             Scanner& scanner)
    : options_(options),
      engine_(engine),
      model_(model),
      scanner_(scanner),
      preprocessor_(options, engine, model) {
  model_.set_position(this);
  scanner_.set_marker_listener(this);
}

FileProcessor::~FileProcessor() {
  scanner_.set_marker_listener(nullptr);
  const model::CurrentPosition* previous = model_.set_position(nullptr);
  if (previous != this) model_.set_position(previous);  // someone else's; leave it
}

model::SourceFile* FileProcessor::file() const {
  return scanner_.has_reader() ? scanner_.reader().current_source_file() : nullptr;
}

unsigned FileProcessor::line() const {
  return scanner_.has_reader() ? scanner_.statement_line() : 0;
}

// The run-wide counter stands at the line being read, which in fixed form is
// already past the statement (its continuation lines and the next statement's
// first line); step back by the same distance when both lines are of one file.
unsigned FileProcessor::global_line() const {
  if (!scanner_.has_reader()) return 0;
  const SourceReader& reader = scanner_.reader();
  unsigned global = scanner_.global_line();
  unsigned now = reader.line_number();
  unsigned at = reader.statement_line();
  if (&reader.reading_file() != &reader.statement_file() || now < at || global <= now - at) {
    return global;
  }
  return global - (now - at);
}

bool FileProcessor::resolve_marker(std::string_view holding_directory, std::string_view path,
                                   FileIdentity* target) {
  std::string key(holding_directory);
  key += '\0';
  key += path;
  auto known = marker_files_.find(key);
  if (known == marker_files_.end()) {
    known = marker_files_.emplace(std::move(key), existing_marker_file(holding_directory, path)).first;
  }
  const std::optional<std::string>& file = known->second;
  if (!file) return false;
  std::size_t slash = file->rfind('/');
  target->directory = slash == std::string::npos ? std::string() : file->substr(0, slash + 1);
  target->name = slash == std::string::npos ? *file : file->substr(slash + 1);
  target->record = model_.find_or_add_file(canonical_path(*file));
  return true;
}

FileProcessor::Preprocessing FileProcessor::preprocess_includes(const std::string& path,
                                                                 SourceForm form) {
  if (!options_.include_scan) return Preprocessing::not_run;
  std::string intermediate;
  IncludePreprocessor::Source source{top_file_, path, scanner_.reader().contents(), form};
  if (preprocessor_.preprocess(source, &intermediate) !=
      IncludePreprocessor::Result::reading_intermediate) {
    return Preprocessing::failed;
  }
  scanner_.read_instead(std::move(intermediate));
  show_current_file();
  return Preprocessing::reading_intermediate;
}

void FileProcessor::show_current_file() {
  if (scanner_.has_reader()) {
    const SourceReader& reader = scanner_.reader();
    engine_.host.show_progress_file(kFileLabel, reader.directory() + reader.name());
  }
}

void FileProcessor::process_file(const std::string& path) {
  if (include_level_ == 0) engine_.lap_into(Phase::misc);
  model::SourceFile* record = model_.find_or_add_file(path);
  // Until the assembler recognizer exists, its files get their record and no more.
  if (is_assembler_file(path) || (record->flags & model::kFileSource)) {
    engine_.lap_into(Phase::analysis);
    return;
  }

  const unsigned level = include_level_;
  const SourceForm form = level == 0 ? form_for_file(path, options_) : scanner_.current_form();
  const std::size_t depth = scanner_.depth();
  int error = 0;
  platform::FileStatus status;
  if (!scanner_.push_file(path, form, record, &error, &status)) {
    if (error == platform::not_regular_file_error()) {
      // A FIFO or a device: reading it could wait for ever or never end.
      engine_.messages.message("error: %s is not a regular file\n", path.c_str());
    } else {
      engine_.messages.message("error opening %s: %s\n", path.c_str(),
                               platform::error_text(error).c_str());
    }
    if (error == platform::too_many_open_files_error()) {
      engine_.messages.error(kLevelMain, "include file nesting level too deep");
    }
    // A source the user named that cannot be read leaves the analysis incomplete:
    // the run goes on with the others and then ends with a failure status.
    if (level == 0) engine_.control.request_failed = true;
    engine_.lap_into(Phase::analysis);
    return;
  }
  if (level == 0) top_file_ = record;
  record->size = scanner_.reader().size();
  if (level > 0) {
    engine_.messages.screen("processing %s [include level %u]\n", path.c_str(), level);
  } else {
    engine_.messages.screen("processing %s\n", path.c_str());
  }
  show_current_file();

  if (level > 0) {
    // An include file read on its own belongs to the resynchronisation point of
    // the file that includes it.
    read_and_recognize(form);
    store_counts(status, *record, Preprocessing::not_run);
    scanner_.pop_reader();
  } else {
    try {
      Preprocessing preprocessing = preprocess_includes(path, form);
      if (preprocessing != Preprocessing::failed) read_and_recognize(form);
      store_counts(status, *record, preprocessing);
      if (preprocessing != Preprocessing::failed) record->flags |= model::kFileSource;
      scanner_.pop_reader();
    } catch (const ScanAbandoned&) {
      scanner_.pop_to_depth(depth);
      include_level_ = 0;
    }
    top_file_ = nullptr;
  }
  show_current_file();
  engine_.lap_into(Phase::analysis);
}

void FileProcessor::read_and_recognize(SourceForm form) {
  scanner_.set_messages_on(true);
  if (recognizer_ == nullptr || top_file_ == nullptr) return;
  if (form == SourceForm::fixed_form) {
    const SourceReader& reader = scanner_.reader();
    engine_.host.show_progress_file(kPrepassFileLabel, reader.directory() + reader.name());
    if (recognizer_->collect_function_names()) {
      // The main pass reads the file again from its start, with the scanner's
      // warnings already given once.
      scanner_.rewind();
    }
    show_current_file();
  }
  recognizer_->recognize(form, *top_file_);
}

// The status taken when the file was opened saves a look-up of its path now, and
// another when the file table takes the files' times (a record read from a
// database keeps its own time).
void FileProcessor::store_counts(const platform::FileStatus& status, model::SourceFile& record,
                                 Preprocessing preprocessing) {
  const SourceReader& reader = scanner_.reader();
  if (status.exists) record.size = static_cast<unsigned long>(status.size);
  if (status.exists && record.time == 0) {
    record.time = platform::file_time_value_of_time(status.modified);
  }
  if (preprocessing == Preprocessing::reading_intermediate) {
    store_own_counts(record);
    return;
  }
  // Line ends read: the number of the last line reached, less one.
  record.lines = reader.physical_lines() - 1;
  record.loc = std::min(reader.code_lines(), record.lines);
  record.comment_bytes = reader.comment_bytes();
}

// The reader read the copy, whose markers tell whose text each line is. The text
// of a file named by another kind of marker (one the source held) counts to the
// source. An include file's text counts once, however often it was copied; the
// INCLUDE lines the copy left out are lines of code of the file that held them.
void FileProcessor::store_own_counts(model::SourceFile& record) {
  struct Own {
    unsigned long code_lines = 0;
    unsigned long comment_bytes = 0;
  };
  const auto& shares = preprocessor_.shares();
  std::unordered_map<model::SourceFile*, Own> own;
  const SourceReader& reader = scanner_.reader();
  for (std::size_t i = 0; i < reader.identity_count(); ++i) {
    model::SourceFile* file = i == 0 ? &record : reader.identity(i).record;
    if (file == nullptr || shares.find(file) == shares.end()) file = &record;
    const TextCounts counts = reader.counts_of(i);
    own[file].code_lines += counts.code_lines;
    own[file].comment_bytes += counts.comment_bytes;
  }
  for (const auto& [file, share] : shares) {
    const Own& counted = own[file];
    const unsigned copies = std::max(share.copies, 1u);
    file->lines = share.line_ends;
    file->loc = std::min(static_cast<unsigned>((counted.code_lines + share.include_lines) / copies),
                         file->lines);
    file->comment_bytes = counted.comment_bytes / copies;
  }
}

}  // namespace trg::source
