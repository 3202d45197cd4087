// Report writers run into a file and read back, as the report tests look at them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "analyzer/reports/report_context.h"
#include "analyzer/run/engine.h"
#include "analyzer/run/options.h"
#include "tests/support/fake_host.h"
#include "tests/support/model_builder.h"
#include "tests/support/temp_dir.h"

namespace trg::testing {

// Runs `write` (called with a ReportContext) over a new file at `path` and returns
// what it wrote.
template <typename Write>
std::string render_report(const std::string& path, const AnalyzerOptions& options,
                          model::Model& model, Engine& engine, reports::ReportState& state,
                          Write write) {
  OutputFile out(engine.fatal);
  EXPECT_TRUE(out.open(path, OutputFile::Mode::replace, 4096, nullptr));
  reports::ReportContext context{out, options, model, engine.messages, engine.pump, state};
  write(context);
  out.close();
  return read_file(path);
}

// A model built by hand, options to set, and the reports written from them.
class ReportTest : public ::testing::Test {
 protected:
  template <typename Write>
  std::string render_with(Write write) {
    return render_report(dir / "out.lst", options, build.model, engine, state, write);
  }

  TempDir dir;
  FakeHost host;
  Engine engine{host};
  AnalyzerOptions options;
  reports::ReportState state;
  ModelBuilder build{engine};
};

}  // namespace trg::testing
