/*
 * Recognizes where units end in both source forms. Fixed-form checks look at the current token
 * alone, since statement compression glues END to its unit word. Free form first asks
 * opens_free_end whether a statement starts with END or a glued end word, then read_free_end
 * consumes the words up to the optional name, setting is_end only for unit ends.
 */
#include "analyzer/recognize/unit_end.h"

#include "platform/ignore_case.h"

namespace trg::recognize {
namespace {

constexpr std::string_view kGluedEnds[] = {"ENDSUBROUTINE", "ENDFUNCTION", "ENDPROGRAM",
                                           "ENDBLOCKDATA",  "ENDMODULE",   "ENDINTERFACE"};

}  // namespace

bool is_fixed_unit_end(TokenFilter& tokens) {
  // A lone END is a unit end unless '=' follows, so END = 1 stays an assignment.
  if (tokens.is("END")) return tokens.peek_char() != '=';
  // A glued end must be the statement's only token, e.g. ENDSUBROUTINEX.
  if (!tokens.starts_statement() || tokens.type() != TOK_NAME || tokens.statement_has_more()) {
    return false;
  }
  for (std::string_view word : {"ENDSUBROUTINE", "ENDFUNCTION", "ENDPROGRAM", "ENDBLOCKDATA"}) {
    if (tokens.starts_with(word)) return true;
  }
  return false;
}

bool is_fixed_end_of(TokenFilter& tokens, std::string_view word) {
  if (!tokens.starts_statement() || !tokens.starts_with("END")) return false;
  // substr(3) skips END: ENDMODULENAME with `word` MODULE matches.
  return starts_with_ignoring_case(tokens.text().substr(3), word);
}

bool opens_free_end(const TokenFilter& tokens) {
  if (!tokens.starts_statement()) return false;
  if (tokens.is("END")) return true;
  for (std::string_view glued : kGluedEnds) {
    if (tokens.is(glued)) return true;
  }
  return false;
}

bool is_procedure_end_word(std::string_view word) {
  return word.empty() || word == "SUBROUTINE" || word == "FUNCTION" || word == "PROGRAM" ||
         word == "BLOCKDATA";
}

bool read_free_end(TokenFilter& tokens, EndStatement* end) {
  *end = EndStatement{};
  if (!tokens.is("END")) {
    // Glued form: ENDFUNCTION yields the word FUNCTION.
    end->word = to_upper(tokens.text().substr(3));
  } else {
    if (!tokens.next()) {
      end->is_end = true;
      return false;
    }
    if (tokens.ends_statement()) {
      end->is_end = true;
      return true;
    }
    end->word = to_upper(tokens.text());
    if (end->word == "BLOCK") {
      // END BLOCK DATA; END BLOCK alone closes a BLOCK construct.
      if (!tokens.next()) return false;
      if (!tokens.is("DATA")) return true;
      end->word = "BLOCKDATA";
    }
  }
  if (!is_procedure_end_word(end->word) && end->word != "MODULE" && end->word != "INTERFACE") {
    return true;  // END IF, END DO, ...: the word is an ordinary token
  }
  end->is_end = true;
  if (!tokens.next_name()) return false;
  if (!tokens.ends_statement()) end->name.assign(tokens.text());
  return true;
}

}  // namespace trg::recognize
