#include "weather/tension_design.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/weather/conductors.h"

namespace {

using namespace fennimar::weather;
using weather_test::weatherCase;

WeatherCase limited(WeatherCase weather, ConductorState state, double percent,
                    TensionKind on = TensionKind::support) {
    weather.limit = TensionLimit{state, percent, TensionLimit::Unit::percentOfRated, on};
    return weather;
}

// The commonly quoted limits (60 % loaded, 33.3 % initial and 25 % final unloaded at 60 F), and
// the 15 % final unloaded many utilities add, on Drake at 700 ft under NESC heavy loading.
std::vector<WeatherCase> commonLimits(double finalUnloaded) {
    return {limited(weatherCase("NESC heavy", 0.0, 0.5, 4.0, 0.30), ConductorState::initial, 60.0),
            limited(weatherCase("60 F initial", 60.0), ConductorState::initial, 33.3),
            limited(weatherCase("60 F final", 60.0), ConductorState::final, finalUnloaded),
            weatherCase("212 F", 212.0)};
}

struct GoverningCase {
    std::string name;
    std::vector<WeatherCase> cases;
    std::size_t governing;
};

// The largest everyday tension meets one limit exactly, the others within; a little more
// breaks the governing one.
TEST(TensionDesign, TheLimitMetExactlyGoverns) {
    const std::vector<GoverningCase> designs{
        {"the 15 % final unloaded limit", commonLimits(15.0), 2},
        {"the loaded limit alone",
         {limited(weatherCase("NESC heavy", 0.0, 0.5, 4.0, 0.30), ConductorState::initial, 60.0),
          weatherCase("60 F", 60.0)},
         0},
        {"a limit on the horizontal tension in pounds",
         {limited(weatherCase("NESC heavy", 0.0, 0.5, 4.0, 0.30), ConductorState::initial, 60.0),
          [] {
              WeatherCase cold = weatherCase("-20 F", -20.0);
              cold.limit = TensionLimit{ConductorState::finalLoad, 6000.0,
                                        TensionLimit::Unit::pounds, TensionKind::horizontal};
              return cold;
          }()},
         1},
    };
    const Conductor drake = weather_test::drake();
    const SpanRun run{{{700.0, 0.0}}};
    for (const GoverningCase& each : designs) {
        SCOPED_TRACE(each.name);
        const auto design = designTension(drake, run, each.cases);
        ASSERT_TRUE(design) << design.error();
        EXPECT_EQ(design->governingCase, each.governing);
        for (std::size_t index = 0; index < each.cases.size(); ++index) {
            const auto& limit = each.cases[index].limit;
            if (!limit) {
                continue;
            }
            const double tension = tensionOf(design->table.row(index, limit->state), limit->on);
            const double pounds = limitInPounds(*limit, drake.ratedStrength);
            EXPECT_LE(tension, pounds * (1.0 + 1e-9));
            if (index == each.governing) {
                EXPECT_NEAR(tension, pounds, 0.01);
                EXPECT_EQ(design->governingLimit, pounds);
            }
        }
        const auto tighter =
            sagTensionTable(drake, run, each.cases, design->table.everydayTension * 1.001);
        ASSERT_TRUE(tighter) << tighter.error();
        const auto& limit = *each.cases[each.governing].limit;
        EXPECT_GT(tensionOf(tighter->row(each.governing, limit.state), limit.on),
                  limitInPounds(limit, drake.ratedStrength));
    }
}

// A limit below what the ice alone makes the conductor carry, at any stringing: said, with the
// case and the least it can carry. That least is the catenary's: a level span's support tension
// w c cosh(S / 2c) is least where u tanh u = 1 (u = S / 2c = 1.19968), w S cosh(u) / 2u; under
// NESC heavy loading Drake weighs 2.5086 lb/ft, and on 700 ft that is 1,325 lb.
TEST(TensionDesign, ALimitNoTensionMeetsIsSaidWithItsCase) {
    std::vector<WeatherCase> cases = commonLimits(25.0);
    cases[0].limit->amount = 3.0;  // 945 lb
    const auto design = designTension(weather_test::drake(), SpanRun{{{700.0, 0.0}}}, cases);
    ASSERT_FALSE(design);
    EXPECT_NE(design.error().find("the limit of case \"NESC heavy\" (945 lb support, initial) "
                                  "cannot be met at any everyday tension: at best it carries "
                                  "1325 lb (strung at "),
              std::string::npos)
        << design.error();
}

TEST(TensionDesign, NoLimitNoDesign) {
    const std::vector<WeatherCase> cases{weatherCase("60 F", 60.0)};
    const auto design = designTension(weather_test::drake(), SpanRun{{{700.0, 0.0}}}, cases);
    ASSERT_FALSE(design);
    EXPECT_EQ(design.error(), "no case has a tension limit: nothing decides the tension");
}

}  // namespace
