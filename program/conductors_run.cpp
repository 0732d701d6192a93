/*
 * Prints the conductor catalogue as a heading and one line for a conductor, or a refusal on
 * standard error with kExitUsage. runConductors loads the catalogue, selects the family's entries
 * and prints once it knows there are some, so a refused run leaves standard output empty.
 */
#include "program/conductors_run.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "program/weather_files.h"

namespace fennimar {

namespace {

int refuse(const std::string& message) {
    // What is still buffered for standard output goes out first, which keeps the two streams in
    // order on a terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "fennimar: %s\n", message.c_str());
    return kExitUsage;
}

// Names each family once, in order of first appearance: entries of ACSR, AAC, ACSR give "ACSR,
// AAC".
std::string familiesOf(const weather::ConductorCatalogue& catalogue) {
    std::vector<std::string> families;
    std::string text;
    for (const weather::CatalogueEntry& entry : catalogue.entries) {
        if (std::find(families.begin(), families.end(), entry.family) == families.end()) {
            families.push_back(entry.family);
            text += (text.empty() ? "" : ", ") + entry.family;
        }
    }
    return text;
}

}  // namespace

int runConductors(const WeatherOptions& options) {
    const Result<weather::ConductorCatalogue> catalogue = loadCatalogue(options.conductorFiles);
    if (!catalogue) {
        return refuse(catalogue.error());
    }
    const std::vector<const weather::CatalogueEntry*> entries =
        weather::conductorsOfFamily(*catalogue, options.family);
    if (entries.empty()) {
        return refuse("the catalogue holds no conductor of the family \"" + options.family +
                      "\"; its families: " + familiesOf(*catalogue));
    }
    std::printf("%s\n", weather::conductorListHeading().c_str());
    for (const weather::CatalogueEntry* entry : entries) {
        std::printf("%s\n", weather::conductorListLine(*entry).c_str());
    }
    return kExitSuccess;
}

}  // namespace fennimar
