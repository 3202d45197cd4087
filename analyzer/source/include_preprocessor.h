// Include expansion of one source file: a copy of its text in which every INCLUDE
// line is replaced by the text of the file it names, recursively, with line markers
// so that each line of the copy is located at its own file and line. Other lines are
// copied byte for byte. Nesting is walked with an explicit stack of open files and
// ends at kNestingLimit levels; a file never includes itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analyzer/run/messages.h"
#include "analyzer/source/include_search.h"
#include "analyzer/source/intermediate_name.h"
#include "analyzer/source/token.h"

namespace trg {
class Engine;
struct AnalyzerOptions;
}  // namespace trg

namespace trg::model {
class Model;
struct IncludeNode;
struct SourceFile;
}  // namespace trg::model

namespace trg::source {

class IncludePreprocessor final : public PositionSource {
 public:
  // Deeper includes are refused with "include nesting deeper than 200 levels" at
  // the INCLUDE line; the refused file still takes its place in the include tree.
  static constexpr unsigned kNestingLimit = 200;

  enum class Result {
    reading_intermediate,  // the intermediate text is ready to be read
    no_intermediate,       // its name is the source's own or a directory's
    not_written,           // -K: the intermediate file could not be created
  };

  struct Source {
    model::SourceFile* record = nullptr;       // the file named by the user
    std::string_view path;                     // as the file table holds it
    std::string_view text;                     // its bytes
    SourceForm form = SourceForm::fixed_form;  // also that of its includes
  };

  // All must outlive the preprocessor.
  IncludePreprocessor(const AnalyzerOptions& options, Engine& engine, model::Model& model);
  IncludePreprocessor(const IncludePreprocessor&) = delete;
  IncludePreprocessor& operator=(const IncludePreprocessor&) = delete;

  // The whole step for one source: the intermediate name and its conflicts, the
  // expansion into *intermediate, and with -K the intermediate file on disk. Any
  // result but reading_intermediate has been reported, ending with "error while
  // preprocessing %s%s". Without -K nothing is written: the text stays in memory.
  Result preprocess(const Source& source, std::string* intermediate);

  // The expansion alone. Enters the includes into the source's include tree and
  // include list, and gives each include file's record its size and line count.
  void expand(const Source& source, std::string* out);

  // What the copy made by the last expand() holds of each file's own text: the
  // source's and each include file's that was read.
  struct TextShare {
    unsigned copies = 0;         // times the file's text is in the copy
    unsigned line_ends = 0;      // line ends of the file's own text, once
    unsigned include_lines = 0;  // INCLUDE lines left out of the copy, over all copies
  };
  const std::unordered_map<model::SourceFile*, TextShare>& shares() const { return shares_; }

  // During expand(): the file and line of the INCLUDE line being handled.
  MessagePosition message_position() const override;

 private:
  // A file a marker can name: the file of a frame, or one named by a marker in it.
  struct Identity {
    std::string directory;
    std::string name;
    std::string path;
  };
  // An open file of the copy.
  struct Frame {
    std::string_view text;  // the source's bytes, or an include file's kept ones
    std::size_t pos = 0;
    std::string_view directory;  // of the file itself, for the search
    model::SourceFile* record = nullptr;
    std::size_t identity = 0;  // where the next line belongs
    std::uint32_t line = 1;    // ... and its number there
    unsigned line_ends = 0;
    std::uint32_t include_line = 0;  // the INCLUDE line whose file is open above
  };

  std::size_t identity_of(std::string_view path);
  void push_frame(std::string_view path, model::SourceFile* record, std::string_view text);
  // The bytes of an include file, read once per run; null when it cannot be read.
  const std::string* include_text(const std::string& path, int* error_number);
  void enter_include(const std::string& name, std::uint32_t line, std::string& out);
  void leave_include(std::string& out);
  void pop_frame();
  void write_marker(std::string& out, std::size_t identity, std::uint32_t line);
  void show_progress();

  const AnalyzerOptions& options_;
  Engine& engine_;
  model::Model& model_;
  IncludeSearch search_;
  IntermediateNames intermediate_names_;
  // Include files are read once: a few hundred files serve thousands of INCLUDEs.
  std::unordered_map<std::string, std::string> include_texts_;

  // State of one expand() call.
  std::unordered_map<model::SourceFile*, TextShare> shares_;
  std::deque<Identity> identities_;
  std::deque<Frame> frames_;
  std::vector<OpenFile> open_files_;
  model::SourceFile* top_file_ = nullptr;
  model::IncludeNode* cursor_ = nullptr;
  std::string_view marker_indent_;
  unsigned level_ = 0;
  std::size_t out_identity_ = 0;  // where the next line of the copy is located
  std::uint32_t out_line_ = 0;
  std::uint32_t message_line_ = 0;
  bool expanding_ = false;
};

}  // namespace trg::source
