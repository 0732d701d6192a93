// Any text as a criteria file, a conductor catalogue or a curve-set file (told apart by its
// header, as the program and the Sagtension command tell them). It is read, or refused with a
// message that names the file; a catalogue file refused adds nothing to the catalogue it was
// added to; whatever is read is sound: cases within the weather's bounds with limits above 0 and
// one creep case at most, conductors with their figures above 0, each designed or refused in
// words, curve sets whose whole conductor stiffens from no strain.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "weather/conductor_catalogue.h"
#include "weather/criteria_file.h"

namespace {

using namespace fennimar::weather;

constexpr std::string_view kFile = "fuzz.csv";

[[noreturn]] void fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "weather_files_fuzz: %s\n%.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

void checkRefusal(const std::string& message) {
    if (message.rfind(kFile, 0) != 0) {
        fail("a refusal does not name the file", message);
    }
}

void checkCriteria(std::string_view text) {
    const fennimar::Result<std::vector<WeatherCase>> cases = readCriteria(text, kFile);
    if (!cases) {
        checkRefusal(cases.error());
        return;
    }
    if (cases->empty() || cases->size() > kMostWeatherCases) {
        fail("a criteria file read with no case or too many");
    }
    int creepCases = 0;
    for (const WeatherCase& weather : *cases) {
        if (weather.name.empty() || !std::isfinite(weather.temperatureF) || !(weather.ice >= 0.0) ||
            !(weather.wind >= 0.0) || !(weather.k >= 0.0)) {
            fail("a case read with a figure out of bounds", weather.name);
        }
        if (weather.limit && !(weather.limit->amount > 0.0)) {
            fail("a limit read of no tension", weather.name);
        }
        creepCases += weather.isCreepCase ? 1 : 0;
    }
    if (creepCases > 1) {
        fail("two creep cases read");
    }
}

void checkCatalogue(std::string_view text) {
    ConductorCatalogue catalogue;
    if (!addCatalogueFile(catalogue,
                          std::string(kCatalogueHeader) + "\nShipped,AAC,,,0.3,,,0.1,,,,,,,,,,,s\n",
                          "shipped.csv")) {
        fail("the fixed catalogue is refused");
    }
    const fennimar::Result<void> added = addCatalogueFile(catalogue, text, kFile);
    if (!added) {
        checkRefusal(added.error());
        if (catalogue.entries.size() != 1 || !catalogue.curveSets.empty()) {
            fail("a refused file changed the catalogue");
        }
        return;
    }
    for (const CatalogueEntry& entry : catalogue.entries) {
        for (const auto& figure :
             {entry.diameter, entry.totalArea, entry.weightPerFoot, entry.ratedStrength}) {
            if (figure && !(*figure > 0.0 && std::isfinite(*figure))) {
                fail("a figure read that is not above 0", entry.codeWord);
            }
        }
        const fennimar::Result<Conductor> conductor = conductorForDesign(catalogue, entry);
        if (!conductor && conductor.error().empty()) {
            fail("a conductor refused without a word", entry.codeWord);
        }
    }
    for (const StressStrainCurves& set : catalogue.curveSets) {
        if (!(set.outer.finalModulus > 0.0) ||
            !(set.outer.initial.slopeAt(0.0) + set.core.initial.slopeAt(0.0) > 0.0)) {
            fail("a curve set read that does not stiffen", set.name);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);  // NOLINT
    // The header tells the kind, as the faces tell it; any other text is tried as each.
    const std::size_t lineEnd = text.find('\n');
    const std::string_view header = text.substr(0, lineEnd);
    if (header.find("temperature_F") != std::string_view::npos) {
        checkCriteria(text);
    } else if (header.find("code_word") != std::string_view::npos ||
               header.find("curve_set") != std::string_view::npos) {
        checkCatalogue(text);
    } else {
        checkCriteria(text);
        checkCatalogue(text);
    }
    return 0;
}
