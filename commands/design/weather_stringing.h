#pragma once
// The rows a crew strings a line designed for the weather to: the conductor bare in still air,
// in its initial state (before creep), at temperatures of the crew's choosing. The run's ruling
// span is strung at the everyday tension at the creep case; at each temperature its horizontal
// tension follows from the change of state, and every span hangs at that tension, its sag its
// own catenary's under the bare weight.

#include <cstdint>
#include <span>
#include <vector>

#include "commands/design/stringing_rows.h"
#include "result/result.h"
#include "weather/conductor.h"
#include "weather/span_run.h"
#include "weather/weather_case.h"

namespace fennimar {

struct WeatherStringing {
    const weather::Conductor& conductor;
    weather::WeatherCase creepCase;  // the case the everyday tension holds at
    double everydayTension = 0.0;    // lb, horizontal, initial, at the creep case
    double coldest = 0.0;            // F: the design's temperatures, for withinDesign
    double hottest = 0.0;
};

// One list of rows per span, in the spans' order, numbered from 1; fails with the weather
// design's message when the table cannot be made.
[[nodiscard]] Result<std::vector<std::vector<StringingRow>>> weatherStringingRows(
    const WeatherStringing& design, std::span<const weather::SpanInput> spans,
    std::span<const std::int32_t> temperatures);

}  // namespace fennimar
