/*
 * Finds and reads the input files of the weather design: the conductor catalogues and the weather
 * cases. Shipped files are looked up beside the running program, and the user's files by the paths
 * given. Both loaders stop at the first failure and return its message instead of a partial
 * result.
 */
#include "program/weather_files.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "weather/criteria_file.h"
#include "weather/csv_rows.h"

namespace fennimar {

// On Linux /proc/self/exe links to the running program, so /opt/bin/fennimar gives
// /opt/bin/resources/weather. If the link cannot be read, the current folder is used.
std::filesystem::path shippedWeatherFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::path(".") : program.parent_path();
    return folder / "resources" / "weather";
}

Result<weather::ConductorCatalogue> loadCatalogue(
    const std::vector<std::filesystem::path>& userFiles) {
    Result<weather::ConductorCatalogue> catalogue =
        weather::readShippedCatalogue(shippedWeatherFolder());
    if (!catalogue) {
        return catalogue;
    }
    for (const std::filesystem::path& file : userFiles) {
        if (Result<void> added = weather::addUserCatalogue(*catalogue, file); !added) {
            return Failure{added.error()};
        }
    }
    // Runs once after the last user file, so that it judges the combined catalogue and not each
    // file alone.
    if (Result<void> checked = weather::checkCurveSetsNamed(*catalogue); !checked) {
        return Failure{checked.error()};
    }
    return catalogue;
}

Result<std::vector<weather::WeatherCase>> loadCriteria(const WeatherOptions& options) {
    std::filesystem::path file;
    if (options.criteria) {
        file = *options.criteria;
    } else {
        std::string district = options.loading.value_or("");
        // The unsigned char parameter matters: std::tolower is undefined for negative char values
        // other than EOF.
        std::transform(district.begin(), district.end(), district.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Only these three words can reach the file name: "Heavy" opens nesc-heavy.csv, while a
        // missing --loading, taken as "", is refused here.
        if (district != "light" && district != "medium" && district != "heavy") {
            return Failure{"--loading \"" + options.loading.value_or("") +
                           "\" is no NESC loading district; give light, medium or heavy (or "
                           "--criteria FILE for criteria of your own)"};
        }
        file = shippedWeatherFolder() / ("nesc-" + district + ".csv");
    }
    const Result<std::string> text = weather::readTextFile(file.string());
    if (!text) {
        return Failure{text.error()};
    }
    return weather::readCriteria(*text, file.string());
}

}  // namespace fennimar
