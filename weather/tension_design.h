#pragma once
// The design of a conductor's tension: the largest everyday tension at which every limit of the
// weather cases holds, and the limit that then governs.

#include <cstddef>
#include <span>
#include <string>

#include "result/result.h"
#include "weather/conductor.h"
#include "weather/sag_tension_table.h"
#include "weather/span_run.h"
#include "weather/weather_case.h"

namespace fennimar::weather {

struct TensionDesign {
    SagTensionTable table;          // at the everyday tension found
    std::size_t governingCase = 0;  // the case whose limit is met exactly
    double governingLimit = 0.0;    // that limit in lb
};

// Fails with a message for the user when the table cannot be made (see sagTensionTable), when no
// case has a limit, or when a limit cannot be met at any everyday tension: the message names the
// case ("the limit of case "..." (... lb) cannot be met: ...").
[[nodiscard]] Result<TensionDesign> designTension(const Conductor& conductor, const SpanRun& run,
                                                  std::span<const WeatherCase> cases);

}  // namespace fennimar::weather
