// The navigators' whole-program fixtures: the FORTRAN program of program/ copied
// into a temporary directory (odd.f under the name "odd name's; x.f", so that
// paths with blanks, a quote and ';' reach every output), and the database that
// `trg -G db/PROJ -DSTEPB=STEP -LIBEXTLIB` writes for it, as db/PROJF?.DBF and
// again under the default names in the directory; and the program of graph/ for
// the queries over the whole call graph, analysed with include files and COMMON
// blocks into db/G.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace trg::testing {

inline constexpr const char* kOddName = "odd name's; x.f";

class NavigatorProgram {
 public:
  NavigatorProgram() {
    for (const char* name : {"main.f", "init.f", "solve.f", "util.f", "odd.f"}) {
      const std::string target = std::string(name) == "odd.f" ? kOddName : name;
      dir_.write("src/" + target, read_file(std::string(TRG_NAV_PROGRAM) + "/" + name));
    }
    dir_.make_dir("db");
    std::vector<std::string> arguments = {"-G" + base(), "-DSTEPB=STEP", "-LIBEXTLIB"};
    for (const char* name : {"main.f", "init.f", "solve.f", "util.f", kOddName}) {
      arguments.push_back(src() + name);
    }
    analysis_ = run_program(TRG_BINARY, arguments, dir_.path());
    for (const char* table : {"FS", "FD", "FE", "FF", "FI", "FN"}) {
      std::error_code missing;
      std::filesystem::copy_file(dir_ / ("db/PROJ" + std::string(table) + ".DBF"),
                                 dir_ / ("KMB" + std::string(table) + ".DBF"), missing);
    }
  }

  // trg's exit status and output.
  const ProgramResult& analysis() const { return analysis_; }
  const std::string& root() const { return dir_.path(); }
  std::string operator/(const std::string& relative) const { return dir_ / relative; }
  // The directory of the sources as the database shows it, with its '/'.
  std::string src() const { return dir_ / "src/"; }
  std::string base() const { return dir_ / "db/PROJ"; }

 private:
  TempDir dir_;
  ProgramResult analysis_;
};

// graph/: main.f (MAIN calls TOP, RECA, FACT, the ENTRY ALT, EXTRN and the -LIB
// name EXTLIB); paths.f, a diamond TOP -> LEFT, RIGHT -> BASE -> SETUP, where BASE
// uses COMMON /OWN/; data.f, SETUP, which includes a.inc and b.inc, both of which
// include common.inc (COMMON /SHARED/); rec.f, the cycle RECA -> RECB -> RECC ->
// RECA and FACT calling itself; host.f, HOST with the ENTRY ALT, calling HELPER
// before it and LEAF after it; island.f, ISLA <-> ISLB (ISLA uses /SHARED/), DEAD
// calling SQRT, and BLOCK DATA BDATA for /SHARED/.
class GraphProgram {
 public:
  static constexpr const char* kSources[] = {"main.f", "paths.f", "data.f",
                                             "rec.f",  "host.f",  "island.f"};

  GraphProgram() {
    for (const char* name : {"main.f", "paths.f", "data.f", "rec.f", "host.f", "island.f", "a.inc",
                             "b.inc", "common.inc"}) {
      dir_.write("src/" + std::string(name),
                 read_file(std::string(TRG_NAV_GRAPH_PROGRAM) + "/" + name));
    }
    dir_.make_dir("db");
    std::vector<std::string> arguments = {"-G" + base(), "-I", "-COMMON", "-LIBEXTLIB"};
    for (const char* name : kSources) arguments.push_back(src() + name);
    analysis_ = run_program(TRG_BINARY, arguments, dir_.path());
  }

  const ProgramResult& analysis() const { return analysis_; }
  const std::string& root() const { return dir_.path(); }
  std::string operator/(const std::string& relative) const { return dir_ / relative; }
  std::string src() const { return dir_ / "src/"; }
  std::string base() const { return dir_ / "db/G"; }

 private:
  TempDir dir_;
  ProgramResult analysis_;
};

}  // namespace trg::testing
