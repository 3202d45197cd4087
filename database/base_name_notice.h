// The notice that a database base name is cut: the writer and the reader print
// it after naming the base, so that two bases that name the same tables
// (-GPROJECT_ALPHA and -GPROJECT_BETA both give PROJECFN.DBF ...) are seen to.
#pragma once

#include <string_view>

#include "analyzer/run/messages.h"
#include "database/database_file_name.h"

namespace trg::database {

inline void report_cut_base_name(std::string_view base_name, Messages& messages) {
  if (const std::optional<std::string> cut = dbf::cut_base_name(base_name)) {
    messages.message("database base name '%.*s' is cut to '%s'\n",
                     static_cast<int>(base_name.size()), base_name.data(), cut->c_str());
  }
}

}  // namespace trg::database
