// The FORTRAN 90 token reader: cuts tokens straight from the character stream.
// Line ends are tokens of their own ("\n"), so the recognizer sees statement
// boundaries; names are delivered in upper case.
#pragma once

#include <cstdint>

#include "analyzer/source/scan_context.h"
#include "analyzer/source/source_reader.h"

namespace trg::source {

class FreeFormReader {
 public:
  // `reader` must outlive this object.
  FreeFormReader(ScanContext& context, SourceReader& reader) : context_(context), reader_(reader) {}

  // The next token into context.token / context.token_type: 1, or -1 at the end
  // of the file (text "\xff", TOK_DELIM) and after an unclosed constant (TOK_ERROR).
  int next_token();

 private:
  int deliver(unsigned type);
  int end_of_file();
  int read_constant(char quote);
  int read_word(int first);
  int read_delimiter(int c);
  int stop_scan(std::uint32_t line, const char* reason);
  void add(char c, bool& overflow);

  ScanContext& context_;
  SourceReader& reader_;
};

}  // namespace trg::source
