// Where program units, interface blocks and modules end. Fixed form: an END
// statement (END = 1 is an assignment), or one of the Fortran 90 forms the
// statement compression glues into one word (ENDSUBROUTINEX). Free form: END
// alone, or END followed by a unit word, optionally with the unit's name.
#pragma once

#include <string>

#include "analyzer/recognize/token_filter.h"

namespace trg::recognize {

// Fixed form: the current token is the END of a unit.
bool is_fixed_unit_end(TokenFilter& tokens);
// Fixed form: the current token starts a statement glued from END and `word`
// (ENDINTERFACE, ENDMODULENAME).
bool is_fixed_end_of(TokenFilter& tokens, std::string_view word);

// Free form: the current token opens an END statement (END at the start of a
// statement, or ENDSUBROUTINE and its kind written as one word).
bool opens_free_end(const TokenFilter& tokens);

struct EndStatement {
  // END alone or with a unit word (SUBROUTINE, FUNCTION, PROGRAM, BLOCKDATA,
  // MODULE, INTERFACE); false for END IF, END DO and the like, whose word is
  // then the current token.
  bool is_end = false;
  std::string word;  // upper case; empty for END alone
  std::string name;  // as delivered; empty when not given
};

// Reads the END statement that the current token opens (opens_free_end), up to
// and including its name. Returns false when the input ended; a bare END at the
// end of the input is still reported in *end.
bool read_free_end(TokenFilter& tokens, EndStatement* end);

// The unit words a procedure's END may carry.
bool is_procedure_end_word(std::string_view word);

}  // namespace trg::recognize
