// Where the scanner stands: the model reads it at the moment a name is defined,
// referenced or called. The file set implements it; the database reader and the
// tests use FixedPosition. With no provider, or no file open, the model records
// the pseudo file and line 0.
#pragma once

namespace trg::model {

struct SourceFile;

class CurrentPosition {
 public:
  virtual ~CurrentPosition() = default;
  // The file being read (the one named by the latest line marker), or null.
  virtual SourceFile* file() const = 0;
  // The line number in that file.
  virtual unsigned line() const = 0;
  // The run-wide line counter.
  virtual unsigned global_line() const = 0;
};

// A position set by hand.
class FixedPosition final : public CurrentPosition {
 public:
  FixedPosition() = default;
  FixedPosition(SourceFile* file_in, unsigned line_in, unsigned global_line_in = 0)
      : current_file(file_in), current_line(line_in), current_global_line(global_line_in) {}

  SourceFile* file() const override { return current_file; }
  unsigned line() const override { return current_line; }
  unsigned global_line() const override { return current_global_line; }

  void set(SourceFile* file_in, unsigned line_in, unsigned global_line_in = 0) {
    current_file = file_in;
    current_line = line_in;
    current_global_line = global_line_in;
  }

  SourceFile* current_file = nullptr;
  unsigned current_line = 0;
  unsigned current_global_line = 0;
};

}  // namespace trg::model
