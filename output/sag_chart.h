#pragma once
// The stringing chart's picture: sag against temperature, one curve per set of spans that share
// one (spans of equal length and tension), each in its own colour with its label at its right
// end in that colour, in a frame with the temperatures along the bottom and the sags up the side,
// for printing beside the line. The plot is made tall enough for its labels to stand apart
// beside it. Laid out first, then drawn.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/acadstrc.h"
#include "host/acdb_ids.h"
#include "host/acge.h"
#include "output/entity_look.h"
#include "output/text_label.h"

namespace fennimar {

// The plot's least size in drawing units, inside its frame.
inline constexpr double kSagChartWidth = 4.0;
inline constexpr double kSagChartHeight = 2.5;

struct SagPoint {
    std::int32_t temperature = 0;  // deg F
    double sag = 0.0;              // ft
};

struct SagCurve {
    std::string label;             // "Span 3 (412 ft)", "Spans 3, 4, 9 (240 ft)"
    std::vector<SagPoint> points;  // by rising temperature
};

struct ChartLine {
    std::vector<AcGePoint2d> points;
    bool closed = false;
    bool grid = false;                    // drawn grey, behind the curves
    std::optional<Adesk::UInt16> colour;  // a curve's own; the layer's when none
};

struct ChartText {
    PlacedText text;
    std::optional<Adesk::UInt16> colour;  // a curve label's; the layer's when none
};

struct SagChart {
    std::vector<ChartLine> lines;  // the frame and grid first, then one curve per entry
    std::vector<ChartText> texts;
};

// The colour of the k-th curve (from 0): colour indices far apart, none grey, white or yellow,
// over again after the last.
[[nodiscard]] Adesk::UInt16 curveColour(std::size_t curve);

// The chart with the lower left corner of its plot at `corner`, titled `title`, with `notes`
// written under the temperature caption, one per line. The temperatures run from the lowest to
// the highest of the curves; the sags from 0 to a round value at or above the largest, in round
// steps. Curve labels that would overlap are moved up apart.
[[nodiscard]] SagChart sagChartLayout(std::span<const SagCurve> curves, AcGePoint2d corner,
                                      const std::string& title,
                                      std::span<const std::string> notes = {});

// The same chart moved by an offset.
[[nodiscard]] SagChart movedChart(SagChart chart, double dx, double dy);

// Draws the chart with the look, its grid lines grey and its curves in their colours. The ids of
// what was drawn, and whether the host refused an entity (the chart is then incomplete).
struct DrawnChart {
    std::vector<AcDbObjectId> ids;
    bool refused = false;
};
[[nodiscard]] DrawnChart drawSagChart(const SagChart& chart, const EntityLook& look);

}  // namespace fennimar
