#include "weather/sag_tension_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/weather/conductors.h"

namespace {

using namespace fennimar::weather;
using weather_test::weatherCase;

std::vector<WeatherCase> heavyAndTemperatures() {
    return {weatherCase("heavy", 0.0, 0.5, 4.0, 0.30), weatherCase("-20 F", -20.0),
            weatherCase("60 F", 60.0), weatherCase("120 F", 120.0), weatherCase("212 F", 212.0)};
}

// How the states relate, whatever the conductor: the everyday tension is the initial one at the
// creep case; creep and load only slacken; the heaviest case's final-after-load row is its
// initial row; `final` is the slacker final; sags grow with the temperature.
TEST(SagTensionTable, StatesOfOneSpan) {
    const std::vector<WeatherCase> cases = heavyAndTemperatures();
    const auto table =
        sagTensionTable(weather_test::drake(), SpanRun{{{700.0, 0.0}}}, cases, 6000.0);
    ASSERT_TRUE(table) << table.error();
    ASSERT_EQ(table->rows.size(), cases.size() * 3);
    EXPECT_NEAR(table->row(2, ConductorState::initial).horizontalTension, 6000.0, 1e-6);
    EXPECT_EQ(table->heaviestCase, 0U);
    const TableRow& heavyInitial = table->row(0, ConductorState::initial);
    EXPECT_NEAR(table->row(0, ConductorState::finalLoad).horizontalTension,
                heavyInitial.horizontalTension, 1e-6);
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(cases[index].name);
        const TableRow& initial = table->row(index, ConductorState::initial);
        const TableRow& creep = table->row(index, ConductorState::finalCreep);
        const TableRow& load = table->row(index, ConductorState::finalLoad);
        EXPECT_EQ(initial.caseIndex, index);
        EXPECT_EQ(creep.state, ConductorState::finalCreep);
        EXPECT_LE(creep.horizontalTension, initial.horizontalTension + 1e-6);
        EXPECT_LE(load.horizontalTension, initial.horizontalTension + 1e-6);
        const TableRow& final = table->row(index, ConductorState::final);
        EXPECT_EQ(final.horizontalTension,
                  std::min(creep.horizontalTension, load.horizontalTension));
        EXPECT_NEAR(initial.percentOfRated, initial.supportTension / 31500.0 * 100.0, 1e-9);
        if (index > 1) {
            for (const ConductorState state :
                 {ConductorState::initial, ConductorState::finalCreep, ConductorState::finalLoad}) {
                EXPECT_GT(table->row(index, state).sag, table->row(index - 1, state).sag);
            }
        }
    }
}

// Creep taken at a colder, tighter case stretches the conductor more than at 60 F.
TEST(SagTensionTable, TheMarkedCreepCaseSetsTheCreep) {
    std::vector<WeatherCase> cases = heavyAndTemperatures();
    const SpanRun run{{{700.0, 0.0}}};
    const auto atSixty = sagTensionTable(weather_test::drake(), run, cases, 6000.0);
    cases[1].isCreepCase = true;
    const auto atMinusTwenty = sagTensionTable(weather_test::drake(), run, cases, 6000.0);
    ASSERT_TRUE(atSixty) << atSixty.error();
    ASSERT_TRUE(atMinusTwenty) << atMinusTwenty.error();
    // The everyday tension is now the initial one at -20 F.
    EXPECT_NEAR(atMinusTwenty->row(1, ConductorState::initial).horizontalTension, 6000.0, 1e-6);
    const auto creepShare = [](const SagTensionTable& table) {
        return table.row(2, ConductorState::finalCreep).horizontalTension /
               table.row(2, ConductorState::initial).horizontalTension;
    };
    EXPECT_LT(creepShare(*atMinusTwenty), creepShare(*atSixty));
}

// An inclined span: the higher support carries more than the level span's, the sag is the
// chord's, and a limit on the horizontal tension is what its percentage reports.
TEST(SagTensionTable, InclinedSpanAndThePercentOfTheBoundedTension) {
    std::vector<WeatherCase> cases = heavyAndTemperatures();
    cases[0].limit = TensionLimit{ConductorState::initial, 60.0, TensionLimit::Unit::percentOfRated,
                                  TensionKind::horizontal};
    const auto level =
        sagTensionTable(weather_test::drake(), SpanRun{{{600.0, 0.0}}}, cases, 5000.0);
    const auto inclined =
        sagTensionTable(weather_test::drake(), SpanRun{{{600.0, 90.0}}}, cases, 5000.0);
    ASSERT_TRUE(level) << level.error();
    ASSERT_TRUE(inclined) << inclined.error();
    const TableRow& flat = level->row(3, ConductorState::initial);
    const TableRow& steep = inclined->row(3, ConductorState::initial);
    EXPECT_GT(steep.supportTension - steep.horizontalTension,
              flat.supportTension - flat.horizontalTension + 1.094 * 40.0);
    EXPECT_GT(steep.sag, 0.0);
    const TableRow& heavy = inclined->row(0, ConductorState::initial);
    EXPECT_NEAR(heavy.percentOfRated, heavy.horizontalTension / 31500.0 * 100.0, 1e-9);
}

}  // namespace
