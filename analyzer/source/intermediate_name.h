// The name of a source file's intermediate file (its text with the includes
// expanded): the source's name without extension plus ".II", beside the source or
// in the -v folder. A name that would be the source itself, or that is a
// directory, leaves the source without an intermediate file.
#pragma once

#include <string>
#include <string_view>

namespace trg::source {

struct IntermediateName {
  enum class Conflict {
    none,
    same_as_source,  // the name is the source file's own
    directory,       // the name is an existing directory
  };
  std::string name;
  Conflict conflict = Conflict::none;
};

// `source_path` as the file table holds it (relative only for a plain name);
// `folder` is the -v path or empty. The name is normalised; the conflicts are
// decided on absolute forms against the working directory.
IntermediateName intermediate_name(std::string_view source_path, std::string_view folder);

}  // namespace trg::source
