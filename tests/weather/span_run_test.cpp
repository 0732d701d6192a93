/*
 * Checks the ruling span, the one level span that stands for a run of several, and the tables
 * built on it. The formula is tried first on runs worked by hand. A run of three spans is then
 * tabled and compared twice: with a table of the ruling span alone, which must show the same
 * tensions, and with catenaryShape at each row's tension and load, which must show the same sag
 * for each span.
 */
#include "weather/span_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/weather/conductors.h"
#include "weather/catenary.h"
#include "weather/sag_tension_table.h"

namespace {

using namespace fennimar::weather;

struct RulingCase {
    std::string name;
    std::vector<SpanInput> spans;
    double expected;
};

TEST(RulingSpan, RootOfCubesOverLengths) {
    // The sum of the cubes over the sum of the lengths, under a root: 100, 200 and 300 ft give
    // sqrt(36,000,000 / 600) = 244.9 ft. Rises do not enter, so the equal spans stay at 300 ft
    // though two are inclined.
    const std::vector<RulingCase> cases{
        {"one span", {{420.0, 30.0}}, 420.0},
        {"equal spans", {{300.0, 0.0}, {300.0, 5.0}, {300.0, -5.0}}, 300.0},
        {"100, 200, 300", {{100.0, 0.0}, {200.0, 0.0}, {300.0, 0.0}}, std::sqrt(60000.0)},
        {"long span dominates", {{100.0, 0.0}, {1000.0, 0.0}}, std::sqrt(1001000000.0 / 1100.0)},
    };
    for (const RulingCase& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_NEAR(rulingSpan(each.spans), each.expected, 1e-9);
    }
}

// Every span of a run hangs at the ruling span's horizontal tension, each with its own sag.
TEST(RulingSpan, EachSpanHangsAtTheRulingSpansTension) {
    const SpanRun run{{{240.0, 0.0}, {320.0, 12.0}, {410.0, -20.0}}};
    const std::vector<WeatherCase> cases{weather_test::weatherCase("60 F", 60.0),
                                         weather_test::weatherCase("heavy", 0.0, 0.5, 4.0, 0.3)};
    const Conductor drake = weather_test::drake();
    const auto table = sagTensionTable(drake, run, cases, 4000.0);
    ASSERT_TRUE(table) << table.error();
    EXPECT_NEAR(table->rulingSpan, rulingSpan(run.spans), 1e-9);

    // The ruling span alone, level, gives the same tensions.
    const auto ruling =
        sagTensionTable(drake, SpanRun{{{rulingSpan(run.spans), 0.0}}}, cases, 4000.0);
    ASSERT_TRUE(ruling) << ruling.error();
    // Both tables are made from the same cases, so one index means the same case and state in
    // each.
    for (std::size_t index = 0; index < table->rows.size(); ++index) {
        const TableRow& row = table->rows[index];
        EXPECT_NEAR(row.horizontalTension, ruling->rows[index].horizontalTension, 1e-6);
        ASSERT_EQ(row.spans.size(), run.spans.size());
        for (std::size_t span = 0; span < run.spans.size(); ++span) {
            const CatenaryShape own = catenaryShape(run.spans[span].length, run.spans[span].rise,
                                                    row.horizontalTension, row.loadPerFoot);
            EXPECT_NEAR(row.spans[span].sag, own.sag, 1e-9);
            EXPECT_NEAR(row.spans[span].supportTension, own.supportTension, 1e-6);
        }
        // The ruling span is sqrt(115,513,000 / 970) = 345.1 ft, so at one tension and load the
        // 240 ft span hangs shallower than it and the 410 ft span deeper.
        EXPECT_LT(row.spans[0].sag, row.sag);
        EXPECT_GT(row.spans[2].sag, row.sag);
    }
}

}  // namespace
