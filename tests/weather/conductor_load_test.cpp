#include "weather/conductor_load.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/weather/conductors.h"

namespace {

using namespace fennimar::weather;

struct LoadCase {
    std::string name;
    WeatherCase weather;
    LoadPerFoot expected;
};

// Drake as California's GO 95 (Appendix B, Table 23) lists it: 1.108 in, 1.093 lb/ft bare;
// under 0.5 in of ice 2.0928 lb/ft vertical, with 6 psf of wind 1.0540 lb/ft across and 2.343
// lb/ft resultant (GO 95 adds no constant). The K of NESC heavy loading is added on top.
TEST(ConductorLoad, WeightIceWindAndConstant) {
    Conductor drake = weather_test::drake();
    drake.weightPerFoot = 1.093;
    const std::vector<LoadCase> cases{
        {"bare", weather_test::weatherCase("bare", 60.0), {1.093, 0.0, 1.093}},
        {"iced", weather_test::weatherCase("iced", 32.0, 0.5), {2.0928, 0.0, 2.0928}},
        {"GO 95 heavy", weather_test::weatherCase("heavy", 0.0, 0.5, 6.0), {2.0928, 1.0540, 2.343}},
        {"with K", weather_test::weatherCase("K", 0.0, 0.5, 6.0, 0.30), {2.0928, 1.0540, 2.643}},
        {"wind on the bare conductor",
         weather_test::weatherCase("wind", 60.0, 0.0, 9.0),
         {1.093, 0.831, 1.3730}},
    };
    for (const LoadCase& each : cases) {
        SCOPED_TRACE(each.name);
        const LoadPerFoot load = loadPerFoot(drake, each.weather);
        EXPECT_NEAR(load.vertical, each.expected.vertical, 0.0005);
        EXPECT_NEAR(load.horizontal, each.expected.horizontal, 0.0005);
        EXPECT_NEAR(load.resultant, each.expected.resultant, 0.0005);
    }
}

}  // namespace
