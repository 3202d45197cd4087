// The lookup tables in the order that decides matches, and their index by letter
// group (A to Z, everything else). The index keeps table order within a group, so
// a search within the text's group meets entries exactly as a full scan would.
#include "analyzer/source/keyword_tables.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ignore_case.h"

namespace trg::source {
namespace {

// Flags: 1 FORTRAN 77, 2 FORTRAN 90, 16 type keyword; entries with neither 1 nor 2
// (ASSERT, DELETE, MAP, ...) are kept for their place but never match.
// clang-format off
constexpr KeywordEntry kKeywords[] = {
    {"ACCEPT", 3}, {"ALLOCATABLE", 2}, {"ALLOCATE", 2}, {"APPEND", 3}, {"ASSERT", 8},
    {"ASSIGNMENT", 2}, {"ASSIGN", 3}, {"AUTOMATIC", 3}, {"BACKSPACE", 3}, {"BLOCKDATA", 3},
    {"BLOCK", 3}, {"BYTE", 19}, {"CALL", 3}, {"CASE", 2}, {"CHARACTER", 19}, {"CLOSE", 3},
    {"COMMON", 3}, {"COMPLEX", 19}, {"CONTAINS", 2}, {"CONTINUE", 3}, {"CYCLE", 3}, {"DATA", 3},
    {"DEALLOCATE", 2}, {"DELETE", 8}, {"DICTIONARY", 8}, {"DIGITS", 2}, {"DIMENSION", 3},
    {"DOUBLECOMPLEX", 19}, {"DOUBLEPRECISION", 19}, {"DOUBLE", 19}, {"DOWHILE", 3}, {"DO", 3},
    {"ELSEIF", 3}, {"ELSEWHERE", 2}, {"ELSE", 3}, {"ENDDO", 3}, {"ENDFILE", 3},
    {"ENDFUNCTION", 2}, {"ENDIF", 3}, {"ENDINTERFACE", 2}, {"ENDMAP", 8}, {"ENDMODULE", 2},
    {"ENDPROGRAM", 2}, {"ENDSELECT", 10}, {"ENDSTRUCTURE", 8}, {"ENDSUBROUTINE", 2},
    {"ENDTYPE", 2}, {"ENDUNION", 8}, {"ENDWHERE", 2}, {"ENDWHILE", 3}, {"END", 3}, {"ENTRY", 3},
    {"EPSILON", 2}, {"EQUIVALENCE", 3}, {"EXTERNAL", 3}, {"FILE", 3}, {"FORMAT", 3},
    {"FUNCTION", 3}, {"GOTO", 3}, {"GO", 3}, {"IF", 3}, {"IMPLICITNONE", 2}, {"IMPLICIT", 3},
    {"INCLUDE", 3}, {"INOUT", 2}, {"INQUIRE", 3}, {"INTEGER", 19}, {"INTENT", 2},
    {"INTERFACEOPERATOR", 2}, {"INTERFACE", 2}, {"INTRINSIC", 3}, {"IN", 2}, {"KIND", 2},
    {"LOGICAL", 19}, {"MAP", 8}, {"MODULE", 2}, {"NAMELIST", 3}, {"NONE", 3}, {"NULLIFY", 2},
    {"ONLY", 2}, {"OPEN", 3}, {"OPERATOR", 2}, {"OUT", 2}, {"PARAMETER", 3}, {"PAUSE", 3},
    {"POINTER", 10}, {"PRECISION", 19}, {"PRINT", 3}, {"PRIVATE", 2}, {"PRIVAT", 2},
    {"PRECISION", 18}, {"PROCEDURE", 2}, {"PROGRAM", 3}, {"PUBLIC", 2}, {"PUNCH", 3},
    {"RANGE", 2}, {"READ", 3}, {"REAL", 19}, {"RECORD", 8}, {"RECURSIVE", 2}, {"RESULT", 2},
    {"RETURN", 3}, {"REWIND", 3}, {"REWRITE", 8}, {"SAVE", 3}, {"SELECTCASE", 10}, {"SELECT", 10},
    {"STATIC", 3}, {"STOP", 3}, {"STRUCTURE", 8}, {"SUBROUTINE", 3}, {"TARGET", 2}, {"THEN", 3},
    {"TO", 3}, {"TYPE", 3}, {"UNION", 8}, {"UNLOCK", 8}, {"USE", 2}, {"VOLATILE", 24},
    {"WHERE", 2}, {"WHILE", 3}, {"WRITE", 3}, {"$INCLUDE", 3},
};
// Intrinsic names; longer names come before their prefixes within a letter.
constexpr std::string_view kIntrinsics[] = {
    "ABORT", "ABS", "ACHAR", "ACOSD", "ACOS", "AIMAG", "AINT", "ALOG10", "ALOG", "AMAX0", "AMAX1",
    "AMIN0", "AMIN1", "AMOD", "AND", "ANINT", "ASIND", "ASIN", "ATAN2D", "ATAN2", "ATAND", "ATAN",
    "BTEST", "CABS1", "CABS", "CAMAX", "CAMIN", "CASUM", "CAXPY", "CCOPY", "CCOS", "CDABS",
    "CDCOS", "CDEXP", "CDLOG", "CDOTC", "CDOTU", "CDSIN", "CDSQRT", "CEXP", "CHAR", "CLOG",
    "CMAX", "CMIN", "CMPLX", "CNORM2", "CNRM2", "CNRSQ", "CONJG", "COSD", "COSH", "COS", "CROTG",
    "CROT", "CSCAL", "CSET", "CSIGN1", "CSIGN", "CSIN", "CSQRT", "CSUM", "CSWAP", "CVCAL",
    "CZAXPY", "DABS", "DACOS", "DAMAX", "DAMIN", "DASIN", "DASUM", "DATAN2", "DATAN", "DATE",
    "DAXPY", "DBLE", "DCMPLX", "DCONJG", "DCOPY", "DCOSH", "DCOS", "DDIM", "DDOT", "DEXP",
    "DFLOAT", "DIMAG", "DIM", "DINT", "DLOG10", "DLOG", "DMAX1", "DMAX", "DMIN1", "DMIN", "DMOD",
    "DNINT", "DNORM2", "DNRM2", "DNRSQ", "DPROD", "DREAL", "DROTG", "DROT", "DSCAL", "DSET",
    "DSIGN", "DSINH", "DSIN", "DSQRT", "DSUM", "DSWAP", "DTANH", "DTAN", "DVCAL", "DZAXPY",
    "EPBASE", "EPEMAX", "EPEMIN", "EPHUGE", "EPMRSP", "EPPREC", "EPTINY", "ERRSNS", "EXIT", "EXP",
    "FLOAT", "FPABSP", "FPEXPN", "FPFRAC", "FPMAKE", "FPRRSP", "FPSCAL", "GETARG", "GETENV",
    "GMTIME", "HFIX", "IABS", "IACHAR", "IAND", "IARGC", "IBCHNG", "IBCLR", "IBITS", "IBSET",
    "ICAMAX", "ICAMIN", "ICHAR", "ICMAX", "ICMIN", "IDAMAX", "IDAMIN", "IDATE", "IDIM", "IDINT",
    "IDMAX", "IDMIN", "IDNINT", "IEOR", "IFIX", "IMAG", "INDEX", "INT", "IOR", "IQINT", "IQNINT",
    "IRAND", "ISAMAX", "ISAMIN", "ISHA", "ISHC", "ISHFTC", "ISHFT", "ISHL", "ISIGN", "ISMAX",
    "ISMIN", "IZAMAX", "IZAMIN", "IZMAX", "IZMIN", "JFIX", "LEN", "LGE", "LGT", "LLE", "LLT",
    "LOG10", "LOG", "LSHIFT", "LTIME", "MAX0", "MAX1", "MAX", "MIN0", "MIN1", "MIN", "MOD",
    "MVBITS", "NINT", "NOT", "NWORKERS", "OR", "QEXT", "QFLOAT", "RAND", "RAN", "REAL", "RSHIFT",
    "SAMAX", "SAMIN", "SASUM", "SAXPY", "SCOPY", "SDOT", "SECNDS", "SIGN", "SIND", "SINH", "SIN",
    "SIZEOF", "SMAX", "SMIN", "SNGL", "SNORM2", "SNRM2", "SNRSQ", "SQRT", "SRAND", "SROTG",
    "SROT", "SSCAL", "SSET", "SSUM", "SSWAP", "SVCAL", "SYSTEM", "SZAXPY", "TAND", "TANH", "TAN",
    "TIME", "XOR", "ZABS", "ZAMAX", "ZAMIN", "ZASUM", "ZAXPY", "ZCOPY", "ZCOS", "ZDOTC", "ZDOTU",
    "ZEXP", "ZEXT", "ZLOG", "ZMAX", "ZMIN", "ZNORM2", "ZNRM2", "ZNRSQ", "ZROTG", "ZROT", "ZSCAL",
    "ZSET", "ZSIN", "ZSQRT", "ZSUM", "ZSWAP", "ZVCAL", "ZZAXPY",
};
// clang-format on
static_assert(std::size(kKeywords) == 123);
// An entry added or removed fails the build until the count here is changed too.
static_assert(std::size(kIntrinsics) == 268);

// Looked up through their own pair index by lookup_io_keyword; with exact false the text need only
// begin with an entry, so READ(5,*) yields READ.
constexpr std::string_view kIoKeywords[] = {"CLOSE", "FORMAT", "INQUIRE", "OPEN",
                                            "PRINT", "READ",   "REWIND",  "WRITE"};
// Each entry ends with its dot, so a shorter operator cannot match the start of a longer one: .EQ.
// fails on .EQV. at the fourth byte.
constexpr std::string_view kDotOperators[] = {".FALSE.", ".TRUE.", ".EQ.", ".NE.",  ".LE.",
                                              ".LT.",    ".GE.",   ".GT.", ".AND.", ".OR.",
                                              ".EQV.",   ".NEQV.", ".NOT."};
// Scanned as prefixes, so text such as %LOC(X) yields %LOC.
constexpr std::string_view kPercentFunctions[] = {"%DESCR", "%LOC", "%REF", "%VAL"};

constexpr std::size_t kGroups = 27;  // A to Z, then everything else

// Folds lower-case ASCII by hand so the function stays constexpr. Traced: 'c' gives 2, while
// digits, '.', '$', '%' and bytes above 127 all give 26.
constexpr std::size_t group_of(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') u = static_cast<unsigned char>(u - 'a' + 'A');
  return (u >= 'A' && u <= 'Z') ? static_cast<std::size_t>(u - 'A') : kGroups - 1;
}

// Every table entry is in upper case, so only the text's bytes need folding.
inline bool matches_upper(std::string_view text, std::string_view entry, bool exact) {
  // exact demands equal lengths; otherwise the text may be longer and only its first entry.size()
  // bytes are compared, so DOWHILEX matches DOWHILE.
  if (exact ? text.size() != entry.size() : text.size() < entry.size()) return false;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    // Table entries are stored upper case, so only the text byte is folded.
    if (fold_upper(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(entry[i])) {
      return false;
    }
  }
  return true;
}

// Entry numbers per group of the first two bytes, in table order. Every entry has
// at least two bytes, so a text shorter than that matches none, and an entry that
// matches a text lies in the text's pair of groups: the search within that pair
// meets the candidates exactly as a search of the letter group would, with about
// a tenth of the comparisons.
using PairIndex = std::array<std::vector<std::uint16_t>, kGroups * kGroups>;

// Reads two bytes, so every caller checks the length first. Traced: "do" gives 3 * 27 + 14 = 95.
constexpr std::size_t pair_of(std::string_view text) {
  return group_of(text[0]) * kGroups + group_of(text[1]);
}

template <std::size_t N, typename Entry, typename TextOf>
PairIndex build_index(const Entry (&table)[N], TextOf text_of) {
  PairIndex index;
  for (std::size_t i = 0; i < N; ++i) {
    // Numbers are appended in table order, so within one bucket a lookup keeps the precedence the
    // table gives; uint16_t holds every entry number of tables up to 268 entries.
    index[pair_of(text_of(table[i]))].push_back(static_cast<std::uint16_t>(i));
  }
  return index;
}

template <std::size_t N, typename Entry, typename TextOf>
constexpr bool every_entry_has_two_bytes(const Entry (&table)[N], TextOf text_of) {
  for (const Entry& entry : table) {
    if (text_of(entry).size() < 2) return false;
  }
  return true;
}

// These adapters give build_index and the assertions an entry's text, whether the table holds
// KeywordEntry or plain views.
constexpr auto keyword_text = [](const KeywordEntry& e) { return e.text; };
constexpr auto plain_text = [](std::string_view e) { return e; };
// These checks cover the tables that are indexed, since pair_of reads text[1] of each entry while
// the index is built.
static_assert(every_entry_has_two_bytes(kKeywords, keyword_text));
static_assert(every_entry_has_two_bytes(kIntrinsics, plain_text));
static_assert(every_entry_has_two_bytes(kIoKeywords, plain_text));

const PairIndex& keyword_index() {
  // Built once, on first use; the language makes this static initialisation run only once even
  // with several threads.
  static const PairIndex index = build_index(kKeywords, keyword_text);
  return index;
}

const PairIndex& io_keyword_index() {
  static const PairIndex index = build_index(kIoKeywords, plain_text);
  return index;
}

const PairIndex& intrinsic_index() {
  static const PairIndex index = build_index(kIntrinsics, plain_text);
  return index;
}

template <std::size_t N>
std::string_view first_prefix(const std::string_view (&table)[N], std::string_view text) {
  for (std::string_view entry : table) {
    if (matches_upper(text, entry, false)) return entry;
  }
  // An empty view is the no-match answer of every string_view lookup here.
  return {};
}

}  // namespace

// Forwards unchanged to trg::starts_with_ignoring_case.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return trg::starts_with_ignoring_case(text, prefix);
}

