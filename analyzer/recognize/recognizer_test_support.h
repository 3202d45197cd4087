// A run of the recognizer for tests: an engine on a fake host, options to tweak,
// a model, and the file set with the FORTRAN recognizer attached. Sources are
// written to a temporary directory and processed as the file pass would; the
// model is rendered as one line per item for comparison with expectations.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analyzer/model/model.h"
#include "analyzer/recognize/fortran_recognizer.h"
#include "analyzer/run/engine.h"
#include "analyzer/source/file_set.h"
#include "tests/support/fake_host.h"
#include "tests/support/temp_dir.h"

namespace trg::recognize::testing {

class RecognizerRun {
 public:
  RecognizerRun() { engine_.messages.bind_warning_mask(&options_.warning_mask); }

  // Writes `text` to `name` in the temporary directory and processes it, making
  // the file set on first use (after the options are set).
  void process(const std::string& name, const std::string& text) {
    if (files_ == nullptr) {
      files_ = std::make_unique<source::FileSet>(options_, engine_, model_);
      recognizer_ = std::make_unique<FortranRecognizer>(files_->scanner(), model_, options_,
                                                        engine_.messages, files_->processor());
      files_->set_recognizer(recognizer_.get());
    }
    files_->processor().process_file(dir_.write(name, text));
  }

  // "NAME "TYPE" <STATUS> -> CALLEE, CALLEE" per item (the type and the calls
  // only when there are any), sorted by name, without the pseudo item.
  std::string items() const {
    std::vector<const model::Item*> sorted;
    for (const model::Item& item : model_.items()) {
      if (!item.is_pseudo()) sorted.push_back(&item);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const model::Item* a, const model::Item* b) { return a->name < b->name; });
    std::string out;
    for (const model::Item* item : sorted) {
      out += item->name;
      if (!item->body->type_text().empty()) {
        out += " \"" + std::string(item->body->type_text()) + "\"";
      }
      std::string status = model::status_text(item->status | item->body->status);
      if (!status.empty()) out += " " + status;
      const char* separator = " -> ";
      for (const model::CallEntry& call : item->body->calls) {
        out += separator + call.callee->name;
        separator = ", ";
      }
      out += "\n";
    }
    return out;
  }

  const model::FunctionBody& body(const std::string& name) const {
    const model::Item* item = model_.find_item(name);
    EXPECT_NE(item, nullptr) << name;
    static const model::FunctionBody kNone;
    return item != nullptr ? *item->body : kNone;
  }

  std::string screen() { return host_.screen_.take(); }
  AnalyzerOptions& options() { return options_; }
  model::Model& model() { return model_; }
  const std::string& directory() const { return dir_.path(); }

 private:
  trg::testing::TempDir dir_;
  trg::testing::FakeHost host_;
  Engine engine_{host_};
  AnalyzerOptions options_;
  model::Model model_{engine_.messages};
  std::unique_ptr<source::FileSet> files_;
  std::unique_ptr<FortranRecognizer> recognizer_;
};

// A source and the items it must leave in the model (RecognizerRun::items()),
// with the options the case needs.
struct ItemsCase {
  const char* name;
  const char* source;
  std::function<void(AnalyzerOptions&)> options;
  const char* items;
};

inline void defaults(AnalyzerOptions&) {}
inline void no_intrinsics(AnalyzerOptions& o) { o.ignore_intrinsic = true; }
inline void only_calls(AnalyzerOptions& o) { o.only_calls = true; }
inline void common_blocks(AnalyzerOptions& o) { o.common_blocks = true; }

// Each case in a run of its own, its source written to `file_name`.
template <std::size_t N>
void expect_items(const ItemsCase (&cases)[N], const std::string& file_name) {
  for (const ItemsCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecognizerRun run;
    c.options(run.options());
    run.process(file_name, c.source);
    EXPECT_EQ(run.items(), c.items);
  }
}

}  // namespace trg::recognize::testing
