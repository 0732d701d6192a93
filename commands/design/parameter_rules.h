#pragma once
// The values with which the line design would hang, break or come out plainly wrong without a
// word: a weight or a tension of 0 or less, a weight too light for the tension (a catenary
// constant above 10,000,000 ft, a cable hanging straight, whose searches take hours), a scale
// that truncates to 0, sag-table rows that never end or that could not be read back, whole
// numbers the records cannot hold (16 bits), fewer than one conductor (no load, or a negative
// one, on the poles), and a cable drawn with less sag than it will have (a negative creep, a
// maximum temperature below the minimum). Each parameter's rule is the one its row of the
// parameter table names.

#include <optional>
#include <string>

#include "parameters/parameter_table.h"
#include "parameters/span_parameters.h"

namespace fennimar {

struct ParameterProblem {
    ParameterRow parameter;
    std::string rule;  // what the value must be, to follow the name of its box
};

// The lowest sag-table temperature whose rows can be read back: a row's temperature at or below
// -270 reads as "no such row".
inline constexpr int kLowestReadableRowTemperature = -269;

// The first unsound value, taken in the order the parameters dialog reads its boxes
// (kExchangeOrder); nothing when all are sound.
[[nodiscard]] std::optional<ParameterProblem> findParameterProblem(
    const SpanParameters& parameters);

}  // namespace fennimar
