/*
 * Turns a conductor's curves or moduli into its tension at a given strain and temperature, and
 * back. tensionAt takes each part's thermal strain off the common strain, reads the stress from
 * the part's curve and final line, and adds the two tensions; strainAt inverts this numerically. A
 * state starts from initial or creepLoading, and finalFrom derives a final state from it by fixing
 * the point each part has reached. The constructor brings polynomials and linear moduli to the
 * same LoadingCurve form, so the code after it does not tell them apart.
 */
#include "weather/conductor_stretch.h"

#include <algorithm>
#include <boost/math/tools/toms748_solve.hpp>
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

namespace fennimar::weather {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Beyond this strain (percent) no published curve reaches; a polynomial goes on straight.
constexpr double kLongestCurveStrain = 5.0;
constexpr double kLinearReferenceTemperature = 60.0;

// The first strain in (0, kLongestCurveStrain] where the polynomial stops rising.
double endOfRise(const StrainPolynomial& polynomial) {
    constexpr double kStep = 0.005;
    double previous = 0.0;
    // The steps of 0.005 bracket the end of the rise and the bisection narrows it: a peak at 0.502
    // is first noticed at 0.505 and sought between 0.500 and 0.505.
    for (double strain = kStep; strain <= kLongestCurveStrain; strain += kStep) {
        if (polynomial.slopeAt(strain) <= 0.0) {
            double low = previous;
            double high = strain;
            for (int pass = 0; pass < 60; ++pass) {
                const double middle = (low + high) / 2.0;
                (polynomial.slopeAt(middle) > 0.0 ? low : high) = middle;
            }
            return low;
        }
        previous = strain;
    }
    return kLongestCurveStrain;
}

// The strain in [0, end] where a polynomial negative at 0 first reaches zero stress.
double firstZero(const StrainPolynomial& polynomial, double end) {
    if (polynomial.stressAt(0.0) >= 0.0) {
        return 0.0;
    }
    if (polynomial.stressAt(end) <= 0.0) {
        return end;
    }
    double low = 0.0;
    double high = end;
    for (int pass = 0; pass < 80; ++pass) {
        const double middle = (low + high) / 2.0;
        (polynomial.stressAt(middle) < 0.0 ? low : high) = middle;
    }
    return high;
}

// Lifts a value that is infinite to the largest finite one, for the root finder.
double finite(double value) {
    return std::clamp(value, -std::numeric_limits<double>::max(),
                      std::numeric_limits<double>::max());
}

}  // namespace

// Members are initialised in the order the class declares them, and this chain depends on it:
// endStrain_ bounds the search for slackStrain_ and fixes endStress_. Reordering the declarations
// would read unset values.
LoadingCurve::LoadingCurve(const StrainPolynomial& polynomial, double beyondSlope)
    : polynomial_(polynomial),
      endStrain_(endOfRise(polynomial)),
      slackStrain_(firstZero(polynomial, endStrain_)),
      endStress_(polynomial.stressAt(endStrain_)),
      beyondSlope_(beyondSlope) {}

// With endStrain_ infinite the line never passes to beyondSlope_, and with slackStrain_ left at 0
// it bears from startStrain on. A modulus of 10,000,000 psi becomes 100,000 psi per percent.
LoadingCurve LoadingCurve::straight(double modulus, double startStrain) {
    LoadingCurve curve;
    curve.polynomial_.a[1] = modulus / 100.0;
    curve.shift_ = startStrain;
    curve.endStrain_ = kInfinity;
    return curve;
}

double LoadingCurve::stressAt(double strain) const {
    const double onCurve = strain - shift_;
    // The negated test gives 0 for a NaN strain too, and returns at the start of a straight line
    // before an infinite coefficient could be multiplied by a strain of 0.
    if (!(onCurve > slackStrain_)) {
        return 0.0;
    }
    if (onCurve <= endStrain_) {
        return std::max(0.0, polynomial_.stressAt(onCurve));
    }
    return std::max(0.0, endStress_ + beyondSlope_ * (onCurve - endStrain_));
}

double PartStretch::stressAt(double strain) const {
    const double alongLoading = loading.stressAt(strain);
    if (!reached) {
        return alongLoading;
    }
    double alongFinal = reached->stress;
    if (strain > reached->strain) {
        // With an infinite slope the part cannot stretch along its final line: above the point the
        // loading curve decides, below it the stress is 0.
        alongFinal = std::isinf(finalSlope)
                         ? kInfinity
                         : reached->stress + finalSlope * (strain - reached->strain);
    } else if (strain < reached->strain) {
        alongFinal = std::isinf(finalSlope)
                         ? 0.0
                         : reached->stress - finalSlope * (reached->strain - strain);
    }
    return std::max(0.0, std::min(alongFinal, alongLoading));
}

