// Free-form sources and what they must leave in the model: the items with their
// type texts, statuses and calls, where units end, and the unit counters.
#include "analyzer/recognize/recognizer_test_support.h"

namespace trg::recognize {
namespace {

using testing::common_blocks;
using testing::defaults;
using testing::ItemsCase;
using testing::no_intrinsics;
using testing::only_calls;
using testing::RecognizerRun;

// Each case gives a title, the free-form source, the options and the model expected afterwards.
// The model is one line per item in name order: the type text in quotes, the status letters in
// angle brackets, and after "->" the calls in the order the body meets them. Repeated calls are
// kept, as in F, F. A TYPE(POINT) FUNCTION header keeps only "FUNCTION" as its type text. An ENTRY
// name shows D and E, the two statuses entry_statement sets. Names given in EXTERNAL or INTRINSIC
// statements show P.
const ItemsCase kCases[] = {
    {"unit headers, their type texts and the ways to end them",
     "integer function f(x)\n"
     "end function f\n"
     "character(len=8) function g()\n"
     "end function\n"
     "double precision function d(x)\n"
     "end\n"
     "real(8) function r(x)\n"
     "end function r\n"
     "subroutine s\n"
     "end subroutine s\n"
     "program p\n"
     "end program p\n"
     "block data b\n"
     "end block data b\n",
     defaults,
     "B \"BLOCKDATA\" <D>\n"
     "D \"DOUBLE PRECISION FUNCTION\" <D>\n"
     "F \"INTEGER FUNCTION\" <D>\n"
     "G \"CHARACTER(LEN=8) FUNCTION\" <D>\n"
     "P \"PROGRAM\" <D>\n"
     "R \"REAL(8) FUNCTION\" <D>\n"
     "S \"SUBROUTINE\" <D>\n"},
    {"function and intrinsic references",
     "subroutine s\n"
     "  x = f(y) + sin(z)\n"
     "end subroutine s\n",
     defaults,
     "F <C>\n"
     "S \"SUBROUTINE\" <D> -> F, SIN\n"
     "SIN <IC>\n"},
    {"-NOINTR leaves the intrinsics out",
     "subroutine s\n"
     "  x = f(y) + sin(z)\n"
     "  write(6,*) x\n"
     "end subroutine s\n",
     no_intrinsics,
     "F <C>\n"
     "S \"SUBROUTINE\" <D> -> F\n"},
    {"-CALL keeps CALL statements only",
     "subroutine s\n"
     "  x = f(y) + sin(z)\n"
     "  call t(f(y))\n"
     "end subroutine s\n",
     only_calls,
     "S \"SUBROUTINE\" <D> -> T\n"
     "T <C>\n"},
    {"input and output statements and later intrinsics are intrinsic calls",
     "subroutine s(a)\n"
     "  write(6,*) size(a)\n"
     "  print *, trim(c)\n"
     "end subroutine s\n",
     defaults,
     "PRINT <IC>\n"
     "S \"SUBROUTINE\" <D> -> WRITE, SIZE, PRINT, TRIM\n"
     "SIZE <IC>\n"
     "TRIM <IC>\n"
     "WRITE <IC>\n"},
    {"declarations: arrays, DIMENSION, strings, continued lines",
     "subroutine s(n)\n"
     "  integer, intent(in) :: n\n"
     "  real, dimension(10) :: a, b\n"
     "  real :: c(5), d, &\n"
     "          e(2)\n"
     "  character(len=4) :: w\n"
     "  x = a(1) + b(2) + c(3) + e(1) + len(w(1:2)) + d + h(n)\n"
     "end subroutine s\n",
     defaults,
     "H <C>\n"
     "LEN <IC>\n"
     "S \"SUBROUTINE\" <D> -> LEN, H\n"},
    {"a type keyword inside an expression declares nothing",
     "subroutine s(i)\n"
     "  x = real(i) + f(i)\n"
     "  y = f(2)\n"
     "end subroutine s\n",
     defaults,
     "F <C>\n"
     "S \"SUBROUTINE\" <D> -> F, F\n"},
    {"words that start with a keyword are names",
     "subroutine s\n"
     "  x = dot(a) + interp(b)\n"
     "  call do_it\n"
     "end subroutine s\n",
     defaults,
     "DOT <C>\n"
     "DO_IT <C>\n"
     "INTERP <C>\n"
     "S \"SUBROUTINE\" <D> -> DOT, INTERP, DO_IT\n"},
    {"components and derived-type declarations are no calls",
     "subroutine s(p)\n"
     "  type(point) :: p, q(3)\n"
     "  x = p%coord(1) + q(2)%x + f(p)\n"
     "end subroutine s\n",
     defaults,
     "F <C>\n"
     "S \"SUBROUTINE\" <D> -> F\n"},
    {"COMMON blocks with -COMMON",
     "subroutine s\n"
     "  common /blk/ a, b\n"
     "  common c\n"
     "end subroutine s\n",
     common_blocks,
     "// \"COMMON\" <C>\n"
     "/BLK/ \"COMMON\" <C>\n"
     "S \"SUBROUTINE\" <D> -> /BLK/, //\n"},
    {"END alone and END SUBROUTINE end units",
     "subroutine s\n"
     "  call a\n"
     "end\n"
     "subroutine t\n"
     "  call b\n"
     "end subroutine t\n"
     "subroutine u\n"
     "  call c\n"
     "end subroutine\n",
     defaults,
     "A <C>\n"
     "B <C>\n"
     "C <C>\n"
     "S \"SUBROUTINE\" <D> -> A\n"
     "T \"SUBROUTINE\" <D> -> B\n"
     "U \"SUBROUTINE\" <D> -> C\n"},
    {"contained procedures stay in their host",
     "subroutine host(x)\n"
     "  call a\n"
     "contains\n"
     "  subroutine inner(y)\n"
     "    call b\n"
     "  end subroutine inner\n"
     "  pure function g(z)\n"
     "    g = h(z)\n"
     "  end\n"
     "  integer function k(z)\n"
     "  end function k\n"
     "end subroutine host\n"
     "subroutine next\n"
     "  call d\n"
     "end\n",
     defaults,
     "A <C>\n"
     "B <C>\n"
     "D <C>\n"
     "H <C>\n"
     "HOST \"SUBROUTINE\" <D> -> A, B, H\n"
     "NEXT \"SUBROUTINE\" <D> -> D\n"},
    {"END IF, END DO and END SELECT end nothing",
     "subroutine s(n)\n"
     "  if (n > 0) then\n"
     "    do i = 1, n\n"
     "    end do\n"
     "  end if\n"
     "  select case (n)\n"
     "  end select\n"
     "  call a\n"
     "end subroutine s\n",
     defaults,
     "A <C>\n"
     "S \"SUBROUTINE\" <D> -> A\n"},
    {"a MODULE hides its units",
     "module m\n"
     "  integer :: k\n"
     "contains\n"
     "  subroutine hidden\n"
     "    call x\n"
     "  end subroutine hidden\n"
     "end module m\n"
     "module n\n"
     "contains\n"
     "  subroutine also_hidden\n"
     "  end\n"
     "end module\n"
     "subroutine visible\n"
     "  call y\n"
     "end subroutine visible\n",
     defaults,
     "VISIBLE \"SUBROUTINE\" <D> -> Y\n"
     "Y <C>\n"},
    {"an INTERFACE block declares nothing",
     "subroutine s\n"
     "  interface\n"
     "    subroutine ext(a)\n"
     "      real a\n"
     "    end subroutine ext\n"
     "  end interface\n"
     "  call ext(1.0)\n"
     "end subroutine s\n",
     defaults,
     "EXT <C>\n"
     "S \"SUBROUTINE\" <D> -> EXT\n"},
    {"ENTRY, EXTERNAL and INTRINSIC",
     "subroutine s(a)\n"
     "  external f\n"
     "  intrinsic sqrt\n"
     "  entry e(a)\n"
     "  x = f(1.0) + sqrt(a)\n"
     "end subroutine s\n",
     defaults,
     "E \"ENTRY\" <DE>\n"
     "F <PC>\n"
     "S \"SUBROUTINE\" <D> -> F, SQRT\n"
     "SQRT <IPC>\n"},
    {"FORMAT, IMPLICIT and PARAMETER statements say nothing",
     "subroutine s\n"
     "  implicit none\n"
     "  integer, parameter :: n = g(3)\n"
     "100 format(i5, f(3))\n"
     "  parameter (m = k(4))\n"
     "  call t\n"
     "end\n",
     defaults,
     "S \"SUBROUTINE\" <D> -> T\n"
     "T <C>\n"},
    {"both branches of preprocessor conditionals",
     "subroutine s\n"
     "#if defined(X)\n"
     "  call a\n"
     "#else\n"
     "  call b\n"
     "#endif\n"
     "end subroutine s\n",
     defaults,
     "A <C>\n"
     "B <C>\n"
     "S \"SUBROUTINE\" <D> -> A, B\n"},
    {"substrings, array sections and assignment targets are no calls",
     "character(len=80) function nxtlin(l)\n"
     "  character(len=*) :: l\n"
     "  nxtlin(1:1) = ' '\n"
     "  nxtlin(2:) = buf(1:3) // l(:2)\n"
     "  x(i)%a = f(1)\n"
     "  y = g(a(:, 1), 'b:c') + &\n"
     "      h(k) + w(n: &\n"
     "      m)\n"
     "end function nxtlin\n",
     defaults,
     "F <C>\n"
     "G <C>\n"
     "H <C>\n"
     "NXTLIN \"CHARACTER(LEN=80) FUNCTION\" <D> -> F, G, H\n"},
    {"a main program without PROGRAM statement",
     "! a driver\n"
     "use m\n"
     "implicit none\n"
     "integer :: a(10)\n"
     "type(point) :: p(2)\n"
     "a(1) = f(2) + p(1)%x\n"
     "call solve(a)\n"
     "contains\n"
     "  subroutine inner\n"
     "    call deep\n"
     "  end subroutine inner\n"
     "end\n",
     defaults,
     "DEEP <C>\n"
     "F <C>\n"
     "MAIN__A \"PROGRAM\" <D> -> F, SOLVE, DEEP\n"
     "SOLVE <C>\n"},
    {"statements before a unit header, and stray text at the end, are no main program",
     "use stray\n"
     "integer function ff(x)\n"
     "  ff = h(x)\n"
     "end function ff\n"
     "type(point) function mk()\n"
     "end function mk\n"
     "! trailing\n"
     "x = g(1)\n",
     defaults,
     "FF \"INTEGER FUNCTION\" <D> -> H\n"
     "H <C>\n"
     "MK \"FUNCTION\" <D>\n"},
    {"BLOCK DATA unnamed or named after a keyword records nothing",
     "block data\n"
     "  common /x/ a\n"
     "end block data\n"
     "block data commons\n"
     "  common /y/ b\n"
     "end block data commons\n",
     common_blocks, ""},
    {"a second definition is skipped with its contained procedures",
     "subroutine s\n"
     "  call a\n"
     "end subroutine s\n"
     "subroutine s\n"
     "  call b\n"
     "contains\n"
     "  subroutine inner\n"
     "    call c\n"
     "  end subroutine inner\n"
     "end subroutine s\n"
     "subroutine t\n"
     "  call d\n"
     "end subroutine t\n",
     defaults,
     "A <C>\n"
     "D <C>\n"
     "S \"SUBROUTINE\" <D> -> A\n"
     "T \"SUBROUTINE\" <D> -> D\n"},
};

// Every case in kCases is run under the file name a.f90, and the items it leaves are checked
// against its expected text.
TEST(FreeForm, ItemsTypesStatusesAndCalls) { testing::expect_items(kCases, "a.f90"); }

// The control count is kept per unit body. The counted keywords are marked on the source lines
// themselves, and words that only close a construct or complete an earlier keyword add nothing.
TEST(FreeForm, ControlStatements) {
  RecognizerRun run;
  run.process("a.f90",
              "subroutine s(x)\n"
              "  if (x > 0) then\n"       // IF
              "    do i = 1, 3\n"         // DO
              "      go to 10\n"          // GO TO in two words: not counted
              "    end do\n"              // the DO of END DO: not counted
              "  else if (x < 0) then\n"  // ELSE (its IF not counted again)
              "    return\n"              // RETURN
              "  elseif (x == 1) then\n"  // ELSEIF
              "  else\n"                  // ELSE
              "  end if\n"
              "  select case (n)\n"  // CASE
              "  case (1)\n"         // CASE
              "  end select\n"
              "10 continue\n"
              "end subroutine s\n");
  // The eight are IF, DO, the ELSE of ELSE IF, RETURN, ELSEIF, ELSE and the two CASE lines. GO TO
  // written as two words and the DO of END DO are not counted.
  EXPECT_EQ(run.body("S").control_count, 8u);
  // The 15 lines run from the SUBROUTINE header through END SUBROUTINE, both ends included.
  EXPECT_EQ(run.body("S").line_count, 15u);
}

// These counters are per unit: where each unit starts, its lines, its bytes, its comment bytes,
// and the number of units in the file.
TEST(FreeForm, UnitCounters) {
  RecognizerRun run;
  run.process("a.f90",
              "subroutine s   ! c1\n"  // 20 bytes, comment "! c1" 4
              "  call a\n"             // 9
              "  ! note\n"             // 9, comment "! note" 6
              "end subroutine s\n"
              "subroutine t\n"
              "end");  // the end of the input closes the END statement
  // S is read from a header, so its measure begins at that header's line and not at any earlier
  // text.
  const model::FunctionBody& s = run.body("S");
  EXPECT_EQ(s.line, 1u);
  // Four lines: the header, the CALL, the comment-only line and the END line.
  EXPECT_EQ(s.line_count, 4u);
  // 38 is 20 + 9 + 9, the three lines before END SUBROUTINE. end_statement marks the unit's end
  // before the END statement is read, so that line's 17 bytes are left out even though line_count
  // includes it.
  EXPECT_EQ(s.byte_count, 38u);
  // 10 is the 4 bytes of "! c1" plus the 6 of "! note". A trailing comment counts the same as one
  // on a line of its own.
  EXPECT_EQ(s.comment_byte_count, 10u);
  const model::FunctionBody& t = run.body("T");
  EXPECT_EQ(t.line, 5u);
  EXPECT_EQ(t.line_count, 2u);
  // 13 is "subroutine t\n" alone, by the same rule as S: the closing "end" adds no bytes.
  EXPECT_EQ(t.byte_count, 13u);
  // Both S and T are counted: T still closes although the input stops right after its final word.
  EXPECT_EQ(run.model().files().back()->unit_count, 2u);
}

}  // namespace
}  // namespace trg::recognize
