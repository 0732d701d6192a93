#pragma once
// The Sagtension command's questions of what to design with: a conductor catalogue of the user's
// own, the conductor, and the criteria. Each asks again after a message when the answer cannot be
// used, and gives nothing (after saying so) when the user cancels.

#include <optional>
#include <string>
#include <vector>

#include "weather/conductor.h"
#include "weather/conductor_catalogue.h"
#include "weather/weather_case.h"

namespace fennimar {

// The catalogue shipped in the module's resources, with the rows of a file the user names (Enter
// for none) added to it.
[[nodiscard]] std::optional<weather::ConductorCatalogue> askCatalogue();

struct ChosenConductor {
    std::string name;  // the catalogue's code word ("Drake/ACSR" where two families share one)
    weather::Conductor conductor;
};

// The code word; "?" lists the catalogue. A word not in it is refused with the nearest ones, a
// conductor whose figures do not allow a design with what it lacks.
[[nodiscard]] std::optional<ChosenConductor> askConductor(
    const weather::ConductorCatalogue& catalogue);

struct ChosenCriteria {
    std::string name;  // "heavy", or the file as typed
    std::vector<weather::WeatherCase> cases;
};

// A loading district (Light, Medium or Heavy, the shipped NESC files; Enter for Heavy) or the
// name of a criteria file.
[[nodiscard]] std::optional<ChosenCriteria> askCriteria();

// The lines "?" prints: one per conductor, its code word, family, size, stranding, diameter,
// weight and rated strength, and "(no stress-strain data)" for one that cannot be designed.
[[nodiscard]] std::string conductorListing(const weather::ConductorCatalogue& catalogue);

}  // namespace fennimar
