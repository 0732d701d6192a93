// Locating the low point: a stepping search with a shrinking step, from mid-span toward the lower
// support (and past it for a steep span, whose low point lies outside the span).

#include <cmath>
#include <limits>

#include "engine/catenary_span.h"
#include "engine/progress_lines.h"

namespace {

// The heights must match to within this fraction of the height difference.
constexpr double kHeightTolerance = 0.0001;
// The first step is the span divided by kFirstStepDivisor; every reversal divides the step by
// kStepShrink.
constexpr double kFirstStepDivisor = 100.0;
constexpr double kStepShrink = 100.0;
constexpr int kProgressEvery = 100;
// The pass number in the progress line starts again after the line of the first multiple of
// kProgressEvery above kProgressRestartAfter.
constexpr int kProgressRestartAfter = 5000;
// Far beyond what any real span needs; only a degenerate span gets near it.
constexpr long kPassBound = 1'000'000;

// One evaluated trial: the distance e from the left support to the trial low point and the
// heights of the two supports above it.
struct Trial {
    double distance = 0.0;
    double leftHeight = 0.0;
    double rightHeight = 0.0;
};

class LowPointSearch {
  public:
    LowPointSearch(double spanLength, double heightDifference, double tension, double weight)
        : spanLength_(spanLength),
          heightDifference_(heightDifference),
          tension_(tension),
          weight_(weight),
          constant_(tension / weight) {}

    [[nodiscard]] Trial evaluate(double distance) const {
        return {distance, rise(distance), rise(spanLength_ - distance)};
    }
    [[nodiscard]] double heightError(const Trial& trial) const {
        return std::fabs(std::fabs(trial.leftHeight - trial.rightHeight) - heightDifference_);
    }

  private:
    [[nodiscard]] double rise(double distance) const {
        return constant_ * (std::cosh(std::fabs(distance) * weight_ / tension_) - 1.0);
    }

    double spanLength_;
    double heightDifference_;
    double tension_;
    double weight_;
    double constant_;
};

bool signChanged(double previous, double current) {
    return (previous < 0.0 && current > 0.0) || (previous > 0.0 && current < 0.0);
}

}  // namespace

void CatenarySpan::solveLowPoint(double tension) {
    const double span = spanLength;
    const double heightDifference = spanHeightDifference;
    const bool leftHigher = catenaryStartXY.y > catenaryEndXY.y;
    const bool leftLower = catenaryStartXY.y < catenaryEndXY.y;
    const LowPointSearch search(span, heightDifference, tension, weightPerFoot);

    // The low point lies nearer the lower support; x is measured from the left one.
    double step = span / kFirstStepDivisor;
    if (leftLower) {
        step = -step;
    }
    double x = span / 2.0;
    Trial current = search.evaluate(x);
    Trial best = current;
    double bestError = std::numeric_limits<double>::infinity();
    double previousMismatch = 0.0;
    int pass = 0;
    long passesMade = 0;

    for (;;) {
        const double error = search.heightError(current);
        if (error <= kHeightTolerance * heightDifference) {
            best = current;
            break;
        }
        if (error < bestError) {
            best = current;
            bestError = error;
        }
        // At a positive tension, heights that are not finite at mid-span, the first trial (they
        // overflow, or the tension itself has overflowed), are not finite at any distance: one
        // support always lies at least half the span from the trial low point. No trial can
        // match, and the search would only run to its pass bound. The tension search tries
        // such tensions on short spans strung tight.
        if (passesMade == 0 && tension > 0.0 &&
            !(std::isfinite(current.leftHeight) && std::isfinite(current.rightHeight))) {
            break;
        }
        // Stuck: the step no longer moves x (a height difference below what x can resolve, or
        // two supports above one another), or a degenerate span that never matches.
        if (x + step == x || passesMade >= kPassBound) {
            break;
        }

        // Negative while the trial is too near mid-span, positive once past the true low point.
        const double mismatch = (leftHigher ? current.leftHeight - current.rightHeight
                                            : current.rightHeight - current.leftHeight) -
                                heightDifference;
        if (signChanged(previousMismatch, mismatch)) {
            // Back to the last distance on the old side, then on with a finer step.
            x -= 2.0 * step;
            step /= kStepShrink;
        } else {
            previousMismatch = mismatch;
        }

        current = search.evaluate(x);
        x += step;

        ++pass;
        ++passesMade;
        if (pass % kProgressEvery == 0) {
            fennimar::progress::printLowPointPass(pass, search.heightError(current));
            if (pass > kProgressRestartAfter) {
                pass = 0;
            }
        }
    }

    leftSupportDistance = best.distance;
    rightSupportDistance = span - best.distance;
    catenaryLowPointXY = AcGePoint2d(catenaryStartXY.x + best.distance / xScaleFeetperInch,
                                     catenaryStartXY.y - best.leftHeight / yScaleFeetperInch);
}
