#pragma once
// Cuts text into lines of at most a given number of columns at spaces, for the terminal's
// pop-ups. Line breaks of the text are kept; a word longer than a line is cut.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fennimar {

[[nodiscard]] std::vector<std::string> wrapWords(std::string_view text, std::size_t width);

// Joins the lines of each paragraph of a text that was broken for another width: paragraphs are
// separated by empty lines, and a line that starts with a blank or a list mark ("- ", "* ")
// keeps its own line.
[[nodiscard]] std::string joinParagraphLines(std::string_view text);

}  // namespace fennimar
