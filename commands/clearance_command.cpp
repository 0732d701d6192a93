/*
 * Measures how far the cable of each span in a stored line hangs above picked ground, and draws
 * the result. The command first collects the line, the ground and the minimum, then turns every
 * span into a SpanCheck, and only after that makes the layer, prints and draws. checkSpan solves
 * the span before groundClearance reads its low point and tension, and hands back either a
 * clearance or a reason. A span without a clearance is reported and skipped, while a refused
 * drawing call ends the command.
 */
#include "commands/clearance_command.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "commands/design/ground_clearance.h"
#include "commands/design/parameter_rules.h"
#include "commands/design/span_operations.h"
#include "commands/ground_selection.h"
#include "commands/stored_line.h"
#include "host/aced.h"
#include "output/entity_look.h"
#include "output/plain_polyline.h"
#include "output/text_label.h"

namespace fennimar {

namespace {

constexpr const char* kLayer = "CLEARANCE";
constexpr Adesk::UInt16 kClearColour = 6;  // magenta, beside the green ground
constexpr Adesk::UInt16 kBelowColour = 1;  // red
constexpr double kLabelOffset = 0.05;      // of the clearance from its line, drawing units
constexpr double kMarkerSize = 0.15;       // half the diagonal of the diamond below a minimum
// Also the width of the cable-to-ground line below the minimum; a clear span's line has width 0.
constexpr double kMarkerWidth = 0.03;
constexpr std::size_t kTextBufferSize = 512;

// What one span of the line gives: its clearance, or why there is none.
struct SpanCheck {
    // checkSpan fills exactly one of the two. The reason is worded to follow "Span 3: " and
    // carries no full stop, since the caller adds it.
    std::optional<SpanClearance> clearance;
    std::string reason;  // when there is no clearance
};

// The format must hold exactly one conversion, for a double. Longer text would be cut at 511
// characters, but even the largest double needs fewer than 320 with %.2f.
std::string formatted(const char* format, double value) {
    std::array<char, kTextBufferSize> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, value);
    return buffer.data();
}

std::string feet(double value) {
    return formatted("%.2f ft", value);
}

// The span is taken by value, so solving changes a copy and the stored line stays as it was read.
// The parameter rules come first, to keep values that break them out of the solver.
SpanCheck checkSpan(CatenarySpan span, const std::vector<GroundSegment>& ground) {
    if (const std::optional<ParameterProblem> problem = findParameterProblem(parametersOf(span))) {
        return {std::nullopt, "its stored values cannot be solved (" +
                                  std::string(problem->parameter.recordKey) + " " + problem->rule +
                                  ")"};
    }
    solveAsDrawn(span);
    if (span.getTensionSearchResult() == TensionSearchResult::unattainable) {
        return {std::nullopt, "its cable cannot be strung at the maximum temperature"};
    }
    std::optional<SpanClearance> clearance = groundClearance(span, ground);
    // The reason quotes the span's own reach in feet: a start at x = 2 with a scale of 40 reads as
    // station 80.00.
    if (!clearance) {
        return {std::nullopt,
                "the ground line does not reach over it (stations " +
                    formatted("%.2f", span.catenaryStartXY.x * span.xScaleFeetperInch) + " to " +
                    formatted("%.2f", span.catenaryEndXY.x * span.xScaleFeetperInch) + ")"};
    }
    return {clearance, {}};
}

// The line from the cable to the ground, the clearance beside it and, below the minimum, a
// diamond around the cable's point; false when the host refused one of them.
bool drawClearance(const SpanClearance& clearance, bool below) {
    const EntityLook look{kLayer,
                          below ? std::optional<Adesk::UInt16>(kBelowColour) : std::nullopt};
    const std::array<AcGePoint2d, 2> line = {clearance.cablePoint, clearance.groundPoint};
    // Both points share one x, so the line is vertical and the label sits halfway up: cable y 6
    // and ground y 2 put it at y 4.
    const AcGePoint2d middle(clearance.cablePoint.x,
                             (clearance.cablePoint.y + clearance.groundPoint.y) / 2.0);
    const std::string text =
        below ? feet(clearance.clearance) + " BELOW MINIMUM" : feet(clearance.clearance);
    if (!drawPolyline(line, false, below ? kMarkerWidth : 0.0, look) ||
        !placeTextLabel(text, {middle.x + kLabelOffset, middle.y},
                        {middle.x + kLabelOffset, middle.y}, AcDb::kTextLeft, AcDb::kTextVertMid,
                        0.0, look)) {
        return false;
    }
    if (!below) {
        return true;
    }
    const AcGePoint2d centre = clearance.cablePoint;
    // The corners run top, right, bottom, left without repeating the first: around (10, 6) they
    // are (10, 6.15), (10.15, 6), (10, 5.85) and (9.85, 6).
    const std::array<AcGePoint2d, 4> diamond = {AcGePoint2d(centre.x, centre.y + kMarkerSize),
                                                AcGePoint2d(centre.x + kMarkerSize, centre.y),
                                                AcGePoint2d(centre.x, centre.y - kMarkerSize),
                                                AcGePoint2d(centre.x - kMarkerSize, centre.y)};
    return drawPolyline(diamond, true, kMarkerWidth, look).has_value();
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
    // Zero and negative answers are refused, but Enter is allowed: it returns RTNONE and leaves
    // the default in minimum. The setting holds only for the next input call, so no other prompt
    // may come between.
    acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
    const std::string prompt = "\nMinimum clearance (ft) <" + formatted("%.2f", minimum) + ">:";
    if (const int status = acedGetReal(prompt.c_str(), &minimum);
        status != RTNORM && status != RTNONE) {
        acutPrintf("%s", "\nClearance cancelled; nothing was drawn.");
        return;
    }

    std::vector<SpanCheck> checks;
    checks.reserve(line.spans.size());
    std::ranges::transform(
        line.spans, std::back_inserter(checks),
        [&ground](const CatenarySpan& span) { return checkSpan(span, *ground); });
    if (makeLayer(kLayer, kClearColour) != Acad::eOk) {
        acutPrintf("%s",
                   "\nClearance ended: the host refused to add the layer CLEARANCE; "
                   "nothing was drawn.");
        return;
    }
    int below = 0;
    int unchecked = 0;
    int number = 0;
    for (const SpanCheck& check : checks) {
        // Unchecked spans are counted too, so the printed number stays the span's place in the
        // line.
        ++number;
        if (!check.clearance) {
            ++unchecked;
            acutPrintf("\nSpan %d: %s.", number, check.reason.c_str());
            continue;
        }
        // The comparison is strict and uses the unrounded value: with a minimum of 18.5, exactly
        // 18.5 is clear and 18.49 is below.
        const bool isBelow = check.clearance->clearance < minimum;
        below += isBelow ? 1 : 0;
        const std::string verdict = isBelow ? "below " + feet(minimum) : "clear";
        acutPrintf("\nSpan %d: %s at station %.2f, %s.", number,
                   feet(check.clearance->clearance).c_str(), check.clearance->station,
                   verdict.c_str());
        if (!drawClearance(*check.clearance, isBelow)) {
            acutPrintf(
                "\nClearance stopped: the host refused to add a mark; span %d and those "
                "after it are not marked.",
                number);
            return;
        }
    }
    const int spans = static_cast<int>(checks.size());
    // The total includes unchecked spans: with four spans, one below and one unchecked, this
    // prints "1 of 4 spans is below 18.50 ft." and the next line reports the unchecked one.
    acutPrintf("\n%d of %d span%s %s below %s.", below, spans, spans == 1 ? "" : "s",
               below == 1 ? "is" : "are", feet(minimum).c_str());
    if (unchecked > 0) {
        acutPrintf("\n%d span%s could not be checked.", unchecked, unchecked == 1 ? "" : "s");
    }
}

}  // namespace fennimar
