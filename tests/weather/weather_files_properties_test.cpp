// Any text as a catalogue, curve-set or criteria file: it is read, or refused with a message
// that names the file, and a refused file adds nothing. Besides random text, the rows are good
// ones with one cell changed to a piece real files hold (numbers of every sign and size, empty
// cells, quotes, percentages, names) or one cell added or dropped, so that every check of the
// readers is reached, and a row passed is sound.

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "weather/conductor_catalogue.h"
#include "weather/criteria_file.h"

namespace {

using namespace fennimar::weather;

rc::Gen<std::string> cell() {
    return rc::gen::oneOf(
        rc::gen::element<std::string>("", "0", "-1", "0.5", "1e308", "1e-300", "nan", "inf", "60%",
                                      "120%", "%", "6300", "yes", "no", "initial", "final",
                                      "final-creep", "final-load", "support", "average", "outer",
                                      "core", "composite", "creep", "Drake", "ACSR", "\"a, b\"",
                                      "\"", " 12 ", "12.8e-6", "26/7 ACSR", "-100", "500"),
        rc::gen::string<std::string>());
}

std::vector<std::string> cellsOf(const std::string& row) {
    std::vector<std::string> cells;
    std::istringstream stream(row);
    for (std::string cellText; std::getline(stream, cellText, ',');) {
        cells.push_back(cellText);
    }
    if (!row.empty() && row.back() == ',') {
        cells.emplace_back();
    }
    return cells;
}

// The good rows, all of them or the first few, with one cell of one row changed, added or
// dropped, or none.
std::string changedRows(const std::vector<std::string>& good) {
    const std::size_t count = *rc::gen::arbitrary<bool>()
                                  ? good.size()
                                  : *rc::gen::inRange<std::size_t>(0, good.size() + 1);
    const auto changed = *rc::gen::inRange<std::size_t>(0, good.size());
    std::string text;
    for (std::size_t row = 0; row < count; ++row) {
        std::vector<std::string> cells = cellsOf(good[row]);
        if (row == changed) {
            const auto which = *rc::gen::inRange<std::size_t>(0, cells.size() + 3);
            if (which < cells.size()) {
                cells[which] = *cell();
            } else if (which == cells.size()) {
                cells.push_back(*cell());
            } else if (which == cells.size() + 1) {
                cells.pop_back();
            }
        }
        std::string line;
        for (std::size_t k = 0; k < cells.size(); ++k) {
            line += (k == 0 ? "" : ",") + cells[k];
        }
        text += line + "\n";
    }
    return text;
}

bool namesTheFile(const std::string& message) {
    return message.rfind("f.csv", 0) == 0;
}

const std::vector<std::string> kGoodCases{
    "heavy,0,0.5,4,0.30,initial,60%,,",       "ice,32,0.5,0,0,,,,",
    "everyday,60,0,0,0,final,25%,,yes",       "cold,-20,0,0,0,final-load,6300,horizontal,no",
    "hot,212,0,0,0,final-creep,50%,average,", "wind,80,0,30,0,initial,60%,support,",
};

RC_GTEST_PROP(WeatherFiles, AnyCriteriaTextIsReadOrRefusedNamingTheFile, ()) {
    const std::string text = *rc::gen::arbitrary<bool>()
                                 ? std::string(kCriteriaHeader) + "\n" + changedRows(kGoodCases)
                                 : *rc::gen::string<std::string>();
    const fennimar::Result<std::vector<WeatherCase>> cases = readCriteria(text, "f.csv");
    if (!cases) {
        RC_ASSERT(namesTheFile(cases.error()));
        return;
    }
    int creepCases = 0;
    for (const WeatherCase& weather : *cases) {
        RC_ASSERT(!weather.name.empty());
        RC_ASSERT(weather.temperatureF >= -100.0 && weather.temperatureF <= 500.0);
        RC_ASSERT(weather.ice >= 0.0 && weather.wind >= 0.0 && weather.k >= 0.0);
        if (weather.limit) {
            RC_ASSERT(weather.limit->amount > 0.0);
        }
        creepCases += weather.isCreepCase ? 1 : 0;
    }
    RC_ASSERT(creepCases <= 1);
}

const std::vector<std::string> kGoodConductors{
    "Mine,AAC,4/0 AWG,7,0.522,0.1662,0,0.1984,3822,12.8e-6,,,8e6,8.5e6,,,0.05,,t",
    "Yours,ACSR,795 kcmil,26/7,1.108,0.7264,0.1019,1.094,31500,12.8e-6,6.4e-6,set,,,,,,,t",
    "Theirs,ACSR,,,0.914,,,0.716,19800,,,,,,,,,,t",
};

const std::vector<std::string> kGoodCurves{
    "set,outer,initial,-512,49020,-11800,-57600,0,0.5,72.5,t",
    "set,core,initial,0,37150,0,0,0,0.5,72.5,t",
    "set,composite,creep,0,53450,0,0,0,0.5,72.5,t",
    "set,outer,final,-17000,68950,0,0,0,0.5,72.5,t",
    "set,core,final,-650,38600,0,0,0,0.5,72.5,t",
};

RC_GTEST_PROP(WeatherFiles, AnyCatalogueTextIsAddedWholeOrNotAtAll, ()) {
    ConductorCatalogue catalogue;
    RC_ASSERT(addCatalogueFile(
        catalogue, std::string(kCatalogueHeader) + "\nShipped,AAC,,,0.3,,,0.1,,,,,,,,,,,s\n",
        "shipped.csv"));
    const bool curveSets = *rc::gen::arbitrary<bool>();
    const std::string text = std::string(curveSets ? kCurveSetHeader : kCatalogueHeader) + "\n" +
                             changedRows(curveSets ? kGoodCurves : kGoodConductors);
    const fennimar::Result<void> added = addCatalogueFile(catalogue, text, "f.csv");
    if (!added) {
        RC_ASSERT(namesTheFile(added.error()));
        RC_ASSERT(catalogue.entries.size() == 1U);
        RC_ASSERT(catalogue.curveSets.empty());
        return;
    }
    for (const CatalogueEntry& entry : catalogue.entries) {
        RC_ASSERT(!entry.codeWord.empty());
        if (entry.totalArea) {
            RC_ASSERT(*entry.totalArea > 0.0);
        }
        if (entry.coreArea && entry.totalArea) {
            RC_ASSERT(*entry.coreArea < *entry.totalArea);
        }
        // A row read is designed or refused in words, never half made.
        const fennimar::Result<Conductor> conductor = conductorForDesign(catalogue, entry);
        if (!conductor) {
            RC_ASSERT(!conductor.error().empty());
        }
    }
    for (const StressStrainCurves& set : catalogue.curveSets) {
        RC_ASSERT(set.outer.finalModulus > 0.0);
        RC_ASSERT(set.outer.initial.slopeAt(0.0) + set.core.initial.slopeAt(0.0) > 0.0);
    }
}

}  // namespace
