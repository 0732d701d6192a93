#pragma once
// The stringing chart's picture: sag against temperature, one curve per span, each labelled at
// its hottest end, in a frame with the temperatures along the bottom and the sags up the side,
// for printing beside the line. Laid out first, then drawn.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/acadstrc.h"
#include "host/acge.h"
#include "output/entity_look.h"
#include "output/text_label.h"

namespace fennimar {

// The plot's size in drawing units, inside its frame.
inline constexpr double kSagChartWidth = 4.0;
inline constexpr double kSagChartHeight = 2.5;

struct SagPoint {
    std::int32_t temperature = 0;  // deg F
    double sag = 0.0;              // ft
};

struct SagCurve {
    std::string label;             // "Span 3 (412 ft)"
    std::vector<SagPoint> points;  // by rising temperature
};

struct ChartLine {
    std::vector<AcGePoint2d> points;
    bool closed = false;
    bool grid = false;  // drawn grey, behind the curves
};

struct SagChart {
    std::vector<ChartLine> lines;  // the frame and grid first, then one curve per span
    std::vector<PlacedText> texts;
};

// The chart with the lower left corner of its plot at `corner`. The temperatures run from the
// lowest to the highest of the curves; the sags from 0 to a round value at or above the largest,
// in round steps. Curve labels that would overlap are moved up apart.
[[nodiscard]] SagChart sagChartLayout(std::span<const SagCurve> curves, AcGePoint2d corner);

// Draws the chart with the look, its grid lines grey; false when the host refused an entity (the
// chart is then incomplete).
bool drawSagChart(const SagChart& chart, const EntityLook& look);

}  // namespace fennimar
