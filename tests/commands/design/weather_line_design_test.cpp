// The line designed for the weather: the state each span is drawn in, the stringing rows and the
// pole loads, on Drake from the shipped catalogue.

#include "commands/design/weather_line_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "weather/conductor_catalogue.h"
#include "weather/conductor_load.h"

namespace fennimar {
namespace {

// Designs short lines for a few weather cases and checks the result against the design's own
// sag-tension table or against hand formulas. A test takes the conductor from the catalogue,
// builds its cases and geometry with the helpers, and passes all three to the design, whose result
// holds the spans beside the table they were drawn from. The catalogue is read from disk: with
// FENNIMAR_SOURCE_DIR unset, the path is relative to the working directory, so the tests must then
// run from the source root.
std::filesystem::path shippedFolder() {
    const char* const source = std::getenv("FENNIMAR_SOURCE_DIR");
    return std::filesystem::path(source == nullptr ? "." : source) / "resources" / "weather";
}

weather::Conductor drake() {
    const Result<weather::ConductorCatalogue> catalogue =
        weather::readShippedCatalogue(shippedFolder());
    EXPECT_TRUE(catalogue) << catalogue.error();
    const Result<const weather::CatalogueEntry*> entry =
        weather::findConductor(*catalogue, "Drake");
    EXPECT_TRUE(entry) << entry.error();
    // Not const, unlike the two results above, so that the conductor can be moved out of it on
    // return.
    Result<weather::Conductor> conductor = weather::conductorForDesign(*catalogue, **entry);
    EXPECT_TRUE(conductor) << conductor.error();
    return std::move(*conductor);
}

// Leaves the tension limit and the creep mark untouched; a test that needs either sets it on the
// returned case.
weather::WeatherCase weatherCase(std::string name, double temperature, double ice, double wind,
                                 double k) {
    weather::WeatherCase made;
    made.name = std::move(name);
    made.temperatureF = temperature;
    made.ice = ice;
    made.wind = wind;
    made.k = k;
    return made;
}

// The everyday case: 20 % of the rated strength, final, at 60 F, where the creep is taken.
weather::WeatherCase everyday() {
    weather::WeatherCase made = weatherCase("everyday", 60, 0, 0, 0);
    made.limit = weather::TensionLimit{weather::ConductorState::final, 20.0,
                                       weather::TensionLimit::Unit::percentOfRated,
                                       weather::TensionKind::horizontal};
    made.isCreepCase = true;
    return made;
}

// Three spans of 300, 340 and 260 ft at 200 ft and 20 ft per drawing unit.
WeatherLineInput threeSpans() {
    // At 20 ft per unit the supports stand at 840, 850, 836 and 844 ft, so each span is inclined.
    // The lengths come from the horizontal distances alone, for example (4.2 - 2.5) * 200 = 340
    // ft.
    return {{{1, 42}, {2.5, 42.5}, {4.2, 41.8}, {5.5, 42.2}},
            200.0,
            20.0,
            defaultStringingTemperatures()};
}

// The expected case is given by name and looked up through the span's index into the table, so the
// examples do not depend on the order in which the table keeps its cases.
struct DrawnCaseExample {
    const char* what;
    std::vector<weather::WeatherCase> cases;
    const char* drawn;
};

// Heat lengthens the cable and ice weighs it down, so either case can sag more. At 212 F the heat
// outweighs 0.25 of ice, while at 120 F it loses to 2.0. Without ice the warmest case is drawn,
// even beside a windy one.
TEST(WeatherLineDesign, DrawsEachSpanInTheHottestOrTheIcedCaseWhicheverSagsMore) {
    const std::vector<DrawnCaseExample> examples = {
        {"hot and lightly iced",
         {everyday(), weatherCase("hot", 212, 0, 0, 0), weatherCase("ice", 32, 0.25, 0, 0)},
         "hot"},
        {"heavily iced",
         {everyday(), weatherCase("hot", 120, 0, 0, 0), weatherCase("ice", 32, 2.0, 0, 0)},
         "ice"},
        {"no ice at all",
         {everyday(), weatherCase("warm", 90, 0, 0, 0), weatherCase("windy", 30, 0, 20, 0)},
         "warm"},
    };
    const weather::Conductor conductor = drake();
    for (const DrawnCaseExample& example : examples) {
        const Result<WeatherLine> line = designWeatherLine(conductor, example.cases, threeSpans());
        ASSERT_TRUE(line) << example.what << ": " << line.error();
        const weather::SagTensionTable& table = line->design.table;
        for (std::size_t k = 0; k < line->spans.size(); ++k) {
            const WeatherSpan& span = line->spans[k];
            EXPECT_EQ(table.cases.at(span.drawnCase).name, example.drawn) << example.what;
            // The drawn values must come from the final row of the chosen case. Tension and load
            // are one figure for the whole row, shared by the spans, but the sag is each span's
            // own, so k has to index the spans and the row's sags alike.
            const weather::TableRow& row =
                table.row(span.drawnCase, weather::ConductorState::final);
            EXPECT_EQ(span.drawnState, row.state) << example.what;
            EXPECT_DOUBLE_EQ(span.drawnTension, row.horizontalTension) << example.what;
            EXPECT_DOUBLE_EQ(span.drawnSag, row.spans.at(k).sag) << example.what;
            EXPECT_DOUBLE_EQ(span.drawnLoad, row.loadPerFoot) << example.what;
        }
    }
}

TEST(WeatherLineDesign, StringsEverySpanAtTheRulingSpansInitialTension) {
    const std::vector<weather::WeatherCase> cases = {everyday(),
                                                     weatherCase("ice", 0, 0.5, 4, 0.3)};
    const Result<WeatherLine> line = designWeatherLine(drake(), cases, threeSpans());
    ASSERT_TRUE(line) << line.error();
    const double everydayTension = line->design.table.everydayTension;
    for (const WeatherSpan& span : line->spans) {
        ASSERT_EQ(span.stringingRows.size(), 13U);
        // Starts at infinity so that the first row passes the falling-tension check without a
        // special case.
        double previous = INFINITY;
        for (const ResultRow& row : span.stringingRows) {
            // Warmer, slacker.
            EXPECT_LT(row.cableTension, previous) << row.cableTemperature;
            previous = row.cableTension;
            // The span's own sag under that tension: about w S^2 / 8 H.
            const double parabola = 1.094 * span.length * span.length / (8.0 * row.cableTension);
            EXPECT_NEAR(row.spanSag, parabola, 0.01 * parabola) << row.cableTemperature;
            EXPECT_LT(row.spanApparentSag, row.spanSag);
            EXPECT_GT(row.totalCableLength, span.length);
        }
        // At 60 F, where the creep is taken, it is the everyday tension the design found.
        EXPECT_EQ(span.stringingRows[6].cableTemperature, 60);
        EXPECT_NEAR(span.stringingRows[6].cableTension, everydayTension, 1e-6 * everydayTension);
    }
    // Every span takes the same tension at the same temperature.
    EXPECT_DOUBLE_EQ(line->spans[0].stringingRows[3].cableTension,
                     line->spans[2].stringingRows[3].cableTension);
}

TEST(WeatherLineDesign, WithoutACreepCaseTheEverydayTensionHoldsBareAt60F) {
    // The limit on a loaded case alone, and no case where the creep is taken.
    weather::WeatherCase ice = weatherCase("ice", 0, 0.5, 4, 0.3);
    // This limit applies to the tension at the support, in the initial state and under ice, so the
    // everyday tension has to be derived from it and is not given directly. The design must then
    // supply its own creep case, bare at 60 F, and the 60 F stringing row has to agree with the
    // tension found.
    ice.limit = weather::TensionLimit{weather::ConductorState::initial, 50.0,
                                      weather::TensionLimit::Unit::percentOfRated,
                                      weather::TensionKind::support};
    const std::vector<weather::WeatherCase> cases = {ice, weatherCase("hot", 167, 0, 0, 0)};
    const Result<WeatherLine> line = designWeatherLine(drake(), cases, threeSpans());
    ASSERT_TRUE(line) << line.error();
    EXPECT_EQ(line->creepCase.temperatureF, 60.0);
    EXPECT_EQ(line->creepCase.ice, 0.0);
    const ResultRow& at60 = line->spans.front().stringingRows[6];
    ASSERT_EQ(at60.cableTemperature, 60);
    EXPECT_NEAR(at60.cableTension, line->design.table.everydayTension,
                1e-6 * line->design.table.everydayTension);
}

TEST(WeatherLineDesign, LoadsTheSupportsWithHalfTheHeaviestCableAndHalfTheSpansWind) {
    const weather::Conductor conductor = drake();
    const std::vector<weather::WeatherCase> cases = {everyday(), weatherCase("ice", 0, 0.5, 4, 0),
                                                     weatherCase("gale", 60, 0, 16, 0)};
    // One level span of 400 ft.
    const WeatherLineInput input{{{0, 40}, {2, 40}}, 200.0, 20.0, {60}};
    const Result<WeatherLine> line = designWeatherLine(conductor, cases, input);
    ASSERT_TRUE(line) << line.error();
    EXPECT_EQ(line->design.table.cases.at(line->heaviestLoadCase).name, "ice");
    // The optional is dereferenced next, so the test must stop here if no wind case was found. The
    // heaviest case and the windiest one differ on purpose: vertical and transverse loads are
    // taken from separate cases.
    ASSERT_TRUE(line->strongestWind);
    EXPECT_EQ(line->design.table.cases.at(*line->strongestWind).name, "gale");

    // Each support of a level span carries the weight (and ice) of half the cable.
    const weather::TableRow& heaviest =
        line->design.table.row(line->heaviestLoadCase, weather::ConductorState::initial);
    const weather::LoadPerFoot ice = weather::loadPerFoot(conductor, cases[1]);
    // The catenary constant is the horizontal tension over the resultant load, while the support
    // carries only the vertical part. Half the cable is c * sinh(200 / c), slightly more than the
    // 200 ft of half the span, because it is measured along the curve.
    const double c = heaviest.horizontalTension / ice.resultant;
    const double halfLength = c * std::sinh(200.0 / c);
    const WeatherSpan& span = line->spans.front();
    EXPECT_NEAR(span.leftVertical, ice.vertical * halfLength, 1e-9 * span.leftVertical);
    EXPECT_NEAR(span.rightVertical, span.leftVertical, 1e-9 * span.leftVertical);
    // 16 psf on the bare 1.108 in conductor over half the span.
    EXPECT_NEAR(span.leftTransverse, 16.0 * 1.108 / 12.0 * 200.0, 1e-9);
    // The wind load uses the straight half span, not the cable's length: 16 * 1.108 / 12 is about
    // 1.477 lb/ft, or 295.5 lb over 200 ft. A level span shares it equally between its two
    // supports.
    EXPECT_DOUBLE_EQ(span.rightTransverse, span.leftTransverse);
}

TEST(WeatherLineDesign, RefusesALineThatMakesNoSpan) {
    const weather::Conductor conductor = drake();
    const std::vector<weather::WeatherCase> cases = {everyday()};
    WeatherLineInput input = threeSpans();
    input.points = {{1, 42}};
    EXPECT_FALSE(designWeatherLine(conductor, cases, input));
    // Points 2 and 3 share the position 2.5, so the second span has no length. The message counts
    // points from 1.
    input.points = {{1, 42}, {2.5, 42.5}, {2.5, 40}};
    const Result<WeatherLine> upright = designWeatherLine(conductor, cases, input);
    ASSERT_FALSE(upright);
    EXPECT_EQ(upright.error(),
              "attachment points 2 and 3 do not make a span: each point must lie right of the "
              "one before");
    // Spans of billions of feet: refused with a message, whatever the solver makes of them.
    input = threeSpans();
    // The points were reset just before, since the upright span would otherwise cause the refusal
    // and hide what the huge scale does. Only the refusal is checked here, not its wording.
    input.xScaleFeetperInch = 1e12;
    EXPECT_FALSE(designWeatherLine(conductor, cases, input));
}

}  // namespace
}  // namespace fennimar
