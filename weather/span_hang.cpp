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
        return logUnstressed + std::log1p(hang.strain / 100.0) - std::log(hang.shape.length);
    }
};

}  // namespace

std::optional<Hang> hangConductor(const ConductorStretch& stretch, double unstressedLength,
                                  SpanGeometry geometry, double load, double temperatureF,
                                  double startTension) {
    const LengthExcess excess{stretch, std::log(unstressedLength), geometry, load, temperatureF};
    // No tension below this one: the catenary's functions would leave the doubles' range.
    const double lowest = std::log(load * geometry.span / 600.0);
    double low = std::max(std::log(startTension), lowest);
    double high = low;
    double lowValue = excess(low);
    double highValue = lowValue;
    constexpr double kStep = 0.6931471805599453;  // log 2
    constexpr int kDoublings = 80;
    if (lowValue < 0.0) {
        for (int pass = 0; highValue < 0.0; ++pass) {
            if (pass == kDoublings) {
                return std::nullopt;
            }
            low = high;
            lowValue = highValue;
            high += kStep;
            highValue = excess(high);
        }
    } else {
        while (lowValue > 0.0 && low > lowest) {
            high = low;
            highValue = lowValue;
            low = std::max(low - kStep, lowest);
            lowValue = excess(low);
        }
        if (lowValue > 0.0) {
            return std::nullopt;
        }
    }
    if (lowValue == 0.0 || highValue == 0.0) {
        return excess.hangAt(std::exp(lowValue == 0.0 ? low : high));
    }
    std::uintmax_t passes = 200;
    const auto [left, right] = boost::math::tools::toms748_solve(
        excess, low, high, lowValue, highValue,
        [](double a, double b) { return std::abs(b - a) < 1e-13; }, passes);
    return excess.hangAt(std::exp((left + right) / 2.0));
}

double unstressedLength(const ConductorStretch& stretch, SpanGeometry geometry, double load,
                        double temperatureF, double horizontalTension) {
    const CatenaryShape shape =
        catenaryShape(geometry.span, geometry.rise, horizontalTension, load);
    return shape.length / (1.0 + stretch.strainAt(shape.averageTension, temperatureF) / 100.0);
}

}  // namespace fennimar::weather
