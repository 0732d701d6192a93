/*
 * Hands out a prepared list of strings one per call, noting the prompt of each, and returns an
 * empty optional once they run out.
 */
#include "editor/vector_line_source.h"

#include <utility>

#include "editor/point_input.h"

namespace fennimar {

VectorLineSource::VectorLineSource(std::vector<std::string> lines, std::string origin)
    : lines_(std::move(lines)), origin_(std::move(origin)) {}

std::optional<InputLine> VectorLineSource::readLine(std::string_view prompt) {
    if (next_ == lines_.size()) {
        return std::nullopt;
    }
    prompts_.emplace_back(prompt);
    InputLine line;
    line.text = lines_[next_++];
    line.cancel = trimBlanks(line.text) == "^C";
    line.origin = origin_;
    // next_ has already moved on, so the first line is number 1.
    line.lineNumber = static_cast<int>(next_);
    return line;
}

}  // namespace fennimar
