// The status bits of items and bodies (the same bits in both) and the status text
// shown in reports: the lettered bits in the fixed order I D E P C A L between
// "<" and ">", or nothing at all when no lettered bit is set.
#pragma once

#include <cstdint>
#include <string>

namespace trg::model {

using StatusFlags = std::uint32_t;

inline constexpr StatusFlags kStatusDefined = 0x0001;    // D
inline constexpr StatusFlags kStatusCalled = 0x0002;     // C
inline constexpr StatusFlags kStatusDeclared = 0x0004;   // P (EXTERNAL, INTRINSIC)
inline constexpr StatusFlags kStatusAssembler = 0x0008;  // A
inline constexpr StatusFlags kStatusCalledFromAssembler = 0x0010;
inline constexpr StatusFlags kStatusAssemblerNoCase = 0x0020;  // ".ASM" procedure
inline constexpr StatusFlags kStatusIntrinsic = 0x0040;        // I
inline constexpr StatusFlags kStatusEntry = 0x0080;            // E
inline constexpr StatusFlags kStatusAlias = 0x0200;            // named by a -D pair
inline constexpr StatusFlags kStatusMultiplyDefined = 0x0800;
inline constexpr StatusFlags kStatusProgram = 0x1000;  // the first PROGRAM unit
inline constexpr StatusFlags kStatusCommon = 0x2000;   // COMMON block "/name/"
inline constexpr StatusFlags kStatusLibrary = 0x4000;  // L (-LIB)

// The bits that have a letter in the status text.
inline constexpr StatusFlags kStatusLettered = 0x40CF;

enum class StatusMarkup { plain, html };

// "<IDEPCAL>" restricted to the bits set, e.g. "<DC>"; "" without lettered bits.
// The HTML form writes the brackets as "&lt;" and "&gt;".
std::string status_text(StatusFlags flags, StatusMarkup markup = StatusMarkup::plain);

}  // namespace trg::model
