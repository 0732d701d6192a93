/*
 * Bare and iced diameters, both turned into feet first, give the load per foot as vertical and
 * horizontal parts and their resultant.
 */
#include "weather/conductor_load.h"

#include <cmath>
#include <numbers>

namespace fennimar::weather {

LoadPerFoot loadPerFoot(const Conductor& conductor, const WeatherCase& weather) {
    constexpr double kInchesPerFoot = 12.0;
    const double bare = conductor.diameter / kInchesPerFoot;
    // Ice adds its thickness on both sides: 1 in with 0.5 in of ice gives 2 in.
    const double iced = (conductor.diameter + 2.0 * weather.ice) / kInchesPerFoot;
    const double iceArea = std::numbers::pi / 4.0 * (iced * iced - bare * bare);  // ft^2
    LoadPerFoot load;
    load.vertical = conductor.weightPerFoot + kIceDensity * iceArea;
    load.horizontal = weather.wind * iced;
    load.resultant = std::hypot(load.vertical, load.horizontal) + weather.k;
    return load;
}

}  // namespace fennimar::weather
