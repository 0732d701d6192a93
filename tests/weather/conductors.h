#pragma once
// Conductors and weather cases the weather tests share, each figure with its source.

#include <algorithm>
#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "weather/conductor.h"
#include "weather/weather_case.h"

namespace weather_test {

using fennimar::weather::Conductor;
using fennimar::weather::StressStrainCurves;
using fennimar::weather::WeatherCase;

// 26/7 ACSR, Aluminum Association (1974) as printed in Douglass and Thrash, "Sag and Tension of
// Conductor" (Electric Power Generation, Transmission, and Distribution, CRC Press), Fig. 14.7:
// initial aluminium Y = -512 + 4.902e4 X - 1.18e4 X^2 - 5.76e4 X^3, initial steel
// Y = 37.15e3 X, final aluminium slope 68.95e3, final steel slope 38.60e3 psi per percent, ten-year
// creep Y = 53.45e3 X of the whole conductor, test temperature 70 to 75 F (taken as 72.5 F).
// The creep curve is the whole conductor's; the steel core is taken not to creep, so the outer
// strands' creep curve is the whole's less the steel's initial line, term by term, as the
// figure's initial curves are split.
inline StressStrainCurves acsr26x7() {
    StressStrainCurves curves;
    curves.name = "26/7 ACSR";
    curves.temperatureF = 72.5;
    curves.outer.initial.a = {-512.0, 49020.0, -11800.0, -57600.0, 0.0};
    curves.outer.creep.a = {0.0, 53450.0 - 37150.0, 0.0, 0.0, 0.0};
    curves.outer.finalModulus = 68.95e5;
    curves.core.initial.a = {0.0, 37150.0, 0.0, 0.0, 0.0};
    curves.core.finalModulus = 38.60e5;
    return curves;
}

// Drake, 795 kcmil 26/7 ACSR, as the same handbook chapter gives it: diameter 1.108 in, area
// 0.7264 in^2 (steel 0.1019), 1.094 lb/ft, rated strength 31,500 lb, aluminium 12.8e-6 and steel
// 6.4e-6 per F.
inline Conductor drake() {
    Conductor drake;
    drake.codeWord = "Drake";
    drake.family = "ACSR";
    drake.size = "795 kcmil";
    drake.stranding = "26/7";
    drake.diameter = 1.108;
    drake.totalArea = 0.7264;
    drake.coreArea = 0.1019;
    drake.weightPerFoot = 1.094;
    drake.ratedStrength = 31500.0;
    drake.outerThermalCoefficient = 12.8e-6;
    drake.coreThermalCoefficient = 6.4e-6;
    drake.source = "Douglass and Thrash, Sag and Tension of Conductor";
    drake.stressStrain = acsr26x7();
    return drake;
}

inline WeatherCase weatherCase(std::string name, double temperatureF, double ice = 0.0,
                               double wind = 0.0, double k = 0.0) {
    WeatherCase weather;
    weather.name = std::move(name);
    weather.temperatureF = temperatureF;
    weather.ice = ice;
    weather.wind = wind;
    weather.k = k;
    return weather;
}

// The handbook's Table 14.5 cases for Drake: NESC heavy loading (0.5 in ice, 4 psf, K 0.30 lb/ft
// at 0 F; NESC Rule 250B), ice alone at 32 F, and the bare conductor from -20 F to 212 F.
inline std::vector<WeatherCase> handbookDrakeCases() {
    std::vector<WeatherCase> cases{weatherCase("NESC heavy", 0.0, 0.5, 4.0, 0.30),
                                   weatherCase("ice 32 F", 32.0, 0.5)};
    constexpr std::array kTemperatures{-20.0, 0.0, 30.0, 60.0, 90.0, 120.0, 167.0, 212.0};
    std::ranges::transform(kTemperatures, std::back_inserter(cases), [](double temperature) {
        return weatherCase(std::to_string(static_cast<int>(temperature)) + " F", temperature);
    });
    return cases;
}

}  // namespace weather_test
