/*
 * Finds the tension at which a conductor's stretched length fits its catenary. hangConductor
 * brackets the root of LengthExcess over the logarithm of the tension, by doubling or halving from
 * the start tension, then narrows it with Boost's TOMS 748 solver. unstressedLength goes the other
 * way, from a known tension to the length.
 */
#include "weather/span_hang.h"

#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>

namespace fennimar::weather {

namespace {

// The conductor's length at its average tension over the catenary's, as a logarithm: negative
// while the catenary is longer than the conductor (the tension too low), rising with the tension.
struct LengthExcess {
    const ConductorStretch& stretch;
    double logUnstressed;
    SpanGeometry geometry;
    double load;
    double temperatureF;

    [[nodiscard]] Hang hangAt(double horizontalTension) const {
        Hang hang;
        hang.horizontalTension = horizontalTension;
        hang.shape = catenaryShape(geometry.span, geometry.rise, horizontalTension, load);
        hang.strain = stretch.strainAt(hang.shape.averageTension, temperatureF);
        return hang;
    }
    [[nodiscard]] double operator()(double logTension) const {
        const Hang hang = hangAt(std::exp(logTension));
        // An unstressed 1000 ft at 0.1 % strain is 1001 ft, so a catenary of 1001 ft gives 0.
        // log1p keeps the digits of small strains.
        return logUnstressed + std::log1p(hang.strain / 100.0) - std::log(hang.shape.length);
    }
};

}  // namespace

Result<Hang> hangConductor(const ConductorStretch& stretch, double unstressedLength,
                           SpanGeometry geometry, double load, double temperatureF,
                           double startTension) {
    const Failure tooShort{
        "no tension hangs the conductor in the span: it is shorter than the "
        "distance between the supports"};
    const Failure outOfRange{
        "no tension hangs the conductor in the span: its figures leave the "
        "range of numbers the design computes in"};
    const LengthExcess excess{stretch, std::log(unstressedLength), geometry, load, temperatureF};
    // No tension below this one (a sag of some 550 spans): the catenary's functions would soon
    // leave the doubles' range.
    const double lowest = std::log(load * geometry.span / 20.0);
    double low = std::max(std::log(startTension), lowest);
    double high = low;
    double lowValue = excess(low);
    double highValue = lowValue;
    constexpr double kStep = 0.6931471805599453;  // log 2
    constexpr int kDoublings = 80;
    if (lowValue < 0.0) {
        // Low follows high, so the bracket ends one doubling wide. After 80 doublings, a factor of
        // about 1.2e24, the conductor counts as too short.
        for (int pass = 0; highValue < 0.0; ++pass) {
            if (pass == kDoublings) {
                return tooShort;
            }
            low = high;
            lowValue = highValue;
            high += kStep;
            highValue = excess(high);
        }
    } else {
        // Halves the tension until the excess is no longer positive or the floor is reached.
        while (lowValue > 0.0 && low > lowest) {
            high = low;
            highValue = lowValue;
            low = std::max(low - kStep, lowest);
            lowValue = excess(low);
        }
    }
    // Negated so that a NaN at either end also fails, as does an excess still positive at the
    // floor.
    if (!(lowValue <= 0.0 && highValue >= 0.0)) {
        return outOfRange;
    }
    // An end that is exactly 0 is the answer itself, and the solver is skipped.
    double logTension = lowValue == 0.0 ? low : high;
    if (lowValue != 0.0 && highValue != 0.0) {
        // The solver stops at 200 passes or when the logarithms are within 1e-13, about 5e-10 lb
        // at 5000 lb.
        std::uintmax_t passes = 200;
        const auto [left, right] = boost::math::tools::toms748_solve(
            excess, low, high, lowValue, highValue,
            [](double a, double b) { return std::abs(b - a) < 1e-13; }, passes);
        logTension = (left + right) / 2.0;
    }
    const Hang hang = excess.hangAt(std::exp(logTension));
    if (!std::isfinite(hang.horizontalTension) || !std::isfinite(hang.shape.supportTension) ||
        !std::isfinite(hang.shape.sag) || !std::isfinite(hang.strain)) {
        return outOfRange;
    }
    return hang;
}

double unstressedLength(const ConductorStretch& stretch, SpanGeometry geometry, double load,
                        double temperatureF, double horizontalTension) {
    const CatenaryShape shape =
        catenaryShape(geometry.span, geometry.rise, horizontalTension, load);
    // Undoes the stretch that LengthExcess applies: 1001 ft at 0.1 % strain gives back 1000 ft.
    return shape.length / (1.0 + stretch.strainAt(shape.averageTension, temperatureF) / 100.0);
}

}  // namespace fennimar::weather
