#pragma once
// A weather case: a temperature, radial ice, wind pressure and the constant K added to the load,
// and the tension limit that holds in it, if any.
//
// Units: temperature in degrees Fahrenheit, ice in inches, wind in lb/ft^2, K in lb/ft, tensions
// in lb.

#include <optional>
#include <string>
#include <string_view>

namespace fennimar::weather {

// The conductor's state. `final` is whichever of the two finals is slacker in a case.
enum class ConductorState { initial, finalCreep, finalLoad, final };

// Which tension a limit bounds: the larger of the two support tensions, the horizontal
// tension, or the average tension along the cable.
enum class TensionKind { support, horizontal, average };

// A limit on one tension of a case in one state: a percentage of the rated strength, or pounds.
struct TensionLimit {
    enum class Unit { percentOfRated, pounds };
    ConductorState state = ConductorState::initial;
    double amount = 0.0;
    Unit unit = Unit::percentOfRated;
    TensionKind on = TensionKind::support;
};

struct WeatherCase {
    std::string name;
    double temperatureF = 60.0;
    double ice = 0.0;
    double wind = 0.0;
    double k = 0.0;
    std::optional<TensionLimit> limit;  // empty: the case is only reported
    bool isCreepCase = false;           // the one case at which the ten-year creep is taken
};

// The names the criteria files and tables use: "initial", "final-creep", "final-load",
// "final"; "support", "horizontal", "average".
[[nodiscard]] std::string_view conductorStateName(ConductorState state);
[[nodiscard]] std::optional<ConductorState> conductorStateNamed(std::string_view name);
[[nodiscard]] std::string_view tensionKindName(TensionKind kind);
[[nodiscard]] std::optional<TensionKind> tensionKindNamed(std::string_view name);

// The limit in pounds for a conductor of the given rated strength.
[[nodiscard]] double limitInPounds(const TensionLimit& limit, double ratedStrength);

}  // namespace fennimar::weather
