#pragma once
// The last resort of the tension search when it runs out of passes.

namespace fennimar {

// The tension at which the straight line through (previousTension, previousLength) and
// (tension, length) reaches the target length. Two equal lengths give no line: the last
// tension stays.
[[nodiscard]] inline double interpolateTension(double previousTension, double previousLength,
                                               double tension, double length, double target) {
    if (length == previousLength) {
        return tension;
    }
    return previousTension +
           (target - previousLength) * (tension - previousTension) / (length - previousLength);
}

}  // namespace fennimar
