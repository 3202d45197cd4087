// The table records that stand for the numbered model (see writer_numbering.h):
// one item's FS record with, when its body is new, the body's FD record and its
// call records, then its further-definition records; a file's FF record and its
// include tree; a type text's FN record. The same code feeds the width check and
// the tables, so the check sees exactly the values that are written.
#pragma once

#include <cstdint>
#include <string_view>

#include "analyzer/model/model.h"
#include "database/table_layouts.h"

namespace trg::database {

// Receives records field by field; append() ends one record of `table`.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  virtual void text(dbf::TableKind table, std::string_view field, std::string_view value) = 0;
  virtual void number(dbf::TableKind table, std::string_view field, std::int64_t value) = 0;
  virtual void append(dbf::TableKind table) = 0;
};

class ModelRecords {
 public:
  // `empty_type_number` stands in for a body type that the index has not yet
  // settled (it becomes the empty text there too).
  explicit ModelRecords(unsigned empty_type_number) : empty_type_number_(empty_type_number) {}

  // The item's FS record; its body's FD and "E" records when the body's number
  // is above every body emitted so far; its "M" records.
  void emit_item(const model::Item& item, RecordSink& sink);
  // The file's FF record, then an FI record per node of its include tree in
  // depth-first order (a node, its children, its next sibling). PREV is the
  // parent's position in that order (0: the file itself), which is the number the
  // include handling gives a node, as it enters includes in that same order.
  void emit_file(const model::SourceFile& file, RecordSink& sink);
  void emit_type(const model::TypeName& type, RecordSink& sink);

  unsigned bodies_emitted() const { return bodies_emitted_; }

 private:
  unsigned type_number(const model::TypeName* type) const {
    return type != nullptr ? type->number : empty_type_number_;
  }
  void emit_body(const model::FunctionBody& body, RecordSink& sink);

  unsigned empty_type_number_;
  unsigned bodies_emitted_ = 0;
};

}  // namespace trg::database
