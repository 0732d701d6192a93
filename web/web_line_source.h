#pragma once
// The command line's input from the driving page: a typed line as it was typed, Esc as a
// cancel, and a click as the point under the cursor (in drawing units, "x,y" written as the
// shortest texts that read back as the same numbers, editor/number_text.h). A click answers a point request, or an entity request, which selects
// within the screen's pick box the click brings and shows the entity selected; at other prompts a
// click means nothing. Actions meant for a dialog or a message no longer open are dropped.

#include "editor/line_source.h"

namespace fennimar {

class WorkbenchFace;

class WebLineSource final : public LineSource {
  public:
    explicit WebLineSource(WorkbenchFace& face) : face_(face) {}

    std::optional<InputLine> readLine(std::string_view prompt) override;

  private:
    WorkbenchFace& face_;
};

}  // namespace fennimar