ConductorStretch::ConductorStretch(const Conductor& conductor, bool creep)
    : totalArea_(conductor.totalArea) {
    parts_[0].thermalCoefficient = conductor.outerThermalCoefficient;
    parts_[1].thermalCoefficient = conductor.coreThermalCoefficient;
    if (const auto* curves = std::get_if<StressStrainCurves>(&conductor.stressStrain)) {
        referenceTemperature_ = curves->temperatureF;
        const auto setPart = [&](std::size_t index, const PartCurves& partCurves) {
            const double slope = partCurves.finalModulus / 100.0;
            // Kept even in the creep solve, because finalFrom makes the initial curve the upper
            // limit of the final state.
            initialCurves_.at(index) = LoadingCurve(partCurves.initial, slope);
            // A part published without a creep curve (a steel core) is taken not to creep.
            const StrainPolynomial& creepCurve =
                partCurves.creep.isZero() ? partCurves.initial : partCurves.creep;
            parts_.at(index).loading =
                creep ? LoadingCurve(creepCurve, slope) : initialCurves_.at(index);
            parts_.at(index).finalSlope = slope;
        };
        setPart(0, curves->outer);
        hasCore_ = !curves->core.initial.isZero();
        if (hasCore_) {
            setPart(1, curves->core);
        }
    } else if (const auto* moduli = std::get_if<LinearModuli>(&conductor.stressStrain)) {
        referenceTemperature_ = kLinearReferenceTemperature;
        double creepStrain = 0.0;
        if (const auto* strain = std::get_if<CreepStrain>(&moduli->creep)) {
            creepStrain = strain->percent;
        } else if (const auto* rise = std::get_if<CreepEquivalentTemperature>(&moduli->creep)) {
            creepStrain = conductor.outerThermalCoefficient * rise->degreesF * 100.0;
        }
        const auto setPart = [&](std::size_t index, const PartModuli& partModuli) {
            initialCurves_.at(index) = LoadingCurve::straight(partModuli.initial, 0.0);
            parts_.at(index).loading = creep
                                           ? LoadingCurve::straight(partModuli.initial, creepStrain)
                                           : initialCurves_.at(index);
            parts_.at(index).finalSlope = partModuli.final / 100.0;
        };
        setPart(0, moduli->outer);
        hasCore_ = moduli->core.initial > 0.0;
        if (hasCore_) {
            setPart(1, moduli->core);
        }
    }
}

ConductorStretch ConductorStretch::initial(const Conductor& conductor) {
    return {conductor, false};
}

ConductorStretch ConductorStretch::creepLoading(const Conductor& conductor) {
    return {conductor, true};
}

ConductorStretch ConductorStretch::finalFrom(double strain, double temperatureF) const {
    ConductorStretch result = *this;
    for (std::size_t index = 0; index < parts_.size(); ++index) {
        const Part which = index == 0 ? Part::outer : Part::core;
        const double onCurve = partStrain(which, strain, temperatureF);
        PartStretch& finalPart = result.parts_.at(index);
        // The point is read from this object's parts, not from the copy, so after a creep solve it
        // lies on the creep curve although the copy's loading becomes the initial curve.
        finalPart.reached = ReachedPoint{onCurve, parts_.at(index).stressAt(onCurve)};
        finalPart.loading = initialCurves_.at(index);
    }
    return result;
}

double ConductorStretch::partStrain(Part which, double strain, double temperatureF) const {
    // The 100 turns the thermal ratio into percent: at 50 F above the reference a coefficient of
    // 0.0000128 takes 0.064 off, so a strain of 0.100 leaves 0.036 on the part's curve.
    return strain - 100.0 * part(which).thermalCoefficient * (temperatureF - referenceTemperature_);
}

double ConductorStretch::partTension(Part which, double strain, double temperatureF) const {
    if (which == Part::core && !hasCore_) {
        return 0.0;
    }
    // Both parts' stresses refer to the total area, so the core's is multiplied by totalArea_ too
    // and not by the core area.
    return totalArea_ * part(which).stressAt(partStrain(which, strain, temperatureF));
}

double ConductorStretch::tensionAt(double strain, double temperatureF) const {
    return partTension(Part::outer, strain, temperatureF) +
           partTension(Part::core, strain, temperatureF);
}

double ConductorStretch::strainAt(double tension, double temperatureF) const {
    const auto excess = [&](double strain) {
        // An infinite modulus can make the tension infinite; clamping keeps the solver's
        // arithmetic on finite numbers.
        return finite(tensionAt(strain, temperatureF) - tension);
    };
    // Below the strain where the first part starts to bear, the conductor carries nothing.
    double low = std::min(partStrain(Part::outer, 0.0, temperatureF),
                          partStrain(Part::core, 0.0, temperatureF));
    double lowValue = excess(low);
    double step = 0.5;
    for (int pass = 0; pass < 200 && lowValue > 0.0; ++pass) {
        low -= step;
        step *= 2.0;
        lowValue = excess(low);
    }
    double high = low + 0.5;
    double highValue = excess(high);
    // low follows high, so the bracket is the last step alone: from low = 0 with step 0.5 it runs
    // 0 to 0.5, 0.5 to 1, 1 to 2, and so on.
    for (int pass = 0; pass < 200 && highValue < 0.0; ++pass) {
        low = high;
        lowValue = highValue;
        high += step;
        step *= 2.0;
        highValue = excess(high);
    }
    // Written as a negation so that NaN values end here as well. Callers have to test the result
    // for NaN.
    if (!(lowValue <= 0.0 && highValue >= 0.0 && low < high)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (lowValue == 0.0 || highValue == 0.0) {
        return lowValue == 0.0 ? low : high;
    }
    std::uintmax_t passes = 200;
    const auto [left, right] = boost::math::tools::toms748_solve(
        excess, low, high, lowValue, highValue,
        [](double a, double b) { return std::abs(b - a) < 1e-12; }, passes);
    return (left + right) / 2.0;
}

}  // namespace fennimar::weather
