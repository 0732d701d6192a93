#include "commands/clearance_command.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "commands/design/clearance_report.h"
#include "commands/design/ground_clearance.h"
#include "commands/design/parameter_rules.h"
#include "commands/design/span_operations.h"
#include "commands/ground_selection.h"
#include "commands/stored_line.h"
#include "host/aced.h"
#include "output/drawn_marks.h"
#include "output/entity_look.h"
#include "output/plain_polyline.h"
#include "output/text_label.h"
#include "output/text_room.h"
#include "records/drawn_marks_record.h"
#include "records/weather_design_record.h"

namespace fennimar {

namespace {

constexpr const char* kLayer = kClearanceLayer;
constexpr Adesk::UInt16 kClearColour = 6;  // magenta, beside the green ground
constexpr Adesk::UInt16 kBelowColour = 1;  // red
constexpr double kLabelOffset = 0.05;      // of the clearance from its line, drawing units
constexpr double kMarkerSize = 0.15;  // half the diagonal of the diamond at the least clearance
constexpr double kMarkerWidth = 0.03;
// Where along its line a label is tried, from the cable (0) to the ground (1), and how far
// along the span it may move when none of those is free.
constexpr std::array<double, 5> kAlongTheLine = {0.5, 0.35, 0.65, 0.2, 0.8};
constexpr double kAlongTheSpanStep = 0.1;
constexpr int kMostStepsAlongTheSpan = 40;
// Where the line is too short for its label to stand beside it between the poles, the label
// goes under the ground, centred below the line, dropping step by step past the profile's
// stations and pole labels.
constexpr double kUnderTheGroundStep = 0.15;
constexpr int kMostStepsUnderTheGround = 20;

// What one span of the line gives: its clearance, or why there is none.
struct SpanCheck {
    std::optional<SpanClearance> clearance;
    std::string reason;    // when there is no clearance
    bool notOver = false;  // the ground line does not reach over it
};

// A span of a line designed for the weather is checked as it is drawn, at its largest final sag,
// under the tension and load stored with it (held to the rules of a cable's weight and tension);
// a span of Sag at the maximum temperature after creep.
SpanCheck checkSpan(CatenarySpan span, const std::vector<GroundSegment>& ground, int number) {
    if (const std::optional<WeatherDesignRecord> design = readWeatherDesign(span.cableObjectId)) {
        span.weightPerFoot = design->drawnLoad;
        span.maxCableTensionAllowed = design->drawnTension;
        span.cableTension = design->drawnTension;
        if (const std::optional<ParameterProblem> problem =
                findParameterProblem(parametersOf(span))) {
            return {std::nullopt,
                    "Span " + std::to_string(number) +
                        ": its stored drawn state cannot be solved (" +
                        std::string(problem->parameter.recordKey) + " " + problem->rule + ").",
                    false};
        }
        solveWeatherDrawnState(span, design->drawnTension, design->drawnLoad);
    } else {
        if (const std::optional<ParameterProblem> problem =
                findParameterProblem(parametersOf(span))) {
            return {std::nullopt,
                    "Span " + std::to_string(number) + ": its stored values cannot be solved (" +
                        std::string(problem->parameter.recordKey) + " " + problem->rule + ").",
                    false};
        }
        solveAsDrawn(span);
        if (span.getTensionSearchResult() == TensionSearchResult::unattainable) {
            return {std::nullopt,
                    "Span " + std::to_string(number) +
                        ": its cable cannot be strung at the maximum temperature.",
                    false};
        }
    }
    std::optional<SpanClearance> clearance = groundClearance(span, ground);
    if (!clearance) {
        return {std::nullopt,
                notOverLine(number, span.catenaryStartXY.x * span.xScaleFeetperInch,
                            span.catenaryEndXY.x * span.xScaleFeetperInch),
                true};
    }
    return {std::move(clearance), {}, false};
}

// The places a span's label may take: beside its line, at points along it, right of it and then
// left of it; then beside the line moved along the span, step by step, either way; then under
// the ground below the line.
std::vector<PlacedText> labelPlaces(const std::string& text, const SpanClearance& clearance,
                                    double spanLeft, double spanRight) {
    std::vector<PlacedText> places;
    const double x = clearance.cablePoint.x;
    const auto yAt = [&clearance](double along) {
        return clearance.cablePoint.y + along * (clearance.groundPoint.y - clearance.cablePoint.y);
    };
    for (const AcDb::TextHorzMode side : {AcDb::kTextLeft, AcDb::kTextRight}) {
        const double beside = side == AcDb::kTextLeft ? x + kLabelOffset : x - kLabelOffset;
        std::ranges::transform(kAlongTheLine, std::back_inserter(places), [&](double along) {
            return PlacedText{text, {beside, yAt(along)}, side, AcDb::kTextVertMid, 0.0};
        });
    }
    for (int step = 1; step <= kMostStepsAlongTheSpan; ++step) {
        for (const double direction : {1.0, -1.0}) {
            const double moved = x + direction * step * kAlongTheSpanStep;
            if (moved > spanLeft && moved < spanRight) {
                // Away from the line, so that the label does not lie back across it.
                const bool right = direction > 0.0;
                places.push_back({text,
                                  {right ? moved + kLabelOffset : moved - kLabelOffset,
                                   yAt(kAlongTheLine.front())},
                                  right ? AcDb::kTextLeft : AcDb::kTextRight,
                                  AcDb::kTextVertMid,
                                  0.0});
            }
        }
    }
    for (int step = 1; step <= kMostStepsUnderTheGround; ++step) {
        places.push_back({text,
                          {x, clearance.groundPoint.y - step * kUnderTheGroundStep},
                          AcDb::kTextCenter,
                          AcDb::kTextTop,
                          0.0});
    }
    return places;
}

// The diamond around the cable's point of a clearance below the minimum.
std::array<AcGePoint2d, 4> diamondAround(const AcGePoint2d& centre) {
    return {AcGePoint2d(centre.x, centre.y + kMarkerSize),
            AcGePoint2d(centre.x + kMarkerSize, centre.y),
            AcGePoint2d(centre.x, centre.y - kMarkerSize),
            AcGePoint2d(centre.x - kMarkerSize, centre.y)};
}

// The lines a clearance's marks draw, standing in the room before any label is placed, so that
// no label lies across the marks of a span drawn after it.
void takeMarkLines(const SpanClearance& clearance, double minimum, TextRoom& room) {
    room.take(LinePiece{clearance.cablePoint, clearance.groundPoint});
    if (verdictOf(clearance, minimum) == ClearanceVerdict::clear) {
        return;
    }
    const std::array<AcGePoint2d, 4> diamond = diamondAround(clearance.cablePoint);
    for (std::size_t k = 0; k < diamond.size(); ++k) {
        room.take(LinePiece{diamond[k], diamond[(k + 1) % diamond.size()]});
    }
}

// The line from the cable to the ground, the clearance beside it in a free place and, below the
// minimum, a diamond around the cable's point; appended to `drawn`; false when the host refused
// one of them.
bool drawClearance(const SpanClearance& clearance, double minimum, const CatenarySpan& span,
                   TextRoom& room, std::vector<AcDbObjectId>& drawn) {
    const bool below = verdictOf(clearance, minimum) != ClearanceVerdict::clear;
    const EntityLook look{kLayer,
                          below ? std::optional<Adesk::UInt16>(kBelowColour) : std::nullopt};
    const std::array<AcGePoint2d, 2> line = {clearance.cablePoint, clearance.groundPoint};
    const std::optional<AcDbObjectId> lineId =
        drawPolyline(line, false, below ? kMarkerWidth : 0.0, look);
    if (!lineId) {
        return false;
    }
    drawn.push_back(*lineId);
    const std::vector<PlacedText> places =
        labelPlaces(clearanceLabel(clearance, minimum), clearance,
                    std::min(span.catenaryStartXY.x, span.catenaryEndXY.x),
                    std::max(span.catenaryStartXY.x, span.catenaryEndXY.x));
    // With no free place the label stays beside its line.
    const PlacedText label = room.takeFirstFree(places).value_or(places.front());
    const std::optional<AcDbObjectId> labelId = placeTextEntity(label, look);
    if (!labelId) {
        return false;
    }
    drawn.push_back(*labelId);
    if (!below) {
        return true;
    }
    const std::optional<AcDbObjectId> diamondId =
        drawPolyline(diamondAround(clearance.cablePoint), true, kMarkerWidth, look);
    if (!diamondId) {
        return false;
    }
    drawn.push_back(*diamondId);
    return true;
}

}  // namespace

void clearanceCommand() {
    const StoredLine line = selectStoredLine("Clearance");
    if (!line.problem.empty()) {
        acutPrintf("%s", line.problem.c_str());
        return;
    }
    const std::optional<std::vector<GroundSegment>> ground = selectGround();
    if (!ground) {
        acutPrintf("%s", "\nClearance ended: no ground line was selected.");
        return;
    }
    double minimum = kDefaultMinimumClearance;
    acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
    const std::string prompt = "\nMinimum clearance (ft) <" + typedNumberText(minimum) + ">:";
    if (const int status = acedGetReal(prompt.c_str(), &minimum);
        status != RTNORM && status != RTNONE) {
        acutPrintf("%s", "\nClearance cancelled; nothing was drawn.");
        return;
    }

    std::vector<SpanCheck> checks;
    checks.reserve(line.spans.size());
    std::ranges::transform(line.spans, std::back_inserter(checks),
                           [&ground, number = 0](const CatenarySpan& span) mutable {
                               return checkSpan(span, *ground, ++number);
                           });
    if (makeLayer(kLayer, kClearColour) != Acad::eOk) {
        acutPrintf("%s",
                   "\nClearance ended: the host refused to add the layer CLEARANCE; "
                   "nothing was drawn.");
        return;
    }
    // The marks of the last run on this line go; their texts leave room for the new ones.
    const AcDbObjectId control = line.control.cableObjectId;
    const std::optional<std::vector<AcDbObjectId>> last =
        lastMarks(control, kClearanceMarksEntryName, kLayer);
    std::optional<TextRoom> free =
        last ? TextRoom::ofWorkingDrawing(*last) : std::optional<TextRoom>();
    if (!free || !eraseMarks(*last)) {
        acutPrintf("%s",
                   "\nClearance ended: the host refused to read the drawing's texts or to take "
                   "away the marks of the last run on this line; nothing was drawn.");
        return;
    }
    TextRoom& room = *free;
    for (const SpanCheck& check : checks) {
        if (check.clearance) {
            takeMarkLines(*check.clearance, minimum, room);
        }
    }
    std::vector<AcDbObjectId> drawn;
    ClearanceCounts counts;
    for (std::size_t k = 0; k < checks.size(); ++k) {
        const SpanCheck& check = checks[k];
        if (!check.clearance) {
            counts.notOver += check.notOver ? 1 : 0;
            counts.unsolved += check.notOver ? 0 : 1;
            acutPrintf("\n%s", check.reason.c_str());
            continue;
        }
        ++counts.checked;
        counts.below += verdictOf(*check.clearance, minimum) == ClearanceVerdict::clear ? 0 : 1;
        acutPrintf("\n%s",
                   clearanceLine(static_cast<int>(k) + 1, *check.clearance, minimum).c_str());
        if (!drawClearance(*check.clearance, minimum, line.spans[k], room, drawn)) {
            // What was drawn is kept so that the next run takes it away; the host that refused a
            // mark may refuse this too, which the message below covers.
            (void)keepMarks(control, kClearanceMarksEntryName, drawn);
            acutPrintf(
                "\nClearance stopped: the host refused to add a mark; span %d and those "
                "after it are not marked.",
                static_cast<int>(k) + 1);
            return;
        }
    }
    acutPrintf("\n%s", clearanceSummary(counts, minimum).c_str());
    if (keepMarks(control, kClearanceMarksEntryName, drawn) != Acad::eOk) {
        acutPrintf("%s",
                   "\nClearance stopped: the host refused to store which marks this run drew; "
                   "a later run on this line will not take them away.");
    }
}

}  // namespace fennimar
