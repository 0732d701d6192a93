#include "commands/design/parameter_rules.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <variant>

namespace fennimar {

namespace {

constexpr std::int32_t kLowestStored = std::numeric_limits<std::int16_t>::min();
constexpr std::int32_t kHighestStored = std::numeric_limits<std::int16_t>::max();

using Rule = std::optional<std::string>;

std::int32_t wholeNumberOf(const SpanParameters& parameters, const ParameterRow& row) {
    return parameters.*std::get<std::int32_t SpanParameters::*>(row.member);
}

double realOf(const SpanParameters& parameters, const ParameterRow& row) {
    return parameters.*std::get<double SpanParameters::*>(row.member);
}

// The largest catenary constant (tension / weight, in feet) the design takes. Beyond it a cable
// hangs straight to within a fraction of an inch over any span (1000 ft sag 0.15 in), and its
// searches walk it for minutes or hours; tight real cables stay below 100,000 ft.
constexpr double kLargestCatenaryConstant = 1e7;

Rule cableWeightRule(const SpanParameters& parameters, double weight) {
    if (!std::isfinite(weight) || weight <= 0.0) {
        return "must be greater than 0";
    }
    if (parameters.cableTension / weight > kLargestCatenaryConstant) {
        return "must be at least a ten-millionth of the Maximum Tension (a lighter cable would "
               "hang straight)";
    }
    return std::nullopt;
}

Rule storableRule(std::int32_t value) {
    if (value < kLowestStored || value > kHighestStored) {
        return "must be a whole number from -32768 to 32767";
    }
    return std::nullopt;
}

Rule maximumTemperatureRule(const SpanParameters& parameters, std::int32_t value) {
    if (Rule rule = storableRule(value)) {
        return rule;
    }
    // A cable drawn colder than it was strung shows less sag than it will have.
    if (value < parameters.cableMinTemperature) {
        return "must not be below the minimum temperature";
    }
    return std::nullopt;
}

Rule countRule(std::int32_t value) {
    if (Rule rule = storableRule(value)) {
        return rule;
    }
    if (value < 1) {
        return "must be at least 1";
    }
    return std::nullopt;
}

Rule sagTemperatureRule(std::int32_t value) {
    if (Rule rule = storableRule(value)) {
        return rule;
    }
    if (value < kLowestReadableRowTemperature) {
        return "must be above -270";
    }
    return std::nullopt;
}

Rule incrementRule(const SpanParameters& parameters, std::int32_t increment) {
    if (Rule rule = storableRule(increment)) {
        return rule;
    }
    const std::int32_t low = parameters.sagTableLowTemperature;
    const std::int32_t high = parameters.sagTableHighTemperature;
    if (low >= high) {
        return std::nullopt;
    }
    if (increment <= 0) {
        return "must be greater than 0 while the low sag temperature is below the high one";
    }
    // The last row is the first temperature from the low one that is not below the high one.
    const std::int64_t steps = (std::int64_t{high} - low + increment - 1) / increment;
    const std::int64_t lastRow = low + steps * increment;
    if (lastRow > kHighestStored) {
        return "puts the last sag-table row above 32767";
    }
    return std::nullopt;
}

// What the value of the row's parameter must be, when it is not.
Rule brokenRule(const SpanParameters& parameters, const ParameterRow& row) {
    switch (row.rule) {
        case ParameterRule::anyValue:
            return std::nullopt;
        case ParameterRule::aboveZero: {
            const double value = realOf(parameters, row);
            return std::isfinite(value) && value > 0.0 ? Rule() : "must be greater than 0";
        }
        case ParameterRule::cableWeight:
            return cableWeightRule(parameters, realOf(parameters, row));
        case ParameterRule::notNegative: {
            const double value = realOf(parameters, row);
            return std::isfinite(value) && value >= 0.0 ? Rule() : "must be 0 or more";
        }
        case ParameterRule::wholeFeetScale: {
            const double value = realOf(parameters, row);
            return std::isfinite(value) && value >= 1.0 ? Rule() : "must be at least 1";
        }
        case ParameterRule::storable:
            return storableRule(wholeNumberOf(parameters, row));
        case ParameterRule::maximumTemperature:
            return maximumTemperatureRule(parameters, wholeNumberOf(parameters, row));
        case ParameterRule::count:
            return countRule(wholeNumberOf(parameters, row));
        case ParameterRule::sagTemperature:
            return sagTemperatureRule(wholeNumberOf(parameters, row));
        case ParameterRule::sagIncrement:
            return incrementRule(parameters, wholeNumberOf(parameters, row));
    }
    return std::nullopt;
}

}  // namespace

std::optional<ParameterProblem> findParameterProblem(const SpanParameters& parameters) {
    for (const ParameterRow& row : kExchangeRows) {
        // cppcheck-suppress useStlAlgorithm ; the rule found is the result, not the row
        if (Rule rule = brokenRule(parameters, row)) {
            return ParameterProblem{row, std::move(*rule)};
        }
    }
    return std::nullopt;
}

}  // namespace fennimar
