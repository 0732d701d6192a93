// Locating the low point: a stepping search with a shrinking step, from mid-span toward the lower
// support (and past it for a steep span, whose low point lies outside the span).

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/catenary_span.h"
#include "engine/progress_lines.h"

namespace {

// The heights must match to within this fraction of the height difference.
constexpr double kHeightTolerance = 0.0001;
// The first step is the span divided by kFirstStepDivisor; every reversal divides the step by
// kReversalStepDivisor.
constexpr double kFirstStepDivisor = 100.0;
constexpr double kReversalStepDivisor = 100.0;
constexpr int kProgressEvery = 100;
// The pass number in the progress line starts again after the line of the first multiple of
// kProgressEvery above kProgressRestartAfter.
constexpr int kProgressRestartAfter = 5000;
// Of the size of the heights, for their rounding (see takeQuietRun).
constexpr double kRoundingMargin = 1e-14;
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
    [[nodiscard]] double spanLength() const { return spanLength_; }
    [[nodiscard]] double heightDifference() const { return heightDifference_; }
    [[nodiscard]] double constant() const { return constant_; }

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

// How far the higher support's height above the trial low point exceeds the lower one's.
double heightGain(const Trial& trial, bool leftHigher) {
    return leftHigher ? trial.leftHeight - trial.rightHeight : trial.rightHeight - trial.leftHeight;
}

bool signChanged(double previous, double current) {
    return (previous < 0.0 && current > 0.0) || (previous > 0.0 && current < 0.0);
}

// The state after a run of passes taken at once.
struct QuietRun {
    double x = 0.0;  // the distance the next pass evaluates
    Trial last;      // the run's last trial
};

// Takes `passes` passes of the walk at once, evaluating only the first and the last trial, when
// the shape of the catenary shows that none of the passes in between could end the search, turn
// it back or print: the walk keeps its step away from mid-span toward the lower support, and
// there the gain in height of the higher support grows with every pass, by more each pass (it
// is convex in the distance), so every trial is nearer to matching than the one before and none
// reaches the height difference. The distances are added up pass by pass as the walk adds them,
// so the last trial is the very trial the walk would evaluate. Each test leaves a margin for the
// rounding of the heights; a run that needs it is refused, and the walk takes its passes one by
// one. Nothing when the run is refused.
std::optional<QuietRun> takeQuietRun(const LowPointSearch& search, const Trial& current, double x,
                                     double step, long passes, bool leftHigher,
                                     double heightTolerance) {
    // The first pass evaluates mid-span again, and gains nothing on the trial before it.
    if (passes < 2 || x == current.distance) {
        return std::nullopt;
    }
    const double midSpan = search.spanLength() / 2.0;
    const bool awayFromMidSpan = leftHigher ? (step > 0.0 && current.distance >= midSpan)
                                            : (step < 0.0 && current.distance <= midSpan);
    if (!awayFromMidSpan) {
        return std::nullopt;
    }
    double lastDistance = x;
    double next = x + step;
    for (long taken = 1; taken < passes; ++taken) {
        lastDistance = next;
        next += step;
    }
    // The walk stops, stuck, where an addition no longer moves x. Such an addition leaves x
    // where it is for good, so had any been stuck, the last would be stuck too.
    if (next + step == next) {
        return std::nullopt;
    }
    // The additions must keep the trials evenly spaced to far better than the margins below.
    if (!(std::fabs(step) >= 1e-6 * std::max(std::fabs(x), std::fabs(lastDistance)))) {
        return std::nullopt;
    }

    const Trial first = search.evaluate(x);
    const Trial last = search.evaluate(lastDistance);
    const double farthestArgument =
        std::max(std::fabs(lastDistance), std::fabs(search.spanLength() - lastDistance)) /
        search.constant();
    // A height c (cosh(d / c) - 1) is computed to within a few units in the last place of
    // c cosh(d / c), and (1 + d / c) times that with the rounding of d / c: the margin is some
    // fifteen times that bound.
    const double margin =
        kRoundingMargin *
        (search.constant() + last.leftHeight + last.rightHeight + search.heightDifference()) *
        (1.0 + farthestArgument);
    const double height = search.heightDifference();
    const bool quiet = heightGain(first, leftHigher) > margin &&
                       heightGain(last, leftHigher) - height < -margin &&
                       search.heightError(last) > heightTolerance + margin &&
                       search.heightError(current) - search.heightError(first) > 8.0 * margin;
    if (!quiet) {
        return std::nullopt;
    }
    return QuietRun{next, last};
}

}  // namespace

void CatenarySpan::solveLowPoint(double tension) {
    const double span = spanLength;
    const double heightDifference = spanHeightDifference;
    const bool leftHigher = catenaryStartXY.y > catenaryEndXY.y;
    const bool leftLower = catenaryStartXY.y < catenaryEndXY.y;
    const LowPointSearch search(span, heightDifference, tension, weightPerFoot);
    const double tolerance = kHeightTolerance * heightDifference;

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
        if (error <= tolerance) {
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
        const double mismatch = heightGain(current, leftHigher) - heightDifference;
        if (signChanged(previousMismatch, mismatch)) {
            // Back to the last distance on the old side, then on with a finer step.
            x -= 2.0 * step;
            step /= kReversalStepDivisor;
        } else {
            previousMismatch = mismatch;
            // The passes up to the next progress line, at once where nothing in them can count;
            // tried once a line, as a walk that is about to turn (most walks, within their first
            // hundred passes) would refuse the run at every pass.
            const long quietPasses =
                pass % kProgressEvery == 0
                    ? std::min<long>(kProgressEvery - 1, kPassBound - 1 - passesMade)
                    : 0;
            if (const std::optional<QuietRun> run =
                    takeQuietRun(search, current, x, step, quietPasses, leftHigher, tolerance)) {
                const QuietRun& taken = *run;
                x = taken.x;
                current = taken.last;
                pass += static_cast<int>(quietPasses);
                passesMade += quietPasses;
                // Every trial of the run was nearer to matching than the one before.
                const double lastError = search.heightError(current);
                if (lastError < bestError) {
                    best = current;
                    bestError = lastError;
                }
                previousMismatch = heightGain(current, leftHigher) - heightDifference;
            }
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
