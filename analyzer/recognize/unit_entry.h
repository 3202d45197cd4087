// How the body of a program unit begins, for the unit rules of either form:
// after its header, or, for a main program without PROGRAM statement, at its
// first statement, which may be a type declaration whose type the rules outside
// units have read already.
#pragma once

#include "analyzer/recognize/token_filter.h"

namespace trg::recognize {

struct UnitEntry {
  enum class Kind {
    header,       // the current token is the unit's name; the body follows it
    statement,    // the current token begins the body's first statement
    declaration,  // the current token follows the type of a type declaration
  };
  Kind kind = Kind::header;
  bool character = false;  // declaration: the type is CHARACTER
  // A main program without PROGRAM statement, begun at `start`. Its caller counts
  // it in its file; a unit header met before CONTAINS ends it with
  // Flow::unit_header.
  bool implicit_main = false;
  StatementStart start;
};

}  // namespace trg::recognize
