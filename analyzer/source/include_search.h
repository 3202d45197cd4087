// The search for an include file: the directories tried for a name, in order, the
// DOS 8.3 second pass, and the checks on the file found (recursion, a source file
// already scanned). A file found is registered with the top-level file it is
// included into. Candidates are tested through one FileLocator per run, against
// the working directory of the first search, and each answer is kept.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "analyzer/source/file_locator.h"

namespace trg {
class Messages;
struct AnalyzerOptions;
}  // namespace trg

namespace trg::model {
class Model;
struct SourceFile;
}  // namespace trg::model

namespace trg::source {

// A file open on the reader stack.
struct OpenFile {
  std::string_view directory;  // with its trailing '/', or "" for a plain name
  const model::SourceFile* record = nullptr;
};

// Where an INCLUDE line stands.
struct IncludeOrigin {
  model::SourceFile* top_file = nullptr;  // the file named by the user, when there is one
  // The files being read, the top-level file first and the including file last;
  // must not be empty.
  std::span<const OpenFile> open_files;
  unsigned line = 0;  // of the INCLUDE line, for the message
};

struct FoundInclude {
  model::SourceFile* file = nullptr;
  std::string path;       // the record's path (canonical)
  std::string read_path;  // absolute, as on disk
};

class IncludeSearch {
 public:
  // All must outlive the search.
  IncludeSearch(const AnalyzerOptions& options, Messages& messages, model::Model& model);

  // Looks for the file `name` (backslashes are separators) as an include of the
  // last open file. `from_preprocessor` adds the directories of the open files to
  // the search. Returns the file to read, or nullopt when there is none:
  // - nothing found: "can't find include file %s (at or near line %u)", an error,
  //   or a warning with -I*; when a candidate was a directory (and no candidate a
  //   file), "include file %s is a directory (at or near line %u)" instead;
  // - the file is open already: the warning "recursive call of include file %s";
  // - the file is a source file already scanned: it is registered (below) but not
  //   read again.
  // A file found and not refused is entered in the top file's included_files
  // (count unchanged) and marked as an include file.
  std::optional<FoundInclude> find_include(std::string_view name, bool from_preprocessor,
                                           const IncludeOrigin& origin);

 private:
  // The answer of one pass: the file found, else whether a candidate named a
  // directory.
  struct Answer {
    std::optional<FoundInclude> found;
    bool directory = false;
  };
  // One pass over the candidates for `name`: the first that exists. Remembered
  // for the run: the answer depends only on the name and the open directories.
  Answer locate(const std::string& name, bool from_preprocessor, const IncludeOrigin& origin);
  std::optional<FoundInclude> search(const std::string& name, bool from_preprocessor,
                                     const IncludeOrigin& origin);
  std::optional<FoundInclude> try_candidate(const std::string& candidate);

  const AnalyzerOptions& options_;
  Messages& messages_;
  model::Model& model_;
  FileLocator locator_;
  std::string working_directory_;
  std::unordered_map<std::string, Answer> answers_;
  std::string key_;
  bool directory_seen_ = false;  // during search(): a candidate was a directory
};

// The DOS 8.3 form of the last component of `name`: at most 8 characters before
// the last '.', and the extension with its dot at most 4.
std::string dos_8_3_name(std::string_view name);

}  // namespace trg::source
