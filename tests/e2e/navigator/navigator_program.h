// The navigators' whole-program fixture: the FORTRAN program of program/ copied
// into a temporary directory (odd.f under the name "odd name's; x.f", so that
// paths with blanks, a quote and ';' reach every output), and its analysis
// database written by `trg -G`, as db/PROJF?.DBF and again under the default
// names in the directory. While trg does not scan sources yet ("nothing to do!"),
// the same tables are built through the record layer instead.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/fixture_database.h"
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
    written_ = analyse() || write_database();
    for (const char* table : {"FS", "FD", "FE", "FF", "FI", "FN"}) {
      std::filesystem::copy_file(dir_ / ("db/PROJ" + std::string(table) + ".DBF"),
                                 dir_ / ("KMB" + std::string(table) + ".DBF"));
    }
  }

  bool written() const { return written_; }
  // Whether trg wrote the tables (and not the stand-in).
  bool analysed() const { return analysed_; }
  // trg's output when it did not write the tables.
  const std::string& analysis_output() const { return analysis_output_; }
  const std::string& root() const { return dir_.path(); }
  std::string operator/(const std::string& relative) const { return dir_ / relative; }
  // The directory of the sources as the database shows it, with its '/'.
  std::string src() const { return dir_ / "src/"; }
  std::string base() const { return dir_ / "db/PROJ"; }

 private:
  // Runs trg -G on the program. False, with nothing written, only when trg has
  // no file pass yet; any other failure shows in the tests' expectations.
  bool analyse() {
    std::vector<std::string> arguments = {"-G" + base(), "-DSTEPB=STEP", "-LIBEXTLIB"};
    for (const char* name : {"main.f", "init.f", "solve.f", "util.f", kOddName}) {
      arguments.push_back(src() + name);
    }
    const ProgramResult result = run_program(TRG_BINARY, arguments, dir_.path());
    if (result.out.find("nothing to do!") != std::string::npos) {
      analysis_output_ = result.out;
      return false;
    }
    analysed_ = true;
    return result.status == 0;
  }

  // The tables that `trg -G db/PROJ -DSTEPB=STEP -LIBEXTLIB` writes for the
  // program, built through the record layer.
  bool write_database() {
    const std::string main = src() + "main.f", init = src() + "init.f", solve = src() + "solve.f",
                      util = src() + "util.f", odd = src() + kOddName;
    FixtureDatabase db;
    db.alias("STEPB", "STEP");
    db.library_name("EXTLIB");
    for (const std::string& f : {main, init, solve, util, odd}) db.file(f);
    db.define("MAIN", "PROGRAM", main, 1, FixtureDatabase::kProgram);
    for (auto [callee, line] : {std::pair{"INIT", 3},
                                {"SOLVE1", 4},
                                {"SOLVE2", 5},
                                {"STEPB", 6},
                                {"EXTRN", 7},
                                {"EXTLIB", 8},
                                {"REPORT", 9}}) {
      db.call("MAIN", callee, line);
    }
    db.define("INIT", "SUBROUTINE", init, 1);
    db.call("INIT", "CLEAR", 2);
    db.call("INIT", "ADDUP", 3);
    db.define("SOLVE1", "SUBROUTINE", solve, 1);
    db.call("SOLVE1", "STEP", 2);
    db.call("SOLVE1", "STEP", 3);
    db.call("SOLVE1", "SOLVE3", 4);
    db.define("SOLVE2", "SUBROUTINE", solve, 6);
    db.call("SOLVE2", "STEP", 7);
    db.define("SOLVE3", "SUBROUTINE", solve, 9);
    db.call("SOLVE3", "REPORT", 10);
    db.define("STEP", "SUBROUTINE", solve, 12);
    db.call("STEP", "REPORT", 13);
    db.define("NORM", "INTEGER FUNCTION", util, 1);
    db.define("ADDUP", "SUBROUTINE", util, 4);
    db.define("CLEAR", "SUBROUTINE", util, 6);
    db.define("REPORT", "SUBROUTINE", util, 8);
    db.define("ODD", "SUBROUTINE", odd, 1);
    db.call("ODD", "REPORT", 2);
    db.define("REPORT", "SUBROUTINE", odd, 4);
    return db.write(base());
  }

  TempDir dir_;
  bool analysed_ = false;
  std::string analysis_output_;
  bool written_ = false;
};

}  // namespace trg::testing
