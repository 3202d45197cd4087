// Fixed-form sources and what they must leave in the model: the items with
// their type texts, statuses and calls, the unit counters, and the warnings.
#include "analyzer/recognize/recognizer_test_support.h"

namespace trg::recognize {
namespace {

using testing::common_blocks;
using testing::defaults;
using testing::ItemsCase;
using testing::no_intrinsics;
using testing::only_calls;
using testing::RecognizerRun;

// Each case holds a title, a fixed-form source, an option set and the expected listing. The
// listing has one line per item in byte order of names: the quoted type text if any, the status
// letters in angle brackets, and after "->" the calls in source order, duplicates kept.
const ItemsCase kCases[] = {
    {"unit headers and their type texts",
     "      INTEGER FUNCTION F(X)\n"
     "      END\n"
     "      CHARACTER*8 FUNCTION G()\n"
     "      END\n"
     "      FUNCTION H(X)\n"
     "      END\n"
     "      DOUBLE PRECISION FUNCTION D(X)\n"
     "      END\n"
     "      REAL*8 FUNCTION R(X)\n"
     "      END\n"
     "      CHARACTER*(*) FUNCTION C(X)\n"
     "      END\n"
     "      PROGRAM P\n"
     "      END\n"
     "      BLOCK DATA B\n"
     "      END\n",
     defaults,
     "B \"BLOCKDATA\" <D>\n"
     "C \"CHARACTER*(*) FUNCTION\" <D>\n"
     "D \"DOUBLEPRECISION FUNCTION\" <D>\n"
     "F \"INTEGER FUNCTION\" <D>\n"
     "G \"CHARACTER*8 FUNCTION\" <D>\n"
     "H \"FUNCTION\" <D>\n"
     "P \"PROGRAM\" <D>\n"
     "R \"REAL*8 FUNCTION\" <D>\n"},
    {"headers glued by the statement compression",
     "      INTEGERFUNCTIONF(X)\n"
     "      END\n"
     "      RECURSIVE SUBROUTINE S(N)\n"
     "      END\n"
     "      RECURSIVE INTEGER FUNCTION K(N)\n"
     "      END\n",
     defaults,
     "F \"INTEGER FUNCTION\" <D>\n"
     "K \"INTEGER FUNCTION\" <D>\n"
     "S \"SUBROUTINE\" <D>\n"},
    {"function and intrinsic references",
     "      SUBROUTINE S\n"
     "      X = F(Y) + SIN(Z)\n"
     "      END\n",
     defaults,
     "F <C>\n"
     "S \"SUBROUTINE\" <D> -> F, SIN\n"
     "SIN <IC>\n"},
    {"-NOINTR leaves the intrinsics out",
     "      SUBROUTINE S\n"
     "      X = F(Y) + SIN(Z)\n"
     "      END\n",
     no_intrinsics,
     "F <C>\n"
     "S \"SUBROUTINE\" <D> -> F\n"},
    {"-CALL keeps CALL statements only",
     "      SUBROUTINE S\n"
     "      X = F(Y) + SIN(Z)\n"
     "      WRITE(6,*) X\n"
     "      CALL T(F(Y))\n"
     "      END\n",
     only_calls,
     "S \"SUBROUTINE\" <D> -> T\n"
     "T <C>\n"},
    {"an array is no function",
     "      SUBROUTINE S\n"
     "      DIMENSION A(10)\n"
     "      Y = A(3)\n"
     "      END\n"
     "      SUBROUTINE U\n"
     "      Y = A(3)\n"
     "      END\n",
     defaults,
     "A <C>\n"
     "S \"SUBROUTINE\" <D>\n"
     "U \"SUBROUTINE\" <D> -> A\n"},
    {"declared names: arrays, strings, kinds",
     "      SUBROUTINE S(N)\n"
     "      INTEGER N\n"
     "      REAL A(10), B\n"
     "      CHARACTER*8 C\n"
     "      CHARACTER D\n"
     "      COMPLEX*16 Z\n"
     "      X = A(1) + B + LEN(C(1:2)) + LEN(D(1:1)) + Z(N)\n"
     "      END\n",
     defaults,
     "LEN <IC>\n"
     "S \"SUBROUTINE\" <D> -> LEN, LEN, Z\n"
     "Z <C>\n"},
    {"input and output statements are intrinsic calls",
     "      SUBROUTINE S\n"
     "      WRITE(6,*) X\n"
     "      READ(5,*) Y\n"
     "      END\n",
     defaults,
     "READ <IC>\n"
     "S \"SUBROUTINE\" <D> -> WRITE, READ\n"
     "WRITE <IC>\n"},
    {"COMMON blocks with -COMMON",
     "      SUBROUTINE S\n"
     "      COMMON /BLK/ A, B\n"
     "      COMMON C\n"
     "      END\n",
     common_blocks,
     "// \"COMMON\" <C>\n"
     "/BLK/ \"COMMON\" <C>\n"
     "S \"SUBROUTINE\" <D> -> /BLK/, //\n"},
    {"COMMON blocks without -COMMON",
     "      SUBROUTINE S\n"
     "      COMMON /BLK/ A, B\n"
     "      X = A(1)\n"
     "      END\n",
     defaults,
     "A <C>\n"
     "S \"SUBROUTINE\" <D> -> A\n"},
    {"CALL statements, glued or naming an intrinsic",
     "      SUBROUTINE S\n"
     "      CALLFOO(X)\n"
     "      CALL DSCAL(N, A, X, 1)\n"
     "      IF (X .GT. 0) CALL BAR\n"
     "      END\n",
     defaults,
     "BAR <C>\n"
     "DSCAL <IC>\n"
     "FOO <C>\n"
     "S \"SUBROUTINE\" <D> -> FOO, DSCAL, BAR\n"},
    {"an intrinsic named in a CALL is left out with -NOINTR",
     "      SUBROUTINE S\n"
     "      CALL DSCAL(N, A, X, 1)\n"
     "      END\n",
     no_intrinsics, "S \"SUBROUTINE\" <D>\n"},
    {"ENTRY names get bodies of their own",
     "      SUBROUTINE S(A)\n"
     "      ENTRY E(A)\n"
     "      CALL T\n"
     "      END\n",
     defaults,
     "E \"ENTRY\" <DE>\n"
     "S \"SUBROUTINE\" <D> -> T\n"
     "T <C>\n"},
    {"EXTERNAL and INTRINSIC declarations",
     "      SUBROUTINE S\n"
     "      EXTERNAL F\n"
     "      INTRINSIC SQRT\n"
     "      X = F(1.0) + SQRT(2.0)\n"
     "      END\n",
     defaults,
     "F <PC>\n"
     "S \"SUBROUTINE\" <D> -> F, SQRT\n"
     "SQRT <IPC>\n"},
    {"INTRINSIC declarations with -NOINTR",
     "      SUBROUTINE S\n"
     "      EXTERNAL F\n"
     "      INTRINSIC SQRT\n"
     "      X = F(1.0) + SQRT(2.0)\n"
     "      END\n",
     no_intrinsics,
     "F <PC>\n"
     "S \"SUBROUTINE\" <D> -> F\n"},
    {"a character function declared EXTERNAL is called",
     "      SUBROUTINE S\n"
     "      CHARACTER*4 F\n"
     "      EXTERNAL F\n"
     "      C = F(1)\n"
     "      END\n",
     defaults,
     "F <PC>\n"
     "S \"SUBROUTINE\" <D> -> F\n"},
    {"a function of the file is no string of the caller",
     "      SUBROUTINE S\n"
     "      CHARACTER*8 G\n"
     "      X = G(1)\n"
     "      END\n"
     "      CHARACTER*8 FUNCTION G(I)\n"
     "      END\n",
     defaults,
     "G \"CHARACTER*8 FUNCTION\" <DC>\n"
     "S \"SUBROUTINE\" <D> -> G\n"},
    {"END = 5 is an assignment",
     "      SUBROUTINE S\n"
     "      END = 5\n"
     "      CALL T\n"
     "      END\n"
     "      SUBROUTINE U\n"
     "      END\n",
     defaults,
     "S \"SUBROUTINE\" <D> -> T\n"
     "T <C>\n"
     "U \"SUBROUTINE\" <D>\n"},
    {"END SUBROUTINE ends the unit",
     "      SUBROUTINE S\n"
     "      CALL A\n"
     "      END SUBROUTINE S\n"
     "      SUBROUTINE T\n"
     "      END\n",
     defaults,
     "A <C>\n"
     "S \"SUBROUTINE\" <D> -> A\n"
     "T \"SUBROUTINE\" <D>\n"},
    {"a statement function is no call",
     "      SUBROUTINE S\n"
     "      F(X) = X * 2\n"
     "      Y = F(3.0)\n"
     "      CALL G(F(1.0))\n"
     "      END\n",
     defaults,
     "G <C>\n"
     "S \"SUBROUTINE\" <D> -> G\n"},
    {"an array named like an intrinsic hides it",
     "      SUBROUTINE S\n"
     "      LOGICAL MAX(2)\n"
     "      IF (MAX(1)) CALL T\n"
     "      END\n",
     defaults,
     "S \"SUBROUTINE\" <D> -> T\n"
     "T <C>\n"},
    {"a BLOCK DATA whose name starts with a keyword is unnamed",
     "      BLOCK DATA COMMONS\n"
     "      COMMON /X/ A\n"
     "      DATA A /1.0/\n"
     "      END\n"
     "      BLOCK DATA INIT\n"
     "      END\n",
     common_blocks, "INIT \"BLOCKDATA\" <D>\n"},
    {"DATA and FORMAT statements and character constants say nothing",
     "      SUBROUTINE S\n"
     "      DATA A /1.0/, B /2.0/\n"
     "   10 FORMAT(I5, F(3))\n"
     "      CALL T('F(X)')\n"
     "      END\n",
     defaults,
     "S \"SUBROUTINE\" <D> -> T\n"
     "T <C>\n"},
    {"a second definition is skipped",
     "      SUBROUTINE S\n"
     "      CALL A\n"
     "      END\n"
     "      SUBROUTINE S\n"
     "      CALL B\n"
     "      END\n",
     defaults,
     "A <C>\n"
     "S \"SUBROUTINE\" <D> -> A\n"},
    {"a name that begins with STOP, CALL or THEN inside an expression is called whole",
     "      SUBROUTINE PORT\n"
     "  180 IF (.NOT. STOPX()) GO TO 200\n"
     "      X = CALLER(1) + THENCE(2)\n"
     "      IF (X .GT. 0) CALL FOO\n"
     "  200 RETURN\n"
     "      END\n",
     defaults,
     "CALLER <C>\n"
     "FOO <C>\n"
     "PORT \"SUBROUTINE\" <D> -> STOPX, CALLER, THENCE, FOO\n"
     "STOPX <C>\n"
     "THENCE <C>\n"},
    {"Fortran 90 control statements are no calls",
     "      SUBROUTINE DSVDC(KASE)\n"
     "      select case(kase)\n"
     "      case(1)\n"
     "         call a1\n"
     "      case (2:3)\n"
     "         x = f(1)\n"
     "      case default\n"
     "      end select\n"
     "      where (kase .gt. 0) y = g(1)\n"
     "      do while (kase .gt. 0)\n"
     "         kase = kase - 1\n"
     "         if (kase .eq. 2) cycle\n"
     "         if (kase .eq. 1) exit\n"
     "      end do\n"
     "      END\n",
     defaults,
     "A1 <C>\n"
     "DSVDC \"SUBROUTINE\" <D> -> A1, F, G\n"
     "F <C>\n"
     "G <C>\n"},
    {"substrings, array sections and assignment targets are no calls",
     "      CHARACTER*80 FUNCTION NXTLIN(L)\n"
     "      CHARACTER*(*) L\n"
     "      NXTLIN(1:1) = ' '\n"
     "      Y = BUF(1:3) // F(K)\n"
     "      Z = G(A(:,1), 'B:C')\n"
     "      END\n",
     defaults,
     "F <C>\n"
     "G <C>\n"
     "NXTLIN \"CHARACTER*80 FUNCTION\" <D> -> F, G\n"},
    {"a main program without PROGRAM statement",
     "C     a driver\n"
     "      INTEGER N(3)\n"
     "      N(1) = 3\n"
     "      X = N(2) + F(1)\n"
     "      CALL SOLVE(N)\n"
     "      END\n"
     "      SUBROUTINE SOLVE(N)\n"
     "      END\n",
     defaults,
     "F <C>\n"
     "MAIN__A \"PROGRAM\" <D> -> F, SOLVE\n"
     "SOLVE \"SUBROUTINE\" <DC>\n"},
    {"stray text after the last END is no main program",
     "      SUBROUTINE S\n"
     "      END\n"
     "      X = 1\n"
     "      CALL STRAY\n",
     defaults, "S \"SUBROUTINE\" <D>\n"},
    {"statements before a unit header are no main program",
     "      CALL LOST\n"
     "      EXTERNAL G\n"
     "      INTEGER*8 FUNCTION S()\n"
     "      CALL T\n"
     "      END\n",
     defaults,
     "G <P>\n"
     "S \"INTEGER*8 FUNCTION\" <D> -> T\n"
     "T <C>\n"},
    {"IMPLICIT NONE and END are a main program",
     "      IMPLICIT NONE\n"
     "      END\n"
     "      END\n",
     defaults, "MAIN__A \"PROGRAM\" <D>\n"},
    {"the statements of a module and of an unnamed BLOCK DATA are no main program",
     "      MODULE M\n"
     "      INTEGER K\n"
     "      CONTAINS\n"
     "      SUBROUTINE MS\n"
     "      CALL MSC\n"
     "      END SUBROUTINE MS\n"
     "      END MODULE M\n"
     "      BLOCK DATA\n"
     "      COMMON /X/ A\n"
     "      END\n",
     common_blocks,
     "MS \"SUBROUTINE\" <D> -> MSC\n"
     "MSC <C>\n"},
    {"EXTERNAL outside a unit declares",
     "      EXTERNAL F, SIN\n"
     "      SUBROUTINE S\n"
     "      END\n",
     defaults,
     "F <P>\n"
     "S \"SUBROUTINE\" <D>\n"
     "SIN <P>\n"},
};

// Every case is run as a file named a.f; the .f suffix gives fixed form, while b.f90 below gives
// free form.
TEST(FixedForm, ItemsTypesStatusesAndCalls) { testing::expect_items(kCases, "a.f"); }

TEST(FixedForm, UnitCounters) {
  RecognizerRun run;
  // Line  1      SUBROUTINE S(X)
  //       2 C    comment (13 bytes)
  //       3-12   IF, DO, GOTO, ELSE IF, RETURN, ELSEIF, ELSE: 7 control statements
  //      13      END
  run.process("a.f",
              "      SUBROUTINE S(X)\n"
              "C     comment\n"
              "      IF (X .GT. 0) THEN\n"
              "        DO 10 I = 1, 3\n"
              "          GO TO 20\n"
              "   10   CONTINUE\n"
              "      ELSE IF (X .LT. 0) THEN\n"
              "        RETURN\n"
              "      ELSEIF (X .EQ. 1) THEN\n"
              "      ELSE\n"
              "      ENDIF\n"
              "   20 CONTINUE\n"
              "      END\n"
              "      SUBROUTINE T\n"
              "      END\n");
  const model::FunctionBody& s = run.body("S");
  EXPECT_EQ(s.line, 1u);
  EXPECT_EQ(s.line_count, 13u);
  // ENDIF and the two CONTINUE statements add nothing to the control count.
  EXPECT_EQ(s.control_count, 7u);
  // The comment line "C     comment" counts 1 + 5 + 7 = 13 bytes, its newline left out.
  EXPECT_EQ(s.comment_byte_count, 13u);
  // Lines 1 to 12, from the header to the END statement: 22 + 14 + 25 + 23 + 19
  // + 17 + 30 + 15 + 29 + 11 + 12 + 15 bytes.
  EXPECT_EQ(s.byte_count, 232u);
  // byte_count stops before the END line: T's 19 bytes are its header alone, though its line_count
  // of 2 includes END.
  const model::FunctionBody& t = run.body("T");
  EXPECT_EQ(t.line, 14u);
  EXPECT_EQ(t.line_count, 2u);
  EXPECT_EQ(t.control_count, 0u);
  EXPECT_EQ(t.byte_count, 19u);  // "      SUBROUTINE T\n"
  // The file's unit count is 2, one for each of S and T.
  EXPECT_EQ(run.model().files().back()->unit_count, 2u);
}

TEST(FixedForm, Fortran90ControlStatementsCountAsInFreeForm) {
  // SELECT CASE and three CASE statements: 4; DO WHILE: 1; two IF: 2.
  const std::string body =
      "      select case(kase)\n"
      "      case(1)\n"
      "      case (2:3)\n"
      "      case default\n"
      "      end select\n"
      "      do while (kase .gt. 0)\n"
      "         if (kase .eq. 2) cycle\n"
      "         if (kase .eq. 1) exit\n"
      "      end do\n";
  // The same body is wrapped once as a fixed-form unit and once as a free-form one. END SELECT,
  // END DO, CYCLE and EXIT are not counted, so both give 4 + 1 + 2 = 7.
  RecognizerRun run;
  run.process("a.f", "      SUBROUTINE S(KASE)\n" + body + "      END\n");
  run.process("b.f90", "subroutine t(kase)\n" + body + "end subroutine t\n");
  EXPECT_EQ(run.body("S").control_count, 7u);
  EXPECT_EQ(run.body("T").control_count, 7u);
}

// "NAME@LINE" for each call of the unit, in order.
std::string call_lines(RecognizerRun& run, const std::string& unit) {
  std::string out;
  // The calls are read in the order they were recorded, each with the line where its callee's name
  // begins.
  for (const model::CallEntry& call : run.body(unit).calls) {
    // A space goes only between entries, so an empty call list gives "" and there is no trailing
    // space.
    if (!out.empty()) out += ' ';
    out += call.callee->name + "@" + std::to_string(call.line);
  }
  return out;
}

TEST(FixedForm, ACallIsLocatedWhereItsNameStands) {
  RecognizerRun run;
  run.process("a.f",
              "      SUBROUTINE S\n"
              "      CALL F(A,\n"
              "C     a comment before the continuation\n"
              "     &       G(B),\n"
              "     &       H\n"
              "     &       (C))\n"
              "      X = Y +\n"
              "     &    SIN(Z) + P(1) + Q\n"
              "     &R(2)\n"
              "      END\n"
              "      SUBROUTINE T\n"
              "      END\n");
  // H's '(' is on line 6, QR's second half on line 9: the names begin on lines 5 and 8.
  EXPECT_EQ(call_lines(run, "S"), "F@2 G@4 H@5 SIN@8 P@8 QR@8");
  // A callee first met in a call is located where its name stands.
  EXPECT_EQ(run.body("G").line, 4u);
  // The unit still begins at its header's first line and ends at its END.
  EXPECT_EQ(run.body("S").line_count, 10u);
  EXPECT_EQ(run.body("T").line, 11u);

  run.process("b.f90",
              "subroutine t2\n"
              "  call f(a, &\n"
              "         g(b))\n"
              "  x = h &\n"
              "      (c) + w(1)\n"
              "end subroutine t2\n");
  EXPECT_EQ(call_lines(run, "T2"), "F@2 G@3 H@4 W@5");
}

TEST(FixedForm, AUnitCutOffByTheEndKeepsNoCounters) {
  RecognizerRun run;
  // The input ends after CALL T with no END. The call is still recorded, but S's line and control
  // counts stay 0, IF included, because counters are stored only at END.
  run.process("a.f",
              "      SUBROUTINE S\n"
              "      IF (X) CALL T\n");
  EXPECT_EQ(run.items(), "S \"SUBROUTINE\" <D> -> T\nT <C>\n");
  EXPECT_EQ(run.body("S").line_count, 0u);
  EXPECT_EQ(run.body("S").control_count, 0u);
}

TEST(FixedForm, CommonBlockLinesAndStatus) {
  RecognizerRun run;
  run.options().common_blocks = true;
  run.process("a.f",
              "      SUBROUTINE S\n"
              "      COMMON /BLK/ A\n"
              "      COMMON B\n"
              "      END\n");
  EXPECT_EQ(run.body("//").line, 3u);
  EXPECT_EQ(run.body("/BLK/").line, 2u);
  EXPECT_TRUE(run.body("//").status & model::kStatusCommon);
  EXPECT_TRUE(run.body("/BLK/").status & model::kStatusCommon);
}

TEST(FixedForm, AMainProgramWithoutProgramStatement) {
  RecognizerRun run;
  // A main program with no PROGRAM statement is named MAIN__ followed by the file's stem in
  // capitals: driver1.f gives MAIN__DRIVER1.
  run.process("driver1.f",
              "C     a test driver\n"
              "      IMPLICIT NONE\n"
              "      INTEGER N\n"
              "      N = 3\n"
              "      CALL SOLVE(N)\n"
              "      END\n");
  run.process("driver2.f", "      CALL SOLVE(2)\n      END\n");
  run.process("sub/driver1.f", "      X = 1\n      END\n");
  // From its first statement, the IMPLICIT of line 2, to its END: 20 + 16 + 12 + 20 bytes.
  const model::FunctionBody& main = run.body("MAIN__DRIVER1");
  EXPECT_EQ(main.line, 2u);
  EXPECT_EQ(main.file->name, "driver1.f");
  EXPECT_EQ(main.line_count, 5u);
  // As above, the END line is left out of the byte count.
  EXPECT_EQ(main.byte_count, 68u);
  EXPECT_EQ(main.comment_byte_count, 0u);
  EXPECT_EQ(main.file->unit_count, 1u);
  // driver2.f's main program is listed with its call of SOLVE but without kStatusProgram; only the
  // first program keeps that status.
  EXPECT_TRUE(run.model().find_item("MAIN__DRIVER1")->status & model::kStatusProgram);
  EXPECT_FALSE(run.model().find_item("MAIN__DRIVER2")->status & model::kStatusProgram);
  const std::string dir = run.directory() + "/";
  EXPECT_EQ(run.screen(),
            "processing " + dir + "driver1.f\n" + "processing " + dir + "driver2.f\n" + dir +
                "driver2.f(1): warning: PROGRAM multiple declared with 'MAIN__DRIVER2', first "
                "declaration with 'MAIN__DRIVER1' in <driver1.f, 2>\n"
                "processing " +
                dir + "sub/driver1.f\n" + dir +
                "sub/driver1.f(1): warning: function 'MAIN__DRIVER1' redefinition, first "
                "definition in <" +
                dir + "driver1.f, 2>\n");
  // The redefinition in sub/driver1.f adds nothing to the listing; MAIN__DRIVER1 keeps the single
  // call of SOLVE from its first definition.
  EXPECT_EQ(run.items(),
            "MAIN__DRIVER1 \"PROGRAM\" <D> -> SOLVE\n"
            "MAIN__DRIVER2 \"PROGRAM\" <D> -> SOLVE\n"
            "SOLVE <C>\n");
}

TEST(FixedForm, WarningsForASecondProgramAndARedefinition) {
  RecognizerRun run;
  run.process("a.f",
              "      PROGRAM P1\n"
              "      END\n"
              "      SUBROUTINE S\n"
              "      END\n");
  // This call takes a.f's output, which the expectation below leaves out.
  run.screen();
  run.options().warning_mask = 0;  // the PROGRAM warning is not subject to the mask
  run.process("b.f",
              "      PROGRAM P2\n"
              "      END\n");
  run.options().warning_mask = 15;
  run.process("c.f",
              "C     comment\n"
              "      SUBROUTINE S\n"
              "      END\n");
  const std::string dir = run.directory() + "/";
  EXPECT_EQ(run.screen(),
            "processing " + dir + "b.f\n" + dir +
                "b.f(1): warning: PROGRAM multiple declared with 'P2', first declaration with "
                "'P1' in <a.f, 1>\n"
                "processing " +
                dir + "c.f\n" + dir +
                "c.f(2): warning: function 'S' redefinition, first definition in <" + dir +
                "a.f, 3>\n");
  // P1 came first and keeps kStatusProgram. P2 is still listed as a PROGRAM item, but without that
  // status.
  EXPECT_TRUE(run.model().find_item("P1")->status & model::kStatusProgram);
  EXPECT_FALSE(run.model().find_item("P2")->status & model::kStatusProgram);
  EXPECT_EQ(run.items(),
            "P1 \"PROGRAM\" <D>\n"
            "P2 \"PROGRAM\" <D>\n"
            "S \"SUBROUTINE\" <D>\n");
}

}  // namespace
}  // namespace trg::recognize
