// The state that every reader of one scanner shares: the options and byte
// classes, the message switches, the run-wide line counter and the current
// token. Scanner warnings go through report() so that each carries the line it
// concerns and none is printed without `messages_on`.
#pragma once

#include <cstdint>
#include <string>

#include "analyzer/model/name_list.h"
#include "analyzer/run/messages.h"
#include "analyzer/run/options.h"
#include "analyzer/source/character_classes.h"
#include "analyzer/source/token.h"

namespace trg {
class Pump;
}

namespace trg::model {
struct SourceFile;
}

namespace trg::source {

// A file that text being read belongs to: the reader's own file, or one named by
// a marker line. `record` is the model's record of it (may be null).
struct FileIdentity {
  std::string directory;
  std::string name;
  model::SourceFile* record = nullptr;
};

// Thrown after "internal buffer overflow" was reported as an error (a token longer
// than kTokenLimit without -ignoflow). The per-file processing catches it, pops
// every reader of the file and of its open include files (Scanner::pop_to_depth)
// and goes on with the next file. Nothing in the scanner is left half-changed.
struct ScanAbandoned {};

struct ScanContext {
  ScanContext(const AnalyzerOptions& options_in, Messages& messages_in, Pump* pump_in)
      : options(options_in), messages(messages_in), pump(pump_in), chars(options_in) {}

  enum class Kind { warning, error };
  enum class Gate { messages_on, always };

  // Prints "warning"/"error" with `where` and `line` in the position prefix, when
  // `level` is in the warning mask and (for Gate::messages_on) messages are on.
  void report(Kind kind, Gate gate, const FileIdentity& where, unsigned line, unsigned level,
              const char* format, ...) __attribute__((format(printf, 7, 8)));

  // A token reached kTokenLimit. With -ignoflow: a warning (unless `quiet`) and
  // the caller drops the rest of the token. Otherwise: an error and ScanAbandoned.
  void token_overflow(const FileIdentity& where, unsigned line, bool quiet);

  const AnalyzerOptions& options;
  Messages& messages;
  Pump* pump;
  const CharacterClasses chars;

  bool messages_on = false;
  bool keywords_on = true;
  const model::NameList* unit_locals = nullptr;
  std::uint32_t global_line = 1;

  TokenBuffer token;
  unsigned token_type = TOK_DELIM;

  // The position prefix while a scanner message is printed.
  bool position_override_set = false;
  MessagePosition position_override;
};

}  // namespace trg::source
