/*
 * Tests a conductor, a span run and the weather cases for figures that cannot be computed with,
 * and turns the first bad one into a Failure whose text names the item. checkDesignInput runs the
 * three public checks in the order conductor, spans, cases and stops at the first failure.
 * checkConductor looks at the plain figures first, then hands the stress-strain variant to
 * checkCurves or checkModuli by the alternative it holds. The checks keep no state and change
 * nothing, so each can also be called alone.
 */
#include "weather/input_check.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <variant>

namespace fennimar::weather {

namespace {

// The shortest text that reads back as the value, whatever the locale.
std::string number(double value) {
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 are enough and the error code needs no look.
    std::array<char, 32> text{};
    auto* const end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    // to_chars writes no terminating null, so the string is built from the pair of pointers.
    return {text.data(), end};
}

Failure positiveRequired(const std::string& what, double value) {
    return Failure{what + " must be a number above 0, not " + number(value)};
}

bool positive(double value) {
    // The finite test is needed beside the comparison, as infinity is also above 0.
    return std::isfinite(value) && value > 0.0;
}
bool notNegative(double value) {
    return std::isfinite(value) && value >= 0.0;
}

// A modulus may be infinite (a part that does not stretch), not 0 or less.
bool modulusSound(double modulus) {
    return !std::isnan(modulus) && modulus > 0.0;
}

bool polynomialFinite(const StrainPolynomial& polynomial) {
    return std::ranges::all_of(polynomial.a, [](double each) { return std::isfinite(each); });
}

// A loading curve must rise where it bears: at 0.1 % strain, the lowest strain every published
// curve covers.
bool polynomialRises(const StrainPolynomial& polynomial) {
    // The coefficients are tested first because an infinite one could still give a slope above 0.
    return polynomialFinite(polynomial) && polynomial.slopeAt(0.1) > 0.0;
}

// The outer strands must pass in full; the core is looked at only when it has an initial curve, so
// a conductor of one material gets through.
Result<void> checkCurves(const std::string& name, const StressStrainCurves& curves) {
    const std::string set = "the stress-strain curves of " + name;
    if (!std::isfinite(curves.temperatureF)) {
        return Failure{set + " have no temperature"};
    }
    if (!polynomialRises(curves.outer.initial)) {
        return Failure{set + ": the outer strands' initial curve does not rise"};
    }
    // A zero creep polynomial stands for no creep curve. Its slope is 0, so without this exception
    // the rise test would refuse it.
    if (!curves.outer.creep.isZero() && !polynomialRises(curves.outer.creep)) {
        return Failure{set + ": the outer strands' creep curve does not rise"};
    }
    if (!positive(curves.outer.finalModulus)) {
        return positiveRequired(set + ": the outer strands' final modulus",
                                curves.outer.finalModulus);
    }
    // A zero initial curve means no core: its creep curve and final modulus are then not looked
    // at.
    if (!curves.core.initial.isZero()) {
        if (!polynomialRises(curves.core.initial)) {
            return Failure{set + ": the core's initial curve does not rise"};
        }
        // A core without a creep curve is accepted, as sets with a single creep curve for the
        // whole conductor leave it so.
        if (!curves.core.creep.isZero() && !polynomialRises(curves.core.creep)) {
            return Failure{set + ": the core's creep curve does not rise"};
        }
        if (!positive(curves.core.finalModulus)) {
            return positiveRequired(set + ": the core's final modulus", curves.core.finalModulus);
        }
    }
    return {};
}

Result<void> checkModuli(const std::string& name, const LinearModuli& moduli) {
    if (!modulusSound(moduli.outer.initial) || !modulusSound(moduli.outer.final)) {
        return Failure{"the moduli of " + name + " must be above 0"};
    }
    // An initial modulus of exactly 0 means no core and skips the test. A negative one or a NaN
    // differs from 0, so it goes on to modulusSound and is refused.
    if (moduli.core.initial != 0.0 &&
        (!modulusSound(moduli.core.initial) || !modulusSound(moduli.core.final))) {
        return Failure{"the core moduli of " + name + " must be above 0"};
    }
    // get_if gives null when the creep is held as another alternative, so at most one of this test
    // and the next applies.
    if (const auto* strain = std::get_if<CreepStrain>(&moduli.creep);
        strain != nullptr && !notNegative(strain->percent)) {
        return Failure{"the creep strain of " + name + " must be a number, at least 0"};
    }
    if (const auto* rise = std::get_if<CreepEquivalentTemperature>(&moduli.creep);
        rise != nullptr && !notNegative(rise->degreesF)) {
        return Failure{"the creep's equivalent temperature of " + name +
                       " must be a number, at least 0"};
    }
    return {};
}

}  // namespace

Result<void> checkConductor(const Conductor& conductor) {
    const std::string name = conductor.codeWord.empty() ? "the conductor" : conductor.codeWord;
    if (!positive(conductor.diameter)) {
        return positiveRequired("the diameter of " + name, conductor.diameter);
    }
    if (!positive(conductor.totalArea)) {
        return positiveRequired("the area of " + name, conductor.totalArea);
    }
    // The core may be 0 but not equal to the total, which would leave no area for the outer
    // strands: with a total of 0.5, a core of 0.5 is refused.
    if (!notNegative(conductor.coreArea) || conductor.coreArea >= conductor.totalArea) {
        return Failure{"the core area of " + name + " must be at least 0 and below its area, not " +
                       number(conductor.coreArea)};
    }
    if (!positive(conductor.weightPerFoot)) {
        return positiveRequired("the weight of " + name, conductor.weightPerFoot);
    }
    // The table divides tensions by this strength to get percentages, so 0 cannot be let through.
    if (!positive(conductor.ratedStrength)) {
        return positiveRequired("the rated strength of " + name, conductor.ratedStrength);
    }
    // Only finiteness is asked here: a coefficient of 0 or below passes.
    if (!std::isfinite(conductor.outerThermalCoefficient) ||
        !std::isfinite(conductor.coreThermalCoefficient)) {
        return Failure{"the thermal coefficients of " + name + " must be numbers"};
    }
    if (const auto* curves = std::get_if<StressStrainCurves>(&conductor.stressStrain)) {
        return checkCurves(name, *curves);
    }
    if (const auto* moduli = std::get_if<LinearModuli>(&conductor.stressStrain)) {
        return checkModuli(name, *moduli);
    }
    // Reached when the variant holds neither curves nor moduli.
    return Failure{"no stress-strain behaviour is known for " + name +
                   ": its stretch under tension cannot be computed"};
}

Result<void> checkSpans(const SpanRun& run) {
    if (run.spans.empty()) {
        return Failure{"no span given"};
    }
    for (std::size_t index = 0; index < run.spans.size(); ++index) {
        const SpanInput& span = run.spans[index];
        // Messages count spans from 1, so index 0 of a run of three is "span 1"; a lone span gets
        // no number.
        const std::string which =
            run.spans.size() == 1 ? std::string("the span") : "span " + std::to_string(index + 1);
        if (!positive(span.length)) {
            return Failure{which + " must be longer than 0 ft, not " + number(span.length)};
        }
        // A rise may be negative, when the right support is the lower one, so its sign is not
        // tested.
        if (!std::isfinite(span.rise)) {
            return Failure{"the rise of " + which + " must be a number"};
        }
    }
    return {};
}

Result<void> checkCases(std::span<const WeatherCase> cases) {
    if (cases.empty()) {
        return Failure{"no weather case given"};
    }
    std::size_t creepCases = 0;
    for (const WeatherCase& weather : cases) {
        const std::string which = "case \"" + weather.name + "\"";
        if (!std::isfinite(weather.temperatureF)) {
            return Failure{"the temperature of " + which + " must be a number"};
        }
        if (!notNegative(weather.ice) || !notNegative(weather.wind) || !notNegative(weather.k)) {
            return Failure{"the ice, wind and K of " + which + " must be numbers, at least 0"};
        }
        // The limit is optional, and a case without one skips this test.
        if (weather.limit && !positive(weather.limit->amount)) {
            return positiveRequired("the limit of " + which, weather.limit->amount);
        }
        // The marks are counted to the end of the list, so that the message below can say how many
        // there are.
        creepCases += weather.isCreepCase ? 1 : 0;
    }
    if (creepCases > 1) {
        return Failure{"only one case can be the creep case, not " + std::to_string(creepCases)};
    }
    return {};
}

Result<void> checkDesignInput(const Conductor& conductor, const SpanRun& run,
                              std::span<const WeatherCase> cases) {
    if (auto checked = checkConductor(conductor); !checked) {
        return checked;
    }
    if (auto checked = checkSpans(run); !checked) {
        return checked;
    }
    return checkCases(cases);
}

}  // namespace fennimar::weather
