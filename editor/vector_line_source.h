#pragma once
// Lines given in advance, for tests: each string is one line; "^C" is a cancel.

#include <cstddef>
#include <string>
#include <vector>

#include "editor/line_source.h"

namespace fennimar {

class VectorLineSource : public LineSource {
  public:
    explicit VectorLineSource(std::vector<std::string> lines, std::string origin = "input");

    std::optional<InputLine> readLine(std::string_view prompt) override;

    // The prompts the lines were read at, in order.
    [[nodiscard]] const std::vector<std::string>& prompts() const { return prompts_; }
    [[nodiscard]] std::size_t linesLeft() const { return lines_.size() - next_; }

  private:
    std::vector<std::string> lines_;
    std::string origin_;
    std::size_t next_ = 0;
    std::vector<std::string> prompts_;
};

}  // namespace fennimar
