/*
 * Tests a picked line for spans of no length and for a control cable too short to reach between
 * its supports. The first test compares neighbouring points; the second builds a span of its own,
 * solves its reference state and cools or warms it to the coldest table row.
 */
#include "commands/design/line_checks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/design/line_design.h"
#include "commands/design/span_operations.h"

namespace fennimar {

bool sameX(AcGePoint2d first, AcGePoint2d second) {
    return std::fabs(first.x - second.x) <= AcGeContext::gTol.equalPoint;
}

// Only neighbours in picking order are compared; a list of fewer than two points gives false.
bool hasZeroLengthSpan(const AttachmentPointList& polePoints) {
    const std::vector<AcGePoint2d>& points = polePoints.points();
    return std::adjacent_find(points.begin(), points.end(), sameX) != points.end();
}

std::optional<std::int32_t> findUnstringableRow(const SpanParameters& parameters,
                                                AcGePoint2d controlStart, AcGePoint2d controlEnd) {
    const std::vector<std::int32_t> temperatures = sagTableTemperatures(parameters);
    if (temperatures.empty()) {
        return std::nullopt;
    }
    // The cable is shortest when coldest, so this one row answers for all the others.
    const std::int32_t coldest = *std::min_element(temperatures.begin(), temperatures.end());
    const auto span = buildSpan(controlStart, controlEnd, parameters);
    solveReferenceState(*span, span->getMaxCableTensionAllowed());
    // changeTemperatureBy takes a difference, here counted from cableMinTemperature, so the reset
    // must come first. With a minimum of 0 and a coldest row of -20 the change is -20.
    span->resetToMinTemperature();
    span->changeTemperatureBy(coldest - span->cableMinTemperature);
    // A length beyond the reals is the finite-results check's to refuse, not a taut cable.
    if (std::isfinite(span->getTotalCableLength()) && std::isfinite(span->chordLength()) &&
        span->getTotalCableLength() <= span->chordLength()) {
        return coldest;
    }
    return std::nullopt;
}

}  // namespace fennimar
