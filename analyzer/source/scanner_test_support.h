// Test fixture for the scanner: a run's engine on a fake host (so warnings land
// in a captured screen), options to tweak, and helpers that render token streams
// as "TEXT:type" words for comparison with hand-written expectations.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analyzer/run/engine.h"
#include "analyzer/source/scanner.h"
#include "tests/support/fake_host.h"

namespace trg::source::testing {

inline std::string type_code(unsigned type) {
  switch (type) {
    case TOK_DELIM:
      return "d";
    case TOK_NAME:
      return "n";
    case TOK_NUMBER:
      return "#";
    case TOK_KEYWORD:
      return "k";
    case TOK_TYPE:
      return "t";
    case TOK_CHAR1:
      return "c1";
    case TOK_CHAR2:
      return "c2";
    case TOK_BRACE:
      return "b";
    case TOK_BUILTIN:
      return "i";
    case TOK_ERROR:
      return "e";
    default:
      return "?";
  }
}

class ScannerTest : public ::testing::Test {
 protected:
  ScannerTest() { engine_.messages.bind_warning_mask(&options_.warning_mask); }

  // Creates the scanner (after the options are set) and opens `text` as /src/T.F.
  Scanner& open(const std::string& text, SourceForm form = SourceForm::fixed_form) {
    scanner_.reset();  // it unregisters itself as the position source
    scanner_ = std::make_unique<Scanner>(options_, engine_.messages, nullptr);
    scanner_->push_text(text, "/src/", "T.F", form);
    scanner_->set_messages_on(true);
    return *scanner_;
  }

  // All tokens up to the end: "TEXT:type" joined by blanks; the line end token is
  // written "\n" as two characters; the end-of-file token as "EOF". An unclosed
  // constant ends the list with "TEXT:e!".
  std::string tokens(const std::string& text, SourceForm form = SourceForm::fixed_form) {
    open(text, form);
    return rest_of_tokens();
  }

  std::string rest_of_tokens() {
    std::string out;
    for (int guard = 0; guard < 100000; ++guard) {
      int result = scanner_->next_token();
      std::string word(scanner_->token_text());
      if (word == "\n") word = "\\n";
      if (!out.empty()) out += ' ';
      if (result < 0) {
        out += scanner_->token_type() == TOK_ERROR ? word + ":e!" : "EOF";
        return out;
      }
      out += word + ":" + type_code(scanner_->token_type());
    }
    return out + " <no end>";
  }

  std::string screen() { return host_.screen_.take(); }

  trg::testing::FakeHost host_;
  Engine engine_{host_};
  AnalyzerOptions options_;
  std::unique_ptr<Scanner> scanner_;
};

}  // namespace trg::source::testing
