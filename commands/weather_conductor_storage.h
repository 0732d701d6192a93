#pragma once
// The conductor of a line designed for the weather, as its record stores it and back again.

#include "records/weather_conductor_record.h"
#include "weather/conductor.h"
#include "weather/weather_case.h"

namespace fennimar {

// What the stored conductor gives back: the conductor, and the everyday tension at the creep
// case from which any state of the line follows.
struct StoredDesign {
    weather::Conductor conductor;
    weather::WeatherCase creepCase;
    double everydayTension = 0.0;
    double coldest = 0.0;
    double hottest = 0.0;
};

[[nodiscard]] StoredConductor storedConductor(const StoredDesign& design);
[[nodiscard]] StoredDesign storedDesign(const StoredConductor& stored);

}  // namespace fennimar
