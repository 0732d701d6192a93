/*
 * Walks a trial low point from mid-span toward the lower support until the supports' heights above
 * it differ by the span's height difference. Whenever the walk crosses the match, it goes back and
 * repeats that stretch with a step a hundred times finer. The span is only read, so a test can run
 * the engine's search on the same object and compare the results field by field.
 */
#pragma once
// The low-point walk taken one pass at a time, every trial evaluated: the reference that the
// engine's search, which takes runs of passes at once where nothing in them can count, must
// match bit for bit, progress lines included.

#include <cmath>
#include <limits>

#include "engine/catenary_span.h"
#include "engine/progress_lines.h"

namespace engine_test {

struct PlainLowPoint {
    // Horizontal feet from each support. One is negative when the low point lies beyond that
    // support, and the two add up to the span length.
    double leftSupportDistance = 0.0;
    double rightSupportDistance = 0.0;
    AcGePoint2d lowPoint;
};

inline PlainLowPoint plainLowPointWalk(const CatenarySpan& span, double tension) {
    const double length = span.spanLength;
    const double height = span.spanHeightDifference;
    const bool leftHigher = span.catenaryStartXY.y > span.catenaryEndXY.y;
    const bool leftLower = span.catenaryStartXY.y < span.catenaryEndXY.y;
    const double c = tension / span.weightPerFoot;
    const auto rise = [&](double d) {
        return c * (std::cosh(std::fabs(d) * span.weightPerFoot / tension) - 1.0);
    };
    struct Trial {
        double distance, left, right;
    };
    const auto evaluate = [&](double d) { return Trial{d, rise(d), rise(length - d)}; };
    const auto errorOf = [&](const Trial& t) {
        return std::fabs(std::fabs(t.left - t.right) - height);
    };

    double step = leftLower ? -length / 100.0 : length / 100.0;
    double x = length / 2.0;
    Trial current = evaluate(x);
    Trial best = current;
    double bestError = std::numeric_limits<double>::infinity();
    double previousMismatch = 0.0;
    int pass = 0;
    long passesMade = 0;
    for (;;) {
        const double error = errorOf(current);
        if (error <= 0.0001 * height) {
            best = current;
            break;
        }
        if (error < bestError) {
            best = current;
            bestError = error;
        }
        if (passesMade == 0 && tension > 0.0 &&
            !(std::isfinite(current.left) && std::isfinite(current.right))) {
            break;
        }
        if (x + step == x || passesMade >= 1'000'000) {
            break;
        }
        const double mismatch =
            (leftHigher ? current.left - current.right : current.right - current.left) - height;
        // After the first pass x is already one step past the trial being judged, so going back
        // two steps lands on the last trial before the crossing. previousMismatch keeps that
        // trial's sign, so the finer walk can detect the same crossing again.
        if ((previousMismatch < 0.0 && mismatch > 0.0) ||
            (previousMismatch > 0.0 && mismatch < 0.0)) {
            x -= 2.0 * step;
            step /= 100.0;
        } else {
            previousMismatch = mismatch;
        }
        // Mid-span is evaluated twice, because x advances only after the trial: pass 100 stands 99
        // steps from mid-span.
        current = evaluate(x);
        x += step;
        ++pass;
        ++passesMade;
        if (pass % 100 == 0) {
            fennimar::progress::printLowPointPass(pass, errorOf(current));
            if (pass > 5000) {
                pass = 0;
            }
        }
    }
    return {best.distance, length - best.distance,
            AcGePoint2d(span.catenaryStartXY.x + best.distance / span.xScaleFeetperInch,
                        span.catenaryStartXY.y - best.left / span.yScaleFeetperInch)};
}

}  // namespace engine_test
