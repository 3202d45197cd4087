/*
 * Keeps a stack of OpenReaders, each a SourceReader with a fixed-form and a free-form tokenizer
 * over it. push_file and push_text add readers; pop_reader and pop_to_depth remove them. Token and
 * statement calls go to the top reader, to the tokenizer of its form. All readers share context_,
 * so the switches, the run-wide line counter and the current token are common to the whole stack.
 */
#include "analyzer/source/scanner.h"

#include <utility>

#include "platform/file_system.h"

namespace trg::source {

Scanner::Scanner(const AnalyzerOptions& options, Messages& messages, Pump* pump)
    : context_(options, messages, pump), messages_(messages) {
  // From here until the destructor, messages ask this scanner for their position. The destructor
  // unsets it so that messages never call a destroyed scanner.
  messages_.set_position_source(this);
}

Scanner::~Scanner() { messages_.set_position_source(nullptr); }

bool Scanner::push_file(const std::string& path, SourceForm form, model::SourceFile* record,
                        int* error_number, platform::FileStatus* status) {
  std::string contents;
  int error = 0;
  if (!platform::read_whole_file(path, &contents, &error, status)) {
    if (error_number != nullptr) *error_number = error;
    return false;
  }
  // For "/d/a.f" the directory is "/d/", with its slash, and the name is "a.f". For "a.f" the
  // directory is empty and the name is the whole path.
  std::size_t slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  push_text(std::move(contents), std::move(directory), std::move(name), form, record);
  return true;
}

void Scanner::push_text(std::string contents, std::string directory, std::string name,
                        SourceForm form, model::SourceFile* record) {
  // Each OpenReader is allocated alone, so it stays at one address while the vector grows; its
  // tokenizers are constructed from its `reader`.
  stack_.push_back(std::make_unique<OpenReader>(context_, std::move(contents), std::move(directory),
                                                std::move(name), record, form));
  // The listener is taken at push time, so a later set_marker_listener leaves readers already open
  // unchanged.
  stack_.back()->reader.set_marker_listener(marker_listener_);
}

void Scanner::pop_reader() {
  if (!stack_.empty()) stack_.pop_back();
}

void Scanner::pop_to_depth(std::size_t depth) {
  while (stack_.size() > depth) stack_.pop_back();
}

SourceForm Scanner::current_form() const {
  return stack_.empty() ? SourceForm::fixed_form : reader().form();
}

void Scanner::rewind() {
  if (stack_.empty()) return;
  OpenReader& top = *stack_.back();
  top.reader.rewind();
  // The fixed-form tokenizer must forget its assembled statement and read-ahead line as well, or
  // the second pass would start in the middle of old text.
  top.fixed.reset();
  context_.global_line = 1;
  context_.messages_on = false;
}

bool Scanner::reopen(const std::string& path, int* error_number) {
  if (stack_.empty()) return false;
  std::string contents;
  int error = 0;
  // The file is read before the reader is touched, so a failure leaves the top reader as it was.
  if (!platform::read_whole_file(path, &contents, &error)) {
    if (error_number != nullptr) *error_number = error;
    return false;
  }
  read_instead(std::move(contents));
  return true;
}

void Scanner::read_instead(std::string contents) {
  if (stack_.empty()) return;
  OpenReader& top = *stack_.back();
  top.reader.replace_contents(std::move(contents));
  top.fixed.reset();
}

int Scanner::next_token() {
  if (stack_.empty()) {
    // With no reader, every call yields the single end-of-file byte as a TOK_DELIM token and
    // returns kTokenEnd.
    context_.token.assign(std::string_view(&kEndOfFileByte, 1));
    context_.token_type = TOK_DELIM;
    return kTokenEnd;
  }
  OpenReader& top = *stack_.back();
  return top.reader.form() == SourceForm::fixed_form ? top.fixed.next_token()
                                                     : top.free.next_token();
}

void Scanner::advance_statement(std::size_t n) {
  if (!stack_.empty()) stack_.back()->fixed.advance(n);
}

void Scanner::drop_statement_rest() {
  if (!stack_.empty()) stack_.back()->fixed.drop_rest();
}

MessagePosition Scanner::message_position() const {
  // While report() prints, its override wins. Otherwise the top reader's reported file and line
  // are used, and these follow markers.
  if (context_.position_override_set) return context_.position_override;
  if (stack_.empty()) return {};
  const SourceReader& top = reader();
  const FileIdentity& file = top.reported_file();
  return {file.directory, file.name, top.reported_line()};
}

}  // namespace trg::source
