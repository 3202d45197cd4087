// The records of the call graph: one Item per distinct name, one FunctionBody per
// program unit (shared by names linked with -D or merged assembler names), and the
// call and definition entries hanging off them. Invariant: every Item has a body,
// and a body's name_count is the number of items on its `first_name` chain.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/model/caller_list.h"
#include "analyzer/model/status_flags.h"
#include "analyzer/model/type_name_pool.h"

namespace trg::model {

struct FunctionBody;
struct SourceFile;

// The name stored when a definition or reference comes with an empty name.
inline constexpr std::string_view kPseudoItemName = "<possible error?>";
inline constexpr std::string_view kAssemblerProcedureType = "<assembler procedure>";

struct CallEntry {
  Item* callee = nullptr;
  unsigned line = 0;  // of the call, in the caller's file
};

// A further definition site of a name; the first stays in the body.
struct MultipleDefinition {
  const TypeName* type = nullptr;
  SourceFile* file = nullptr;
  unsigned line = 0;
};

struct Item {
  Item(std::string_view name_in, std::uint32_t serial_in) : name(name_in), serial(serial_in) {}

  bool is_pseudo() const { return name == kPseudoItemName; }

  const std::string name;  // exact bytes as delivered by the scanner
  FunctionBody* body = nullptr;
  std::vector<MultipleDefinition> multiple_definitions;
  StatusFlags status = 0;
  // 0 when defined at most once, else the number of definitions.
  std::uint32_t definition_count = 0;
  std::uint32_t item_number = 0;  // 1-based, given by the database writer
  // Creation order; the last key of every sort, so equal keys sort the same way
  // in every run.
  const std::uint32_t serial;
  // The next item sharing `body`; maintained by the Model.
  Item* next_name = nullptr;
};

struct FunctionBody {
  std::string_view type_text() const { return type ? std::string_view(type->text) : ""; }
  // False once the body was merged into another and no item points here.
  bool in_use() const { return name_count != 0; }

  const TypeName* type = nullptr;  // null only until build_item_index settles it
  std::vector<CallEntry> calls;    // in order found, one per call site
  CallerList callers;
  SourceFile* file = nullptr;  // of the definition, or of the first reference
  unsigned line = 0;
  unsigned global_line = 0;  // the run-wide line counter at that point
  unsigned calls_to = 0;     // call sites reaching this body (derived)
  unsigned calls_from = 0;   // weighted calls made (caller-member pass)
  unsigned long byte_count = 0;
  unsigned long comment_byte_count = 0;
  unsigned line_count = 0;
  unsigned call_site_count = 0;  // number of calls (derived)
  unsigned control_count = 0;
  unsigned name_count = 0;   // items pointing here
  unsigned xref_number = 0;  // given by the call tree
  unsigned visited = 0;      // scratch mark of the current report pass
  StatusFlags status = 0;
  unsigned call_depth = 0;   // longest chain below, leaf = 1 (derived)
  unsigned body_number = 0;  // given by the database writer

  Item* first_name = nullptr;  // chain of the items sharing this body
  unsigned tally = 0;          // scratch of count_calls; 0 outside it
  unsigned next_caller = 0;    // scratch of count_calls: a position in `callers`
};

}  // namespace trg::model
