// Writes a synthetic FORTRAN 77 tree of about N lines for scaling runs: deep call
// chains that cross files, one routine called from everywhere, an include file in
// every unit and a few units with many callers. The same N always gives the same
// tree.
//
// usage: trg_bench_gen LINES DIRECTORY
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kUnitsPerFile = 10;
constexpr int kChain = 50;  // units per call chain before it starts again

// A unit of about 48 lines: declarations, a loop, calls down the chain, to the
// common error routine and to one of a few popular helpers.
void write_unit(std::FILE* out, long unit, long units) {
  std::fprintf(out, "C     Unit %ld of the synthetic tree.\n", unit);
  std::fprintf(out, "      SUBROUTINE S%07ld(N, A, B)\n", unit);
  std::fprintf(out, "      INCLUDE 'synth.inc'\n");
  std::fprintf(out, "      INTEGER N, I, J\n      REAL A(N), B(N), T\n");
  std::fprintf(out, "      REAL F%07ld\n      EXTERNAL F%07ld\n", unit, unit);
  std::fprintf(out, "C     Loop over the vector, with a test that is never true.\n");
  std::fprintf(out, "      DO 10 I = 1, N\n");
  std::fprintf(out, "         T = A(I) * SCALE + SQRT(ABS(B(I)))\n");
  std::fprintf(out, "         IF (T .LT. -1.0E30) THEN\n");
  std::fprintf(out, "            CALL XERR('S%07ld', 1)\n", unit);
  std::fprintf(out, "         ELSE IF (T .GT. 1.0E30) THEN\n");
  std::fprintf(out, "            CALL XERR('S%07ld', 2)\n", unit);
  std::fprintf(out, "         ELSE\n            B(I) = T\n         END IF\n");
  std::fprintf(out, "   10 CONTINUE\n");
  for (int k = 0; k < 8; ++k) {
    std::fprintf(out, "      J = MOD(N + %d, 7)\n", k);
    std::fprintf(out, "      A(1) = A(1) + F%07ld(J) * %d.0\n", unit, k + 1);
  }
  if ((unit + 1) % kChain != 0 && unit + 1 < units) {
    std::fprintf(out, "      CALL S%07ld(N, A, B)\n", unit + 1);
  }
  std::fprintf(out, "      CALL HELP%d(A, N)\n", static_cast<int>(unit % 16));
  std::fprintf(out, "      WRITE (6, *) 'done', N\n");
  std::fprintf(out, "      RETURN\n      END\n");
  std::fprintf(out, "C\n      REAL FUNCTION F%07ld(K)\n", unit);
  std::fprintf(out, "      INTEGER K\n      F%07ld = REAL(K) * 0.5 + MAX(0.0, REAL(K))\n", unit);
  std::fprintf(out, "      RETURN\n      END\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s LINES DIRECTORY\n", argv[0]);
    return 2;
  }
  const long lines = std::atol(argv[1]);
  const std::filesystem::path dir = argv[2];
  std::filesystem::create_directories(dir);
  constexpr long kLinesPerUnit = 48;
  const long units = lines / kLinesPerUnit + 1;

  if (std::FILE* inc = std::fopen((dir / "synth.inc").c_str(), "w")) {
    std::fprintf(inc, "      REAL SCALE\n      COMMON /SYNTH/ SCALE\n");
    std::fclose(inc);
  }
  if (std::FILE* common = std::fopen((dir / "common.f").c_str(), "w")) {
    std::fprintf(common, "      SUBROUTINE XERR(NAME, CODE)\n      CHARACTER*(*) NAME\n");
    std::fprintf(common, "      INTEGER CODE\n      WRITE (6, *) NAME, CODE\n      STOP\n      END\n");
    for (int h = 0; h < 16; ++h) {
      std::fprintf(common, "      SUBROUTINE HELP%d(A, N)\n      INTEGER N\n      REAL A(N)\n", h);
      std::fprintf(common, "      A(1) = A(N)\n      RETURN\n      END\n");
    }
    std::fclose(common);
  }
  long files = 0;
  for (long first = 0; first < units; first += kUnitsPerFile) {
    char name[64];
    std::snprintf(name, sizeof name, "d%03ld/s%07ld.f", first / (kUnitsPerFile * 500), first);
    std::filesystem::path path = dir / name;
    std::filesystem::create_directories(path.parent_path());
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
      std::perror(path.c_str());
      return 1;
    }
    for (long unit = first; unit < first + kUnitsPerFile && unit < units; ++unit) {
      write_unit(out, unit, units);
    }
    std::fclose(out);
    ++files;
  }
  std::printf("%ld units in %ld files under %s\n", units, files + 1, dir.c_str());
  return 0;
}
