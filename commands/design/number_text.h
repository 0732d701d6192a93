#pragma once
// Numbers written back as they were given: the shortest fixed-point text that reads back as the
// same double ("0.0000103", "2500", "18.0915").

#include <string>

namespace fennimar {

[[nodiscard]] std::string shortestText(double value);

// The same with at least two decimals ("18.50", "30.00", "18.0915").
[[nodiscard]] std::string typedNumberText(double value);

}  // namespace fennimar
