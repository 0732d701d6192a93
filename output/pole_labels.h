#pragma once
// The labels of the poles of a profile, as the drawing has them: single-line texts on the layer
// POLES, centred on a pole's station (the profile writes each pole's name so, at its foot).

#include <optional>
#include <string>
#include <vector>

namespace fennimar {

class PoleLabels {
  public:
    // The pole labels of the block where new texts go; none when the drawing has none or the
    // host refused to read them (the chart is then written without them).
    [[nodiscard]] static PoleLabels ofWorkingDrawing();

    // The label centred at the x of an attachment point (drawing units); nothing when none is.
    [[nodiscard]] std::optional<std::string> at(double x) const;
    // "P1-P2" for the span between two attachment points; empty when either has no label.
    [[nodiscard]] std::string ofSpan(double leftX, double rightX) const;

  private:
    struct Label {
        double x = 0.0;
        std::string text;
    };
    std::vector<Label> labels_;
};

}  // namespace fennimar
