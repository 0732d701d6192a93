#pragma once
// Cuts text into lines of at most a given number of columns at spaces, for the terminal's
// pop-ups. Line breaks of the text are kept; a word longer than a line is cut.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fennimar {

[[nodiscard]] std::vector<std::string> wrapWords(std::string_view text, std::size_t width);

}  // namespace fennimar