// An entry counts only if it shares a bit with language_flag, so MAP (flag 8 only) never matches
// for 1 or 2. Matches are prefixes and the first wins: ENDDO stands before END, so ENDDOX yields
// ENDDO; BLOCKDATA stands before BLOCK.
const KeywordEntry* lookup_keyword(std::string_view text, unsigned language_flag) {
  if (text.size() < 2) return nullptr;
  for (std::uint16_t i : keyword_index()[pair_of(text)]) {
    const KeywordEntry& entry = kKeywords[i];
    if ((entry.flags & language_flag) != 0 && matches_upper(text, entry.text, false)) {
      return &entry;
    }
  }
  return nullptr;
}

std::string_view lookup_io_keyword(std::string_view text, bool exact) {
  // A text under two bytes cannot be paired and could match no entry anyway, since every entry has
  // at least two.
  if (text.size() < 2) return {};
  for (std::uint16_t i : io_keyword_index()[pair_of(text)]) {
    std::string_view entry = kIoKeywords[i];
    if (matches_upper(text, entry, exact)) return entry;
  }
  return {};
}

// Within a letter longer names come first, so with exact false ATAN2D(X) yields ATAN2D, not ATAN2
// or ATAN; with exact true the lengths must also agree.
std::string_view lookup_intrinsic(std::string_view text, bool exact) {
  if (text.size() < 2) return {};
  for (std::uint16_t i : intrinsic_index()[pair_of(text)]) {
    std::string_view entry = kIntrinsics[i];
    if (matches_upper(text, entry, exact)) {
      return entry;
    }
  }
  return {};
}

std::string_view lookup_dot_operator(std::string_view text) {
  // Dot operators have no index: first_prefix scans all thirteen in order and returns empty when
  // none starts the text.
  return first_prefix(kDotOperators, text);
}

std::string_view lookup_percent_function(std::string_view text) {
  return first_prefix(kPercentFunctions, text);
}

}  // namespace trg::source
