/*
 * Expands one source into an in-memory copy. expand() walks a stack of frames, one per open file,
 * and copies each line. Each INCLUDE line is replaced by the named file's text through
 * enter_include() and leave_include(). A marker is written whenever the copy's file or line would
 * otherwise drift, and markers already in a file can rename where its following lines belong.
 * IncludeSearch finds the files, and their bytes are cached across expand() calls while frames,
 * identities and shares are reset at each start. preprocess() wraps expand() with the intermediate
 * name's checks and, with -K, writes the copy to disk.
 */
#include "analyzer/source/include_preprocessor.h"

#include <cstring>
#include <utility>

#include "analyzer/model/model.h"
#include "analyzer/run/engine.h"
#include "analyzer/run/options.h"
#include "analyzer/source/include_line.h"
#include "analyzer/source/intermediate_name.h"
#include "analyzer/source/marker_line.h"
#include "platform/file_system.h"

namespace trg::source {
namespace {

// Label shown before the file path on each progress line, both from preprocess() and whenever a
// frame opens or closes.
constexpr std::string_view kFileLabel = "IP-File: ";
// A 64 KiB buffer for the intermediate file that -K writes.
constexpr std::size_t kWriteBuffer = 1 << 16;
// expand() calls the engine's pump once every 1024 handled lines; lines taken as markers are not
// counted.
constexpr unsigned kLinesPerPump = 1024;

// Restores the previous position source of the messages when the copy ends, also
// when the pump unwinds the run.
class PositionGuard {
 public:
  // Installs the preprocessor as the position source, so messages raised during expansion (search
  // and nesting errors) take file and line from message_position().
  PositionGuard(Messages& messages, const PositionSource* source)
      : messages_(messages), previous_(messages.position_source()) {
    messages_.set_position_source(source);
  }
  ~PositionGuard() { messages_.set_position_source(previous_); }
  PositionGuard(const PositionGuard&) = delete;
  PositionGuard& operator=(const PositionGuard&) = delete;

