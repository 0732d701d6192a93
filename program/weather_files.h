#pragma once
// The files of the weather design as the program finds them: the catalogue and the criteria
// shipped beside it (resources/weather), and the user's own.

#include <filesystem>
#include <vector>

#include "program/program_options.h"
#include "result/result.h"
#include "weather/conductor_catalogue.h"
#include "weather/weather_case.h"

namespace fennimar {

// resources/weather beside the program.
[[nodiscard]] std::filesystem::path shippedWeatherFolder();

// The shipped catalogue with the user's files added in their order.
[[nodiscard]] Result<weather::ConductorCatalogue> loadCatalogue(
    const std::vector<std::filesystem::path>& userFiles);

// The criteria file --criteria names, or the shipped one of the --loading district.
[[nodiscard]] Result<std::vector<weather::WeatherCase>> loadCriteria(const WeatherOptions& options);

}  // namespace fennimar
