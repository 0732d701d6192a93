#pragma once
// What the weather design refuses before it computes: a conductor, spans or cases that cannot
// make a table, each with a message for the user.

#include <span>

#include "result/result.h"
#include "weather/conductor.h"
#include "weather/span_run.h"
#include "weather/weather_case.h"

namespace fennimar::weather {

// Dimensions above 0 (the core's at least 0 and below the total), finite figures, a stress-strain
// behaviour known with rising curves or moduli above 0.
[[nodiscard]] Result<void> checkConductor(const Conductor& conductor);
// At least one span, each longer than 0 ft, every figure finite.
[[nodiscard]] Result<void> checkSpans(const SpanRun& run);
// At least one case; finite temperatures; ice, wind and K at least 0; limits above 0; at most one
// creep case.
[[nodiscard]] Result<void> checkCases(std::span<const WeatherCase> cases);
// The three above in turn: the first failure.
[[nodiscard]] Result<void> checkDesignInput(const Conductor& conductor, const SpanRun& run,
                                            std::span<const WeatherCase> cases);

}  // namespace fennimar::weather
