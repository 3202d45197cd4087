// The scanner of one analyzer run: a stack of open source readers (the top one
// is read; an include file pushes a reader and the one below keeps its place),
// the token interface the recognizers use, and the position of messages.
// Readers are read from memory; one file is one read_whole_file() call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/run/messages.h"
#include "analyzer/source/fixed_form_reader.h"
#include "analyzer/source/free_form_reader.h"
#include "analyzer/source/scan_context.h"
#include "analyzer/source/source_reader.h"
#include "analyzer/source/token.h"
#include "platform/file_system.h"

namespace trg::source {

class Scanner final : public PositionSource {
 public:
  // `options`, `messages` and `pump` (may be null) must outlive the scanner. The
  // scanner becomes the position source of `messages` for its lifetime.
  Scanner(const AnalyzerOptions& options, Messages& messages, Pump* pump);
  ~Scanner() override;
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  // --- The reader stack -------------------------------------------------------
  // Reads the file at `path` and pushes a reader for it; its directory is `path` up
  // to the last '/', its name the rest. On failure pushes nothing, sets
  // *error_number and returns false. `status`, when given, receives the status of
  // the file as it was opened.
  bool push_file(const std::string& path, SourceForm form, model::SourceFile* record,
                 int* error_number, platform::FileStatus* status = nullptr);
  // Pushes a reader over `contents` (tests, generated text).
  void push_text(std::string contents, std::string directory, std::string name, SourceForm form,
                 model::SourceFile* record = nullptr);
  // Closes the top reader; the one below goes on where it stopped.
  void pop_reader();
  // Pops readers until `depth` remain (after ScanAbandoned: back to the depth the
  // file's processing started at).
  void pop_to_depth(std::size_t depth);
  std::size_t depth() const { return stack_.size(); }
  bool has_reader() const { return !stack_.empty(); }
  // The top reader. Requires has_reader().
  SourceReader& reader() { return stack_.back()->reader; }
  const SourceReader& reader() const { return stack_.back()->reader; }
  // The form of the top reader (fixed form when none is open); include files
  // take the form of the file that includes them.
  SourceForm current_form() const;

  // Rewinds the top reader for a second pass over the same file (the FORTRAN 77
  // name pre-pass): position, counters, statement and read-ahead line are reset,
  // the run-wide line counter restarts at 1, and messages_on is cleared so that no
  // scanner warning is given twice for one file.
  void rewind();
  // The top reader reads `path` (the intermediate file) from its start instead,
  // keeping its identity. On failure (or without a reader) nothing changes and
  // false is returned, with *error_number set when the file could not be read.
  bool reopen(const std::string& path, int* error_number);
  // The same with the text given in memory (the intermediate text of a source
  // whose includes were expanded). Does nothing without a reader.
  void read_instead(std::string contents);

  // --- Tokens -----------------------------------------------------------------
  // Reads the next token of the top reader in its form: 1, or -1 at the end of the
  // file (text "\xff", TOK_DELIM; also when no reader is open) and after an
  // unclosed constant (TOK_ERROR; then only end-of-file follows). May throw ScanAbandoned (see scan_context.h) and
  // whatever the pump throws to unwind the run.
  int next_token();
  std::string_view token_text() const { return context_.token.view(); }
  unsigned token_type() const { return context_.token_type; }

  // These three are asked about nearly every token; they are defined here, where
  // the compiler can inline them into the token filter's loop.
  // Fixed form: the next token starts a statement (the cursor stands at the start of
  // the statement text, or at its end so that the next token assembles a new one).
  bool at_statement_start() const {
    if (stack_.empty()) return false;
    const FixedFormReader& fixed = stack_.back()->fixed;
    return fixed.at_statement_start() || fixed.statement_rest().empty();
  }
  // Fixed form: the statement text after the cursor; empty at the end of the
  // statement. The recognizer inspects it and may move the cursor.
  std::string_view statement_rest() const {
    return stack_.empty() ? std::string_view() : stack_.back()->fixed.statement_rest();
  }
  bool statement_rest_empty() const { return statement_rest().empty(); }
  // The first character of the rest, or -1 when it is empty.
  int statement_rest_first() const {
    std::string_view rest = statement_rest();
    return rest.empty() ? -1 : static_cast<unsigned char>(rest[0]);
  }
  void advance_statement(std::size_t n);
  void drop_statement_rest();

  // --- Switches ---------------------------------------------------------------
  bool messages_on() const { return context_.messages_on; }
  void set_messages_on(bool on) { context_.messages_on = on; }
  bool keywords_on() const { return context_.keywords_on; }
  void set_keywords_on(bool on) { context_.keywords_on = on; }
  // The current unit's own names, consulted by the fixed-form reader so that such
  // a name is never split into keywords. Null or empty: none. Must stay live.
  void set_unit_locals(const model::NameList* names) { context_.unit_locals = names; }
  // Applies to readers pushed from now on.
  void set_marker_listener(MarkerListener* listener) { marker_listener_ = listener; }

  bool is_identifier_char(int c) const { return context_.chars.identifier(c); }

  // --- Positions and counters (of the top reader) -----------------------------
  std::uint32_t line_number() const { return reader().line_number(); }
  std::uint32_t statement_line() const { return reader().statement_line(); }
  std::uint32_t reported_line() const { return reader().reported_line(); }
  // The physical line the last token began on, in the current file: in fixed form
  // a continuation line of the statement may hold it. 0 while no reader is open.
  std::uint32_t token_line() const {
    if (stack_.empty()) return 0;
    const OpenReader& top = *stack_.back();
    // Free form reads no line ahead: the reader stands on the token's line.
    return top.reader.form() == SourceForm::fixed_form ? top.fixed.token_line()
                                                       : top.reader.line_number();
  }
  // Line feeds read by every reader since the start of the run (or the last rewind), from 1.
  std::uint32_t global_line() const { return context_.global_line; }
  // Sets that counter: a file scanned aside moves it as its scan would have.
  void set_global_line(std::uint32_t line) { context_.global_line = line; }
  std::size_t byte_position() const { return reader().byte_position(); }
  std::uint32_t comment_bytes() const { return reader().comment_bytes(); }
  std::uint32_t code_lines() const { return reader().code_lines(); }
  std::uint32_t physical_lines() const { return reader().physical_lines(); }

  // The current file's directory and name (following markers) and the line a
  // message reports. Empty while no reader is open.
  MessagePosition message_position() const override;

 private:
  struct OpenReader {
    OpenReader(ScanContext& context, std::string contents, std::string directory, std::string name,
               model::SourceFile* record, SourceForm form)
        : reader(context, std::move(contents), std::move(directory), std::move(name), record, form),
          fixed(context, reader),
          free(context, reader) {}
    SourceReader reader;
    FixedFormReader fixed;
    FreeFormReader free;
  };

  ScanContext context_;
  Messages& messages_;
  MarkerListener* marker_listener_ = nullptr;
  std::vector<std::unique_ptr<OpenReader>> stack_;
};

}  // namespace trg::source
