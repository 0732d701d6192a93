#pragma once
// UTF-8, the encoding of every text of our drawing database.

#include <cstddef>
#include <string>
#include <string_view>

namespace fennimar {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes one UTF-8 sequence at text[i]; gives the code point and advances i past it, or gives
// U+FFFD and advances i by one byte for a byte that does not start a well-formed sequence.
[[nodiscard]] char32_t decodeUtf8(std::string_view text, std::size_t& i);

void appendUtf8(std::string& out, char32_t code);

}  // namespace fennimar
