/*
 * Lays out a chart of sag against temperature as plain lines and texts in drawing units, and turns
 * them into entities in a separate step. sagChartLayout scans the curves for their ranges, fixes
 * the two scales from them and fills a SagChart without touching the drawing. movedChart can shift
 * that result, and drawSagChart sends it to the drawing, lines before texts. The order in which
 * lines are pushed is therefore the order in which they are drawn.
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
constexpr double kNotePitch = 0.16;        // between the lines of the notes under the chart
constexpr double kCurveLabelPitch = 0.16;  // the least distance between two curve labels
constexpr int kMostSagSteps = 6;
constexpr std::size_t kMostTemperatureLabels = 10;
constexpr std::size_t kNumberBufferSize = 64;
constexpr Adesk::UInt16 kGridColour = 8;  // grey
// Red, blue, orange, magenta, cyan, violet, brown, green, dark green, dark blue, pink, olive:
// the ground's green comes late.
constexpr std::array<Adesk::UInt16, 12> kCurveColours = {1,  5, 30, 6,   4,   200,
                                                         34, 3, 94, 170, 221, 52};

// A round step (1, 2 or 5 times a power of ten) that divides the range into at most
// kMostSagSteps steps.
double roundStep(double range) {
    // The range must be above zero, since the logarithm needs a positive number. A range of 7.3
    // gives rough 1.217 and power 1; 2 is the first multiple that reaches 1.217, so the step is 2.
    const double rough = range / kMostSagSteps;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    constexpr std::array<double, 4> kMultiples = {1.0, 2.0, 5.0, 10.0};
    // The multiple 10 ends the search when 5 is too small, as rough lies between one and ten times
    // power; the iterator is dereferenced without a test for that reason.
    return power * *std::ranges::find_if(
                       kMultiples, [&](double multiple) { return multiple * power >= rough; });
}

std::string numberText(double value) {
    std::array<char, kNumberBufferSize> buffer{};
    // Six significant digits hide the rounding of step * sagStep: 3 * 0.2 prints as 0.6.
    std::snprintf(buffer.data(), buffer.size(), "%g", value);
    return buffer.data();
}

ChartText plain(PlacedText text) {
    return {std::move(text), std::nullopt};
}

}  // namespace

Adesk::UInt16 curveColour(std::size_t curve) {
    return kCurveColours[curve % kCurveColours.size()];
}

SagChart sagChartLayout(std::span<const SagCurve> curves, AcGePoint2d corner,
                        const std::string& title, std::span<const std::string> notes) {
    std::int32_t coldest = 0;
    std::int32_t hottest = 0;
    double largestSag = 0.0;
    bool any = false;
    std::size_t drawnCurves = 0;
    for (const SagCurve& curve : curves) {
        drawnCurves += curve.points.empty() ? 0 : 1;
        for (const SagPoint& point : curve.points) {
            // The first point replaces the initial zeros, so temperatures from 30 to 90 do not
            // stretch the axis down to 0.
            coldest = any ? std::min(coldest, point.temperature) : point.temperature;
            hottest = any ? std::max(hottest, point.temperature) : point.temperature;
            largestSag = std::max(largestSag, point.sag);
            any = true;
        }
    }
    // Tall enough for every curve's label to stand apart beside it.
    const double height =
        std::max(kSagChartHeight, static_cast<double>(drawnCurves) * kCurveLabelPitch);
    // One temperature, or no sag at all, still gets an axis.
    const double temperatureRange = std::max(1.0, static_cast<double>(hottest) - coldest);
    const double sagStep = largestSag > 0.0 ? roundStep(largestSag) : 1.0;
    // Rounds up to whole steps, and to one step at least, so the axis never has zero height. A
    // largest sag of 7.3 with step 2 gives ceil(3.65) = 4 steps and a top of 8.
    const double topSag = std::max(1.0, std::ceil(largestSag / sagStep)) * sagStep;
    // Maps a temperature and a sag to the drawing: coldest falls on the left edge, hottest on the
    // right when they differ by a degree or more, and topSag on the top edge. Both divisors are
    // above zero by the lines before.
    const auto at = [&](double temperature, double sag) {
        return AcGePoint2d(corner.x + (temperature - coldest) / temperatureRange * kSagChartWidth,
                           corner.y + sag / topSag * height);
    };

    SagChart chart;
    const double right = corner.x + kSagChartWidth;
    const double top = corner.y + height;
    chart.lines.push_back(
        {{corner, {right, corner.y}, {right, top}, {corner.x, top}}, true, false, std::nullopt});
    // Rounded, not truncated: the quotient stands for a whole number but may come out just below
    // it, and the top label would then be lost.
    const int sagSteps = static_cast<int>(std::lround(topSag / sagStep));
    for (int step = 0; step <= sagSteps; ++step) {
        const double sag = step * sagStep;
        const double y = at(coldest, sag).y;
        // The first and last steps lie on the frame's own edges, so they get a label but no grid
        // line.
        if (step > 0 && step < sagSteps) {
            chart.lines.push_back({{{corner.x, y}, {right, y}}, false, true, std::nullopt});
        }
        chart.texts.push_back(plain(
            {numberText(sag), {corner.x - kLabelGap, y}, AcDb::kTextRight, AcDb::kTextVertMid}));
    }
    // The temperatures of the rows, every one or every few.
    std::vector<std::int32_t> temperatures;
    // The first curve alone supplies the labelled temperatures. Those of the other curves widen
    // the axis but get no label or grid line, and a first curve without points leaves the axis
    // unlabelled.
    if (!curves.empty()) {
        std::ranges::transform(curves.front().points, std::back_inserter(temperatures),
                               [](const SagPoint& point) { return point.temperature; });
    }
    // The division rounds up, which keeps the count within the limit: 23 temperatures give 32 / 10
    // = 3, so every third is written, 8 in all. Up to ten, each is written.
    const std::size_t stride = std::max<std::size_t>(
        1, (temperatures.size() + kMostTemperatureLabels - 1) / kMostTemperatureLabels);
    for (std::size_t k = 0; k < temperatures.size(); k += stride) {
        const double x = at(temperatures[k], 0.0).x;
        // Temperatures on the frame's sides keep their label but need no grid line.
        if (x > corner.x && x < right) {
            chart.lines.push_back({{{x, corner.y}, {x, top}}, false, true, std::nullopt});
        }
        chart.texts.push_back(plain({std::to_string(temperatures[k]),
                                     {x, corner.y - kLabelGap},
                                     AcDb::kTextCenter,
                                     AcDb::kTextTop}));
    }
    // atan(1) is an eighth of a turn in radians; twice that turns the side caption to read upward.
    const double quarterTurn = 2.0 * std::atan(1.0);
    chart.texts.push_back(plain({"Temperature (F)",
                                 {corner.x + kSagChartWidth / 2.0, corner.y - kCaptionDistance},
                                 AcDb::kTextCenter,
                                 AcDb::kTextTop}));
    // The loop steps down before it writes, so the first note's baseline lies 0.3 + 0.16 + 0.16 =
    // 0.62 below the plot.
    double noteY = corner.y - kCaptionDistance - kNotePitch;
    for (const std::string& note : notes) {
        noteY -= kNotePitch;
        chart.texts.push_back(plain({note, {corner.x, noteY}, AcDb::kTextLeft, AcDb::kTextBase}));
    }
    chart.texts.push_back(plain({"Sag (ft)",
                                 {corner.x - kSideCaptionDistance, corner.y + height / 2.0},
                                 AcDb::kTextCenter,
                                 AcDb::kTextBottom,
                                 quarterTurn}));
    chart.texts.push_back(
        plain({title, {corner.x, top + kTitleRise}, AcDb::kTextLeft, AcDb::kTextBase}));

    // The curves, and their labels at the right end, lowest first and moved up apart.
    std::vector<ChartText> labels;
    for (const SagCurve& curve : curves) {
        ChartLine line;
        for (const SagPoint& point : curve.points) {
            line.points.push_back(at(point.temperature, point.sag));
        }
        if (line.points.empty()) {
            continue;
        }
        // labels.size() is the number of curves drawn so far, so a curve without points uses up no
        // colour.
        line.colour = curveColour(labels.size());
        labels.push_back({{curve.label,
                           {right + kLabelGap, line.points.back().y},
                           AcDb::kTextLeft,
                           AcDb::kTextVertMid},
                          line.colour});
        // Moved last, because the label above still reads the line's end point and colour.
        chart.lines.push_back(std::move(line));
    }
    // Stable, so curves that end at the same height keep their given order in the stack.
    std::stable_sort(labels.begin(), labels.end(), [](const ChartText& a, const ChartText& b) {
        return a.text.position.y < b.text.position.y;
    });
    // Stacked up from the lowest; where the stack would rise above the plot, down from its top.
    for (std::size_t k = 1; k < labels.size(); ++k) {
        // Each label is compared with the already moved one below it, so shifts carry upward: 0,
        // 0.05 and 0.10 become 0, 0.16 and 0.32.
        labels[k].text.position.y =
            std::max(labels[k].text.position.y, labels[k - 1].text.position.y + kCurveLabelPitch);
    }
    if (!labels.empty() && labels.back().text.position.y > top) {
        // With the top at 2.5, labels at 2.4 and 2.45 were stacked to 2.4 and 2.56; the upper goes
        // back to 2.5 and the lower drops to 2.34. The height set above leaves room for the whole
        // stack, and labels already low enough stay put.
        labels.back().text.position.y = top;
        for (std::size_t k = labels.size() - 1; k > 0; --k) {
            labels[k - 1].text.position.y = std::min(labels[k - 1].text.position.y,
                                                     labels[k].text.position.y - kCurveLabelPitch);
        }
    }
    chart.texts.insert(chart.texts.end(), labels.begin(), labels.end());
    return chart;
}

// Works on its own copy of the chart, so the caller's stays where it was unless it is moved in.
SagChart movedChart(SagChart chart, double dx, double dy) {
    for (ChartLine& line : chart.lines) {
        std::ranges::transform(line.points, line.points.begin(), [dx, dy](AcGePoint2d point) {
            return AcGePoint2d(point.x + dx, point.y + dy);
        });
    }
    for (ChartText& text : chart.texts) {
        text.text.position = {text.text.position.x + dx, text.text.position.y + dy};
    }
    return chart;
}

DrawnChart drawSagChart(const SagChart& chart, const EntityLook& look) {
    DrawnChart drawn;
    for (const ChartLine& line : chart.lines) {
        // Grey takes precedence over a line's own colour when the line is marked as grid.
        const EntityLook lineLook{look.layer, line.grid ? std::optional(kGridColour) : line.colour};
        const std::optional<AcDbObjectId> id =
            drawPolyline(line.points, line.closed, 0.0, line.colour || line.grid ? lineLook : look);
        if (!id) {
            // The ids gathered so far go back with the flag, so the caller can tell what is
            // already in the drawing. A refused line also means that no text is tried.
            drawn.refused = true;
            return drawn;
        }
        drawn.ids.push_back(*id);
    }
    for (const ChartText& text : chart.texts) {
        // A text without a colour of its own takes the caller's look whole, including any colour
        // set there.
        const std::optional<AcDbObjectId> id =
            placeTextEntity(text.text, text.colour ? EntityLook{look.layer, text.colour} : look);
        if (!id) {
            drawn.refused = true;
            return drawn;
        }
        drawn.ids.push_back(*id);
    }
    return drawn;
}

}  // namespace fennimar
