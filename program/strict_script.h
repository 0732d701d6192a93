#pragma once
// A script run stops at the first line the host does not accept. Left to itself the command line
// answers an unknown command or an input a prompt cannot take with a message and reads on, so a
// script with a typing error would run on out of step and still end "successfully". This source
// hands the script's lines on, and before each next line looks at what the host wrote after the
// previous one: when that was one of the host's refusals, the input ends there and failure()
// names the line.
//
// The dialog framework's own message for a box that does not hold a number is not a refusal: the
// dialog stays open for the script to mend the box, as it does for a person.

#include <string>

#include "editor/line_source.h"
#include "editor/transcript.h"

namespace fennimar {

class StrictScript final : public LineSource {
  public:
    StrictScript(LineSource& script, const Transcript& transcript)
        : script_(script), transcript_(transcript) {}

    std::optional<InputLine> readLine(std::string_view prompt) override;
    [[nodiscard]] std::string failure() const override {
        return failure_.empty() ? script_.failure() : failure_;
    }
    // Set when the run stopped at a refused line.
    [[nodiscard]] const std::string& refusal() const { return failure_; }

  private:
    LineSource& script_;
    const Transcript& transcript_;
    std::size_t checkedUpTo_ = 0;  // where in all the transcript's text the last check ended
    std::optional<InputLine> previous_;
    std::string failure_;
};

// The host's answer to a refused input within a piece of the transcript: the line that holds it,
// or empty when there is none.
[[nodiscard]] std::string findRefusal(std::string_view transcriptText);

}  // namespace fennimar
