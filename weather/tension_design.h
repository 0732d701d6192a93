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

// The everyday tension is the table's (the initial horizontal tension at the creep case); the
// tensions rise with it, and it is found to a hundredth of a pound. Fails with a message for the
// user when the table cannot be made (see sagTensionTable), when no case has a limit, when the
// limits do not bound the tension, or when a limit cannot be met at any everyday tension:
//     the limit of case "NESC heavy" (945 lb support, initial) cannot be met at any everyday
//     tension: at best it carries 1890 lb
[[nodiscard]] Result<TensionDesign> designTension(const Conductor& conductor, const SpanRun& run,
                                                  std::span<const WeatherCase> cases);

}  // namespace fennimar::weather
