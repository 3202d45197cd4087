// Builds small program models by hand for report tests: files, unit definitions
// and calls at chosen lines, as the recognizer would enter them.
#pragma once

#include <string>

#include "analyzer/model/model.h"
#include "analyzer/model/status_flags.h"
#include "analyzer/run/engine.h"
#include "tests/support/fake_host.h"

namespace trg::testing {

class ModelBuilder {
 public:
  explicit ModelBuilder(Engine& engine) : model(engine.messages, &position_, &engine.pump) {}

  // A scanned source file ("/src/A.FOR" gives directory "/src/" and name "A.FOR").
  model::SourceFile* source(const std::string& path) {
    model::SourceFile* file = model.find_or_add_file(path);
    file->flags |= model::kFileSource;
    return file;
  }

  // A unit header, as the recognizer enters it.
  model::Item* define(model::SourceFile* file, unsigned line, const std::string& type,
                      const std::string& name) {
    position_.set(file, line, line);
    model::Item* existing = model.find_item(name);
    if (existing != nullptr && (existing->body->status & model::kStatusDefined)) {
      model.note_redefinition(existing, type);
      return existing;
    }
    model::Item* item = model.note_item(name, type, model::kStatusDefined);
    if (type == "PROGRAM") item->status |= model::kStatusProgram;
    ++file->unit_count;
    return item;
  }

  // A call in `caller`'s file at `line`.
  void call(model::Item* caller, unsigned line, const std::string& callee) {
    position_.set(caller->body->file, line, line);
    model.add_call(callee, caller);
  }

  model::Model model;

 private:
  model::FixedPosition position_;
};

}  // namespace trg::testing
