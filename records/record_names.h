#pragma once
// Entry names of the records in a cable's extension dictionary. Drawings already stored depend
// on them letter for letter.

#include <string>
#include <string_view>

namespace fennimar {

// The span data of one cable.
inline constexpr std::string_view kSpanDataEntryName = "QuorvaneSpanData";
inline constexpr std::string_view kSpanResultEntryPrefix = "QuorvaneSpanRecord";
inline constexpr std::string_view kSpanLinkEntryPrefix = "QuorvaneSpanHandle";

// "QuorvaneSpanRecord" followed by the row number in decimal: "QuorvaneSpanRecord12".
[[nodiscard]] std::string spanResultEntryName(int rowNumber);
// "QuorvaneSpanHandle" followed by the span position in decimal: "QuorvaneSpanHandle1".
[[nodiscard]] std::string spanLinkEntryName(int spanPosition);

}  // namespace fennimar
