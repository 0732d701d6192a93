#pragma once
// The load per foot of a conductor in a weather case: its weight and the ice on it downward,
// the wind on the iced diameter across, and the constant K added to their resultant.
//
// Units: lb/ft.

#include "weather/conductor.h"
#include "weather/weather_case.h"

namespace fennimar::weather {

// Glaze ice, lb/ft^3, as the National Electrical Safety Code's loading rules take it (Rule 250B;
// the figure the conductor handbooks' sag-tension chapters use too).
inline constexpr double kIceDensity = 57.0;

struct LoadPerFoot {
    double vertical = 0.0;    // weight + ice
    double horizontal = 0.0;  // wind on the iced diameter
    double resultant = 0.0;   // sqrt(vertical^2 + horizontal^2) + K
};

[[nodiscard]] LoadPerFoot loadPerFoot(const Conductor& conductor, const WeatherCase& weather);

}  // namespace fennimar::weather
