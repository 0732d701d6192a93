/*
 * Spoils one part of a good input at a time and requires the sag-tension table and the tension
 * design to refuse it with the same full message. Conductor, spans and weather cases are built
 * afresh for each entry, so no entry sees what another one changed. The everyday tension is an
 * argument of the table alone and has its own test at the end.
 */
#include "weather/input_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/weather/conductors.h"
#include "weather/sag_tension_table.h"
#include "weather/tension_design.h"

namespace {

using namespace fennimar::weather;

// The spoil function gets all three inputs by reference and changes what it needs; the message is
// compared whole, so any rewording must be repeated here.
struct BadInput {
    std::string name;
    std::function<void(Conductor&, SpanRun&, std::vector<WeatherCase>&)> spoil;
    std::string message;
};

// Each bad input is refused by the table and the design alike, with its message, before anything
// is computed.
TEST(InputCheck, BadInputIsRefusedWithItsMessage) {
    // Not-a-number compares false with everything, so a check that only refuses values below or
    // above a bound would let it pass.
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<BadInput> inputs{
        {"a span of 0", [](auto&, SpanRun& run, auto&) { run.spans[1].length = 0.0; },
         "span 2 must be longer than 0 ft, not 0"},
        {"no span", [](auto&, SpanRun& run, auto&) { run.spans.clear(); }, "no span given"},
        {"a rise not a number", [](auto&, SpanRun& run, auto&) { run.spans[0].rise = kNan; },
         "the rise of span 1 must be a number"},
        {"no stress-strain behaviour",
         [](Conductor& conductor, auto&, auto&) { conductor.stressStrain = {}; },
         "no stress-strain behaviour is known for Drake: its stretch under tension cannot be "
         "computed"},
        {"a negative area", [](Conductor& conductor, auto&, auto&) { conductor.totalArea = -0.7; },
         "the area of Drake must be a number above 0, not -0.7"},
        {"a falling curve",
         [](Conductor& conductor, auto&, auto&) {
             // The coefficient of X drops from 49020 to -1000. Those of X^2 and X^3 are negative
             // already, so the curve falls from zero strain on. std::get would throw if drake()
             // came to hold linear moduli instead of curves.
             std::get<StressStrainCurves>(conductor.stressStrain).outer.initial.a[1] = -1000.0;
         },
         "the stress-strain curves of Drake: the outer strands' initial curve does not rise"},
        {"a modulus of 0",
         [](Conductor& conductor, auto&, auto&) {
             // The assignment replaces Drake's curves altogether, so the refusal speaks of moduli
             // and not of curves.
             conductor.stressStrain = LinearModuli{PartModuli{0.0, 1e7}, PartModuli{}, {}};
         },
         "the moduli of Drake must be above 0"},
        {"two creep cases",
         [](auto&, auto&, std::vector<WeatherCase>& cases) {
             cases[0].isCreepCase = true;
             cases[1].isCreepCase = true;
         },
         "only one case can be the creep case, not 2"},
        {"negative ice", [](auto&, auto&, std::vector<WeatherCase>& cases) { cases[0].ice = -0.5; },
         "the ice, wind and K of case \"heavy\" must be numbers, at least 0"},
        {"no case", [](auto&, auto&, std::vector<WeatherCase>& cases) { cases.clear(); },
         "no weather case given"},
    };
    for (const BadInput& input : inputs) {
        SCOPED_TRACE(input.name);
        Conductor conductor = weather_test::drake();
        // Two spans let an entry spoil the second one: spans[1] is "span 2" in the message, which
        // counts from 1.
        SpanRun run{{{300.0, 0.0}, {350.0, 10.0}}};
        WeatherCase heavy = weather_test::weatherCase("heavy", 0.0, 0.5, 4.0, 0.3);
        // With a limit on the heavy case, the lack of one cannot be what the design refuses.
        heavy.limit = TensionLimit{};
        heavy.limit->amount = 60.0;
        std::vector<WeatherCase> cases{heavy, weather_test::weatherCase("60 F", 60.0)};
        input.spoil(conductor, run, cases);
        const auto table = sagTensionTable(conductor, run, cases, 3000.0);
        // A failure here ends the whole test, later entries included, because the error is read on
        // the next line.
        ASSERT_FALSE(table);
        EXPECT_EQ(table.error(), input.message);
        const auto design = designTension(conductor, run, cases);
        ASSERT_FALSE(design);
        EXPECT_EQ(design.error(), input.message);
    }
}

TEST(InputCheck, EverydayTensionMustBeAboveZero) {
    const std::vector<WeatherCase> cases{weather_test::weatherCase("60 F", 60.0)};
    // Infinity is above 0, so comparing with 0 alone would accept it; the message asks for a
    // number as well.
    for (const double tension : {0.0, -5.0, std::numeric_limits<double>::infinity()}) {
        const auto table =
            sagTensionTable(weather_test::drake(), SpanRun{{{300.0, 0.0}}}, cases, tension);
        ASSERT_FALSE(table);
        EXPECT_EQ(table.error(), "the everyday tension must be a number above 0");
    }
}

}  // namespace
