// The name of a source file's intermediate file (its text with the includes
// expanded): the source's name without extension plus ".II", beside the source or
// in the -v folder. A name that would be the source itself, or that is a
// directory, leaves the source without an intermediate file. Within one run no
// two sources get the same name: a later one keeps its extension (a.f90.II).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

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
// With `keep_extension` the source's whole name stands before ".II".
IntermediateName intermediate_name(std::string_view source_path, std::string_view folder,
                                   bool keep_extension = false);

// The intermediate names given in one run (by their absolute forms).
class IntermediateNames {
 public:
  // intermediate_name() for `source_path`; when another source before it took
  // that name, the name that keeps the extension ("a.f90.II"), and when that is
  // taken too, a number before ".II" ("a.f90.2.II"). The same source asking again
  // gets the same name. A name with a conflict is not taken.
  IntermediateName name_for(std::string_view source_path, std::string_view folder);

 private:
  // Absolute forms: the name -> the source that took it.
  std::unordered_map<std::string, std::string> taken_;
};

}  // namespace trg::source