 private:
  Messages& messages_;
  const PositionSource* previous_;
};

// The line at `pos`: its bytes and those of its line end (LF, CR LF or a lone CR,
// as the character reader counts them).
struct LineSpan {
  std::string_view bytes;
  std::size_t end_length = 0;
};

// Finds the first LF, then looks for a CR only before it, so whichever comes first ends the line.
// "ab\r\ncd" gives "ab" with end length 2; "ab\rcd\n" gives "ab" with 1, leaving "cd" for the next
// call; a last line with no end gives 0.
LineSpan line_at(std::string_view text, std::size_t pos) {
  const char* begin = text.data() + pos;
  const std::size_t rest = text.size() - pos;
  const void* lf = std::memchr(begin, '\n', rest);
  std::size_t length = lf != nullptr ? static_cast<const char*>(lf) - begin : rest;
  if (const void* cr = std::memchr(begin, '\r', length)) {
    length = static_cast<const char*>(cr) - begin;
    // The bound check keeps a CR at the very end of the text from reading past it.
    bool pair = length + 1 < rest && begin[length + 1] == '\n';
    return {std::string_view(begin, length), pair ? 2u : 1u};
  }
  return {std::string_view(begin, length), lf != nullptr ? 1u : 0u};
}

}  // namespace

IncludePreprocessor::IncludePreprocessor(const AnalyzerOptions& options, Engine& engine,
                                         model::Model& model)
    : options_(options), engine_(engine), model_(model), search_(options, engine.messages, model) {}

MessagePosition IncludePreprocessor::message_position() const {
  // Outside expand(), or once every frame is popped, there is no position to give.
  if (!expanding_ || frames_.empty()) return {};
  // The file is the current frame's identity, which a marker may have changed; the line is that of
  // the INCLUDE being handled, set by enter_include().
  const Identity& where = identities_[frames_.back().identity];
  return {where.directory, where.name, message_line_};
}

// Linear search by full path, so each file or marker name gets one index per expand(). A new path
// is split after its last slash: "/w/a.inc" gives "/w/" and "a.inc", and a path with no slash
// keeps an empty directory.
std::size_t IncludePreprocessor::identity_of(std::string_view path) {
  for (std::size_t i = 0; i < identities_.size(); ++i) {
    if (identities_[i].path == path) return i;
  }
  std::size_t slash = path.rfind('/');
  std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
  // identities_ is a deque, so push_back keeps earlier elements in place and the views of their
  // directories held by frames and open files stay valid.
  identities_.push_back(Identity{std::string(path.substr(0, name_start)),
                                 std::string(path.substr(name_start)), std::string(path)});
  return identities_.size() - 1;
}

// Records where the copy now stands, so expand() writes the next marker only when a line's file or
// number differs.
void IncludePreprocessor::write_marker(std::string& out, std::size_t identity, std::uint32_t line) {
  append_marker_line(out, marker_indent_, line, identities_[identity].path);
  out_identity_ = identity;
  out_line_ = line;
}

void IncludePreprocessor::show_progress() {
  const Identity& file = identities_[frames_.back().identity];
  engine_.host.show_progress_file(kFileLabel, file.path);
}

void IncludePreprocessor::push_frame(std::string_view path, model::SourceFile* record,
                                     std::string_view text) {
  Frame& frame = frames_.emplace_back();
  frame.identity = identity_of(path);
  // The frame and its OpenFile view the directory of the file itself; a marker that later changes
  // the frame's identity leaves this directory as it is, so the search still starts from the real
  // file.
  frame.directory = identities_[frame.identity].directory;
  frame.record = record;
  frame.text = text;
  open_files_.push_back(OpenFile{frame.directory, record});
  // copies counts each time this file's text enters the copy; a frame without a record gets no
  // share.
  if (record != nullptr) ++shares_[record].copies;
}

void IncludePreprocessor::pop_frame() {
  const Frame& frame = frames_.back();
  // line_ends is stored, not added, so a file copied twice keeps the count of one copy.
  if (frame.record != nullptr) shares_[frame.record].line_ends = frame.line_ends;
  frames_.pop_back();
  open_files_.pop_back();
}

// Cached by read path for the life of the preprocessor. unordered_map keeps element addresses
// across inserts, so the returned pointer and the frames' views of its text stay valid.
const std::string* IncludePreprocessor::include_text(const std::string& path, int* error_number) {
  auto known = include_texts_.find(path);
  if (known != include_texts_.end()) return &known->second;
  std::string text;
  if (!platform::read_whole_file(path, &text, error_number)) return nullptr;
  return &include_texts_.emplace(path, std::move(text)).first->second;
}

// Resets the per-call state, but not include_texts_ or the search's caches. Each pass of the loop
// handles one line of the innermost frame, or closes that frame when its text is used up; the loop
// ends once the top frame is popped too.
void IncludePreprocessor::expand(const Source& source, std::string* out_text) {
  std::string& out = *out_text;
  PositionGuard guard(engine_.messages, this);
  shares_.clear();
  identities_.clear();
  frames_.clear();
  open_files_.clear();
  top_file_ = source.record;
  // cursor_ walks the source's include tree as files open and close; without a record nothing is
  // entered in it.
  cursor_ = top_file_ != nullptr ? top_file_->include_tree : nullptr;
  level_ = 0;
  expanding_ = true;
  // Fixed form puts markers after six blanks, in column 7; free form writes them from column 1.
  marker_indent_ = source.form == SourceForm::fixed_form ? "      " : "";
  const bool fixed = source.form == SourceForm::fixed_form;

  out.clear();
  // Room for the source plus an eighth for included text and markers; the string still grows when
  // needed.
  out.reserve(source.text.size() + source.text.size() / 8 + 256);
  push_frame(source.path, source.record, source.text);
  write_marker(out, frames_.back().identity, 1);

  unsigned lines = 0;
  while (!frames_.empty()) {
    Frame& frame = frames_.back();
    // An exhausted frame is closed before anything else, which hands control back to the including
    // file.
    if (frame.pos >= frame.text.size()) {
      leave_include(out);
      continue;
    }
    std::string_view rest = frame.text.substr(frame.pos);
    std::size_t blanks = 0;
    while (blanks < rest.size() && (rest[blanks] == ' ' || rest[blanks] == '\t')) ++blanks;
    const char first = blanks < rest.size() ? rest[blanks] : '\0';
    MarkerLine marker;
    if (first == '#' && parse_marker_line(rest, &marker)) {
      // The file names another one for the lines that follow; the copy keeps that,
      // when that file exists. Any other marker is copied as a line: the reader of
      // the copy passes it over (and warns about it) as it would in the file.
      if (std::optional<std::string> named =
              existing_marker_file(identities_[frame.identity].directory, marker.path)) {
        frame.identity = identity_of(*named);
        frame.line = marker.line;
        frame.pos += marker.length;
        continue;
      }
    }
    if (++lines % kLinesPerPump == 0) engine_.pump.pump();

    const LineSpan line = line_at(frame.text, frame.pos);
    frame.pos += line.bytes.size() + line.end_length;
    if (line.end_length != 0) ++frame.line_ends;
    // number is this line's own number; frame.line now holds the next one, which leave_include()
    // uses for the marker after an include.
    const std::uint32_t number = frame.line++;
    std::optional<std::string> name;
    // Only a line whose first non-blank byte could begin INCLUDE, #include, $INCLUDE or %INCLUDE
    // is parsed for a name.
    if (first == 'I' || first == 'i' || first == '#' || first == '$' || first == '%') {
      // Fixed form needs the tab size to place columns 1 and 7 after tabs.
      name = fixed ? fixed_form_include_name(line.bytes, options_.tab_size)
                   : free_form_include_name(line.bytes);
    }
    if (name) {
      // The INCLUDE line itself is not copied, whether its file is read or not.
      if (frame.record != nullptr) ++shares_[frame.record].include_lines;
      // An empty name, as in INCLUDE '', drops the line and opens nothing. When the search refuses
      // a name, out_line_ is not advanced, so the next line gets a marker of its own.
      if (!name->empty()) enter_include(*name, number, out);
      continue;
    }
    if (out_identity_ != frame.identity || out_line_ != number) {
      write_marker(out, frame.identity, number);
    }
    // The line's own end is copied unchanged, so LF, CR LF and a lone CR stay as they were in the
    // file.
    out.append(line.bytes.data(), line.bytes.size() + line.end_length);
    // The marker that follows an include file must start a line of its own.
    if (line.end_length == 0 && frames_.size() > 1) out += '\n';
    ++out_line_;
  }
  expanding_ = false;
}

// Called with the including frame on top and its INCLUDE line already consumed. It returns without
// change when the search refuses the name. Otherwise the file enters the tree and the include list
// even when it then cannot be read.
void IncludePreprocessor::enter_include(const std::string& name, std::uint32_t line,
                                        std::string& out) {
  Frame& including = frames_.back();
  // Lets message_position() report this INCLUDE line for messages from the search and from the
  // checks below.
  message_line_ = line;
  const IncludeOrigin origin{top_file_, open_files_, line};
  std::optional<FoundInclude> found = search_.find_include(name, true, origin);
  if (!found) return;

  Messages& messages = engine_.messages;
  ++level_;
  const Identity& from = identities_[including.identity];
  if (options_.include_trace) {
    messages.message("%s%s(%u): including file '%s' [enter include level %u]\n",
                     from.directory.c_str(), from.name.c_str(), line, found->path.c_str(), level_);
  }
  // Node and count are added before the depth and read checks; on failure cursor_ steps back to
  // the parent, but the node stays.
  if (cursor_ != nullptr) cursor_ = model_.add_include_node(cursor_, found->file);
  if (top_file_ != nullptr) ++top_file_->note_included(found->file).count;

  // The limit is ours, not the system's: the files are read whole and closed.
  const bool too_deep = level_ > kNestingLimit;
  int error = 0;
  const std::string* contents = too_deep ? nullptr : include_text(found->read_path, &error);
  if (contents == nullptr) {
    if (too_deep) {
      messages.error(kLevelMain, "include nesting deeper than %u levels", kNestingLimit);
    } else {
      // Too many open files adds the nesting error, and the open message below is still given.
      if (error == platform::too_many_open_files_error()) {
        messages.error(kLevelMain, "include file nesting level too deep");
      }
      if (error == platform::not_regular_file_error()) {
        messages.message("error: include file %s is not a regular file\n", found->path.c_str());
      } else {
        messages.message("error opening include file %s: %s\n", found->path.c_str(),
                         platform::error_text(error).c_str());
      }
    }
    if (cursor_ != nullptr) cursor_ = cursor_->parent;
    --level_;
    return;
  }
  // Kept on the including frame for the trace message when this include is left.
  including.include_line = line;
  // The size counts every byte read, including a last ^Z that the copy drops: "      CALL B\n\x1a"
  // gives 14.
  found->file->size = contents->size();
  std::string_view text = *contents;
  // A last ^Z or 0xff ends a file; inside the copy it would be a stray byte.
  if (!text.empty() && (text.back() == '\x1a' || text.back() == '\xff')) text.remove_suffix(1);
  push_frame(found->path, found->file, text);
  write_marker(out, frames_.back().identity, 1);
  show_progress();
}

// Closing the top frame only pops it, which ends expand(). Otherwise the include file's record
// gets its line count, the trace names the INCLUDE line, cursor_ and level_ step back, and a
// marker places the next line of the including file.
void IncludePreprocessor::leave_include(std::string& out) {
  if (frames_.size() == 1) {
    pop_frame();
    return;
  }
  // lines counts line ends, so a last line without one is left out: "CALL A\nINCLUDE 'b.inc'\nCALL
  // A2" gives 2.
  frames_.back().record->lines = frames_.back().line_ends;
  pop_frame();
  const Frame& including = frames_.back();
  if (options_.include_trace) {
    const Identity& from = identities_[including.identity];
    engine_.messages.message("%s%s(%u): [leaving include level %u]\n", from.directory.c_str(),
                             from.name.c_str(), including.include_line, level_);
  }
  if (cursor_ != nullptr) cursor_ = cursor_->parent;
  --level_;
  write_marker(out, including.identity, including.line);
  show_progress();
}

IncludePreprocessor::Result IncludePreprocessor::preprocess(const Source& source,
                                                            std::string* intermediate) {
  // Time goes to analysis during expansion and to preprocessing after a successful one; on a
  // conflict or a failed open the phase stays at analysis.
  engine_.lap_into(Phase::analysis);
  Messages& messages = engine_.messages;
  const std::string path(source.path);
  IntermediateName name = intermediate_names_.name_for(path, options_.intermediate_path);
  Result result = Result::reading_intermediate;
  switch (name.conflict) {
    case IntermediateName::Conflict::same_as_source:
      messages.message("error: equal names for source and temporary preprocessor file: %s\n",
                       path.c_str());
      result = Result::no_intermediate;
      break;
    case IntermediateName::Conflict::directory:
      messages.message("error: temporary preprocessor filename is also directory name: %s\n",
                       name.name.c_str());
      result = Result::no_intermediate;
      break;
    case IntermediateName::Conflict::none: {
      // Only -K keeps the intermediate file, so only -K writes one: readers of the
      // copy take it from memory either way.
      OutputFile file(engine_.fatal);
      int error = 0;
      // Without -K the file is never opened, so this cannot fail and nothing is created.
      if (options_.keep_intermediate &&
          !file.open(name.name, OutputFile::Mode::replace, kWriteBuffer, &error)) {
        messages.message("error opening %s: %s\n", name.name.c_str(),
                         platform::error_text(error).c_str());
        result = Result::not_written;
        // break leaves the switch before expand(), so no copy is made.
        break;
      }
      engine_.host.show_progress_file(kFileLabel, path);
      expand(source, intermediate);
      if (file.is_open()) {
        file.write(*intermediate);
        file.close();
      }
      engine_.lap_into(Phase::preprocessing);
      break;
    }
  }
  // Each failed result ends with this line, naming the source by its record; without a record only
  // the first message is given.
  if (result != Result::reading_intermediate && source.record != nullptr) {
    messages.message("error while preprocessing %s%s\n", source.record->directory.c_str(),
                     source.record->name.c_str());
  }
  return result;
}

}  // namespace trg::source
