#pragma once
// The design of a whole pole line for the weather, free of the host.
//
// The picked points, left to right, make one run of suspension spans: the tension that meets
// every limit of the criteria is found for the run's ruling span, and every span hangs at the
// ruling span's horizontal tension in each case and state. Each span is drawn at its largest
// final sag, in the hottest case or the iced case, whichever sags more; its sag-table rows are
// the initial, bare state at the stringing temperatures, the state the crew strings it in; its
// pole loads come from the loaded cases: the vertical loads from the heaviest load, the
// transverse ones from the strongest wind on the (iced) conductor.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "commands/design/result_row.h"
#include "host/acge.h"
#include "result/result.h"
#include "weather/conductor.h"
#include "weather/tension_design.h"
#include "weather/weather_case.h"

namespace fennimar {

struct WeatherLineInput {
    std::vector<AcGePoint2d> points;  // the attachment points, drawing units, left to right
    double xScaleFeetperInch = 0.0;   // whole feet per drawing unit
    double yScaleFeetperInch = 0.0;
    std::vector<std::int32_t> stringingTemperatures;  // deg F, rising
};

struct WeatherSpan {
    AcGePoint2d left;  // drawing units
    AcGePoint2d right;
    double length = 0.0;  // ft, horizontal
    double rise = 0.0;    // ft, the right point's height above the left one's
    // The state the cable is drawn in.
    std::size_t drawnCase = 0;
    weather::ConductorState drawnState = weather::ConductorState::finalCreep;
    double drawnTension = 0.0;  // lb, horizontal
    double drawnLoad = 0.0;     // lb/ft, resultant
    double drawnSag = 0.0;      // ft
    std::vector<ResultRow> stringingRows;
    // The loads of one conductor on the span's poles, lb.
    double leftVertical = 0.0;
    double rightVertical = 0.0;
    double leftTransverse = 0.0;
    double rightTransverse = 0.0;
};

struct WeatherLine {
    weather::TensionDesign design;
    // The case the everyday tension holds at (the criteria's creep case, or the conductor bare in
    // still air at 60 F), and the design's temperatures from its coldest case to its hottest.
    weather::WeatherCase creepCase;
    double coldest = 0.0;
    double hottest = 0.0;
    std::size_t heaviestLoadCase = 0;          // whose load gives the vertical pole loads
    std::optional<std::size_t> strongestWind;  // whose wind gives the transverse ones; none calm
    std::vector<WeatherSpan> spans;            // left to right
};

// The stringing temperatures the sag-table rows are given at: the crew's season unless they give
// another (commands/design/stringing_rows.h), 0 F to 120 F in steps of 10 F.
[[nodiscard]] std::vector<std::int32_t> defaultStringingTemperatures();

// Fails with the weather design's message (a conductor that cannot be designed, limits no
// tension meets, with the case) or when fewer than two points, or two with the same x, are given.
[[nodiscard]] Result<WeatherLine> designWeatherLine(const weather::Conductor& conductor,
                                                    std::span<const weather::WeatherCase> cases,
                                                    const WeatherLineInput& input);

}  // namespace fennimar
