// The product's version and the banner line shown at the start of every run and
// at the head of the output file.
#pragma once

namespace trg {

inline constexpr const char* kVersion = "1.0";
inline constexpr const char* kBanner = "TRG 1.0 - FORTRAN source code analyzer";

}  // namespace trg
