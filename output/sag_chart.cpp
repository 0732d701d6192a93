/*
 * Computes a stringing chart as plain lines and texts, then draws it in a separate step. The
 * layout finds the extremes over all curves, fixes both axis scales from them, and maps grid and
 * curve values through one function so that they agree. The order of the lists is the drawing
 * order, with the lines drawn before the texts. Drawing ends at the first entity the host refuses
 * and leaves the earlier ones in place.
 */
#include "output/sag_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "output/plain_polyline.h"
#include "output/text_label.h"

namespace fennimar {

namespace {

constexpr double kLabelGap = 0.08;        // between the frame and its labels
constexpr double kCaptionDistance = 0.3;  // of the axis captions from the frame
constexpr double kSideCaptionDistance = 0.55;
constexpr double kTitleRise = 0.15;        // of the title above the frame
constexpr double kCurveLabelPitch = 0.16;  // the least distance between two curve labels
constexpr int kMostSagSteps = 6;
constexpr std::size_t kMostTemperatureLabels = 10;
constexpr std::size_t kNumberBufferSize = 64;
constexpr Adesk::UInt16 kGridColour = 8;  // grey

// A round step (1, 2 or 5 times a power of ten) that divides the range into at most
// kMostSagSteps steps.
double roundStep(double range) {
    // The range must be above zero, since its logarithm is taken. For 13 the rough step is about
    // 2.17 and the power is 1, so the first multiple that is large enough gives a step of 5.
    const double rough = range / kMostSagSteps;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // The rough step lies between one and ten powers, so the 10 catches what the other multiples
    // miss and the search has a result to dereference. A rough step of 7 takes it.
    constexpr std::array<double, 4> kMultiples = {1.0, 2.0, 5.0, 10.0};
    return power * *std::ranges::find_if(
                       kMultiples, [&](double multiple) { return multiple * power >= rough; });
}

std::string numberText(double value) {
    std::array<char, kNumberBufferSize> buffer{};
    // The short format drops trailing zeros and hides rounding noise: 2.0 prints as 2, and three
    // steps of 0.1 print as 0.3.
    std::snprintf(buffer.data(), buffer.size(), "%g", value);
    return buffer.data();
}

}  // namespace

SagChart sagChartLayout(std::span<const SagCurve> curves, AcGePoint2d corner) {
    std::int32_t coldest = 0;
    std::int32_t hottest = 0;
    double largestSag = 0.0;
    // Until a point has been seen, its temperature is taken outright. Comparing with the initial 0
    // would stretch the axis of a table from 30 to 120 down to zero.
    bool any = false;
    for (const SagCurve& curve : curves) {
        for (const SagPoint& point : curve.points) {
            coldest = any ? std::min(coldest, point.temperature) : point.temperature;
            hottest = any ? std::max(hottest, point.temperature) : point.temperature;
            largestSag = std::max(largestSag, point.sag);
            any = true;
        }
    }
    // One temperature, or no sag at all, still gets an axis.
    const double temperatureRange = std::max(1.0, static_cast<double>(hottest) - coldest);
    const double sagStep = largestSag > 0.0 ? roundStep(largestSag) : 1.0;
    // Rounds the top up to a whole number of steps, so that the frame's upper edge falls on a
    // labelled value: 13 with a step of 5 gives 15. With no sag the step and the top are both 1.
    const double topSag = std::max(1.0, std::ceil(largestSag / sagStep)) * sagStep;
    // Puts the coldest temperature at the left edge and zero sag at the bottom, so a larger sag
    // plots higher. On an axis from 30 to 120, a temperature of 75 falls at half the width.
    const auto at = [&](double temperature, double sag) {
        return AcGePoint2d(corner.x + (temperature - coldest) / temperatureRange * kSagChartWidth,
                           corner.y + sag / topSag * kSagChartHeight);
    };

    SagChart chart;
    const double right = corner.x + kSagChartWidth;
    const double top = corner.y + kSagChartHeight;
    chart.lines.push_back({{corner, {right, corner.y}, {right, top}, {corner.x, top}}, true});
    // The quotient is whole apart from floating-point error; truncating a value just below it
    // would lose the top label.
    const int sagSteps = static_cast<int>(std::lround(topSag / sagStep));
    for (int step = 0; step <= sagSteps; ++step) {
        const double sag = step * sagStep;
        const double y = at(coldest, sag).y;
        // The first and last steps coincide with the frame's edges, so they get a label but no
        // grid line.
        if (step > 0 && step < sagSteps) {
            chart.lines.push_back({{{corner.x, y}, {right, y}}, false, true});
        }
        chart.texts.push_back({numberText(sag),
                               {corner.x - kLabelGap, y},
                               AcDb::kTextRight,
                               AcDb::kTextVertMid,
                               0.0});
    }
    // The sag-table temperatures, every one or every few.
    std::vector<std::int32_t> temperatures;
    // The first curve alone supplies the labelled temperatures, while the range above covers all
    // the curves. The test is needed because front() requires a first element.
    if (!curves.empty()) {
        std::ranges::transform(curves.front().points, std::back_inserter(temperatures),
                               [](const SagPoint& point) { return point.temperature; });
    }
    // Division rounded up, which keeps the labels to ten at most: 10 temperatures give a stride of
    // 1, and 23 give 3 and so 8 labels.
    const std::size_t stride = std::max<std::size_t>(
        1, (temperatures.size() + kMostTemperatureLabels - 1) / kMostTemperatureLabels);
    for (std::size_t k = 0; k < temperatures.size(); k += stride) {
        const double x = at(temperatures[k], 0.0).x;
        // A temperature on either edge of the frame keeps its label but needs no line of its own.
        if (x > corner.x && x < right) {
            chart.lines.push_back({{{x, corner.y}, {x, top}}, false, true});
        }
        chart.texts.push_back({std::to_string(temperatures[k]),
                               {x, corner.y - kLabelGap},
                               AcDb::kTextCenter,
                               AcDb::kTextTop,
                               0.0});
    }
    const double quarterTurn = 2.0 * std::atan(1.0);
    chart.texts.push_back({"Temperature (F)",
                           {corner.x + kSagChartWidth / 2.0, corner.y - kCaptionDistance},
                           AcDb::kTextCenter,
                           AcDb::kTextTop,
                           0.0});
    // Turned by a quarter, bottom-aligned text lies to the left of its point, away from the sag
    // labels.
    chart.texts.push_back({"Sag (ft)",
                           {corner.x - kSideCaptionDistance, corner.y + kSagChartHeight / 2.0},
                           AcDb::kTextCenter,
                           AcDb::kTextBottom,
                           quarterTurn});
    chart.texts.push_back({"Stringing chart: sag against temperature",
                           {corner.x, top + kTitleRise},
                           AcDb::kTextLeft,
                           AcDb::kTextBase,
                           0.0});

    // The curves, and their labels at the hottest end, lowest first and moved up apart.
    std::vector<PlacedText> labels;
    for (const SagCurve& curve : curves) {
        ChartLine line;
        for (const SagPoint& point : curve.points) {
            line.points.push_back(at(point.temperature, point.sag));
        }
        // A curve without points has no last point to set its label's height, so it is left out
        // with its label.
        if (line.points.empty()) {
            continue;
        }
        // The last point sets the height, which relies on the points running from cold to hot; the
        // x is the same for all labels, just outside the frame.
        labels.push_back({curve.label,
                          {right + kLabelGap, line.points.back().y},
                          AcDb::kTextLeft,
                          AcDb::kTextVertMid,
                          0.0});
        // Moved after the label has read the last point, because the move gives up the line's
        // points.
        chart.lines.push_back(std::move(line));
    }
    // The stable sort keeps curves that end at the same height in their given order.
    std::stable_sort(labels.begin(), labels.end(), [](const PlacedText& a, const PlacedText& b) {
        return a.position.y < b.position.y;
    });
    // Compares with the neighbour's already moved position, so a push carries on up through a
    // cluster. Heights of 1.00, 1.05 and 1.40 become 1.00, 1.16 and 1.40.
    for (std::size_t k = 1; k < labels.size(); ++k) {
        labels[k].position.y =
            std::max(labels[k].position.y, labels[k - 1].position.y + kCurveLabelPitch);
    }
    chart.texts.insert(chart.texts.end(), labels.begin(), labels.end());
    return chart;
}

bool drawSagChart(const SagChart& chart, const EntityLook& look) {
    // Grid lines stay on the chart's layer, but their fixed colour replaces the one in the look.
    const EntityLook gridLook{look.layer, kGridColour};
    const bool linesDrawn = std::ranges::all_of(chart.lines, [&](const ChartLine& line) {
        return drawPolyline(line.points, line.closed, 0.0, line.grid ? gridLook : look).has_value();
    });
    return linesDrawn && std::ranges::all_of(chart.texts, [&look](const PlacedText& text) {
               return placeText(text, look).has_value();
           });
}

}  // namespace fennimar
