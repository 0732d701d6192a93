// Cable length from tension, and the tension search that goes the other way: a longer cable
// sags more and carries less tension, so the search lowers the tension while the cable is too
// short, with a step that shrinks tenfold from pass to pass.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/catenary_span.h"
#include "engine/progress_lines.h"
#include "engine/tension_interpolation.h"

namespace {

constexpr double kFirstTensionStep = 100.0;  // lb; a tenth of it is the first pass's step
// Each pass, and each walk that would reach a tension of 0, multiplies the step by this.
constexpr double kFinerStepFactor = 0.1;
constexpr double kStepGrowth = 2.0;
// A grown step lowers the tension by at most this fraction of it.
constexpr double kLargestStepOfTension = 0.25;
// Relative length tolerance: of the target for the step doubling, of the length for
// convergence.
constexpr double kLengthTolerance = 0.000001;
constexpr int kPassLimit = 2000;
constexpr int kProgressEvery = 100;
// 2^64 times the start tension is beyond anything a cable carries.
constexpr int kMaxTensionDoublings = 64;

}  // namespace

void CatenarySpan::computeArcLengths(double tension) {
    const double constant = tension / weightPerFoot;
    leftArcLength = constant * std::sinh(std::fabs(leftSupportDistance) * weightPerFoot / tension);
    rightArcLength =
        constant * std::sinh(std::fabs(rightSupportDistance) * weightPerFoot / tension);
    totalCableLength = leftArcLength + rightArcLength;
    // A low point outside the span: the cable is the difference of the two arcs.
    if (leftSupportDistance < 0.0) {
        totalCableLength = rightArcLength - leftArcLength;
    }
    if (rightSupportDistance < 0.0) {
        totalCableLength = leftArcLength - rightArcLength;
    }
}

void CatenarySpan::solveTensionForLength(double startTension) {
    const double target = totalCableLength;
    // Nothing strings a cable no longer than the chord, and a catenary with supports above one
    // another has no horizontal extent for its length to follow the tension.
    if (target <= chordLength() || spanLength <= 0.0) {
        tensionSearchResult = TensionSearchResult::unattainable;
        return;
    }

    double tension = startTension;
    // The first length comes from the low point located before the call.
    computeArcLengths(tension);
    if (totalCableLength > target && !raiseTensionUntilNoLongerThan(target, tension)) {
        totalCableLength = target;
        tensionSearchResult = TensionSearchResult::unattainable;
        return;
    }
    searchTensionDownFrom(target, tension);
}

bool CatenarySpan::raiseTensionUntilNoLongerThan(double target, double& tension) {
    double lastLength = std::numeric_limits<double>::infinity();
    for (int doubling = 0; doubling < kMaxTensionDoublings; ++doubling) {
        tension *= 2.0;
        solveLowPoint(tension);
        computeArcLengths(tension);
        if (totalCableLength <= target) {
            return true;
        }
        // Tightening no longer shortens the cable: the target lies within the length
        // resolution of the low point above the chord.
        if (!(totalCableLength < lastLength)) {
            return false;
        }
        lastLength = totalCableLength;
    }
    return false;
}

void CatenarySpan::searchTensionDownFrom(double target, double tension) {
    const double growthTolerance = kLengthTolerance * target;
    double step = kFirstTensionStep;
    double previousLength = 0.0;
    int pass = 0;
    tensionSearchResult = TensionSearchResult::converged;

    for (;;) {
        step *= kFinerStepFactor;
        if (std::fabs(totalCableLength - previousLength) < growthTolerance) {
            step *= kStepGrowth;
        }
        // Walk down while the cable is too short. A trial tension never reaches 0: the walk
        // goes back to one step above the last trial and continues with a finer step.
        while (totalCableLength < target) {
            tension -= step;
            if (tension <= 0.0) {
                tension += 2.0 * step;
                step *= kFinerStepFactor;
            }
            solveLowPoint(tension);
            computeArcLengths(tension);
            // A step too small to change the length noticeably grows again, but never beyond
            // a fraction of the tension: a step larger than the tension would send the walk
            // back up (by the rule above) instead of down, and on a cable strung almost
            // straight, whose length hardly follows the tension, the walk would climb without
            // end.
            if (std::fabs(totalCableLength - previousLength) < growthTolerance) {
                step = std::min(step * kStepGrowth, kLargestStepOfTension * tension);
            }
            previousLength = totalCableLength;
        }
        if (std::fabs(target - totalCableLength) < kLengthTolerance * totalCableLength) {
            break;
        }

        // Two steps back up, onto the short side again, for the next, finer pass.
        const double previousTension = tension;
        tension += 2.0 * step;
        solveLowPoint(tension);
        computeArcLengths(tension);

        ++pass;
        if (pass % kProgressEvery == 0) {
            fennimar::progress::printTensionPass(pass);
        }
        if (pass > kPassLimit) {
            fennimar::progress::printCableLengthDifference(pass, totalCableLength - target);
            tension = fennimar::interpolateTension(previousTension, previousLength, tension,
                                                   totalCableLength, target);
            tensionSearchResult = TensionSearchResult::passLimit;
            break;
        }
    }

    cableTension = tension;
    totalCableLength = target;
}
