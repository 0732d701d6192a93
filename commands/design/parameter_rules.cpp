#include "commands/design/parameter_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace fennimar {

namespace {

constexpr std::int32_t kLowestStored = std::numeric_limits<std::int16_t>::min();
constexpr std::int32_t kHighestStored = std::numeric_limits<std::int16_t>::max();

bool storable(std::int32_t value) {
    return value >= kLowestStored && value <= kHighestStored;
}

bool positive(double value) {
    return std::isfinite(value) && value > 0.0;
}

std::optional<ParameterProblem> wholeNumberProblem(SpanParameter parameter, std::int32_t value) {
    if (!storable(value)) {
        return ParameterProblem{parameter, "must be a whole number from -32768 to 32767"};
    }
    return std::nullopt;
}

std::optional<ParameterProblem> sagTemperatureProblem(SpanParameter parameter, std::int32_t value) {
    if (auto problem = wholeNumberProblem(parameter, value)) {
        return problem;
    }
    if (value < kLowestReadableRowTemperature) {
        return ParameterProblem{parameter, "must be above -270"};
    }
    return std::nullopt;
}

std::optional<ParameterProblem> incrementProblem(const SpanParameters& parameters) {
    const SpanParameter parameter = SpanParameter::sagTableTempIncrement;
    const std::int32_t increment = parameters.sagTableTempIncrement;
    if (auto problem = wholeNumberProblem(parameter, increment)) {
        return problem;
    }
    const std::int32_t low = parameters.sagTableLowTemperature;
    const std::int32_t high = parameters.sagTableHighTemperature;
    if (low >= high) {
        return std::nullopt;
    }
    if (increment <= 0) {
        return ParameterProblem{parameter,
                                "must be greater than 0 while the low sag temperature is below "
                                "the high one"};
    }
    // The last row is the first temperature from the low one that is not below the high one.
    const std::int64_t steps = (std::int64_t{high} - low + increment - 1) / increment;
    const std::int64_t lastRow = low + steps * increment;
    if (lastRow > kHighestStored) {
        return ParameterProblem{parameter, "puts the last sag-table row above 32767"};
    }
    return std::nullopt;
}

std::optional<ParameterProblem> scaleProblem(SpanParameter parameter, double value) {
    if (!(std::isfinite(value) && value >= 1.0)) {
        return ParameterProblem{parameter, "must be at least 1"};
    }
    return std::nullopt;
}

std::optional<ParameterProblem> positiveProblem(SpanParameter parameter, double value) {
    if (!positive(value)) {
        return ParameterProblem{parameter, "must be greater than 0"};
    }
    return std::nullopt;
}

}  // namespace

std::optional<ParameterProblem> findParameterProblem(const SpanParameters& parameters) {
    using enum SpanParameter;
    const std::optional<ParameterProblem> problems[] = {
        positiveProblem(cableTension, parameters.cableTension),
        wholeNumberProblem(cableMaxTemperature, parameters.cableMaxTemperature),
        wholeNumberProblem(cableMinTemperature, parameters.cableMinTemperature),
        sagTemperatureProblem(sagTableHighTemperature, parameters.sagTableHighTemperature),
        sagTemperatureProblem(sagTableLowTemperature, parameters.sagTableLowTemperature),
        incrementProblem(parameters),
        scaleProblem(xScaleFeetperInch, parameters.xScaleFeetperInch),
        scaleProblem(yScaleFeetperInch, parameters.yScaleFeetperInch),
        wholeNumberProblem(noConductors, parameters.noConductors),
        positiveProblem(weightPerFoot, parameters.weightPerFoot),
    };
    const auto* const first = std::find_if(std::begin(problems), std::end(problems),
                                           [](const auto& problem) { return problem.has_value(); });
    return first == std::end(problems) ? std::nullopt : *first;
}

}  // namespace fennimar
