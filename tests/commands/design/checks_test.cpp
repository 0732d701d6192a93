/*
 * Checks what is tested before a line is designed: the parameter values, neighbouring points at
 * the same x, and a cable too short for its span at a row of the sag table. The parameter rules
 * run from a table in which each case changes a default SpanParameters and names the member that
 * must be refused, or none. The other two checks have tests of their own, which set values on both
 * sides of the limit.
 */
#include <gtest/gtest.h>
#include <ostream>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "commands/design/line_checks.h"
#include "commands/design/parameter_rules.h"

namespace fennimar {
namespace {

// A case starts from the defaults, so what change sets is the only possible cause of a refusal.
// The name becomes part of the test's name, where only letters, digits and underscores may stand,
// and no two may be alike.
struct RuleCase {
    std::string name;
    std::function<void(SpanParameters&)> change;
    std::optional<std::string_view> refused;  // the member named; nothing: accepted
};

// Names the case in test listings.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class ParameterRules : public testing::TestWithParam<RuleCase> {};

TEST_P(ParameterRules, RefuseWhatWouldHangOrBreakTheDesign) {
    SpanParameters parameters;
    GetParam().change(parameters);
    const std::optional<ParameterProblem> problem = findParameterProblem(parameters);
    // This has to stop the test on a mismatch: the block below dereferences refused whenever a
    // problem was found.
    ASSERT_EQ(problem.has_value(), GetParam().refused.has_value());
    if (problem) {
        EXPECT_EQ(problem->parameter.name, *GetParam().refused);
        EXPECT_FALSE(problem->rule.empty());
    }
}

const RuleCase kRuleCases[] = {
    {"defaults", [](SpanParameters&) {}, std::nullopt},
    {"weight0", [](SpanParameters& p) { p.weightPerFoot = 0.0; }, "weightPerFoot"},
    {"weightNegative", [](SpanParameters& p) { p.weightPerFoot = -1.2; }, "weightPerFoot"},
    {"weightTiny", [](SpanParameters& p) { p.weightPerFoot = 0.001; }, std::nullopt},
    // A catenary constant (tension / weight) of 10,000,000 ft is taken; above it, refused.
    {"weightTenMillionthOfTension",
     [](SpanParameters& p) {
         p.cableTension = 1e4;
         p.weightPerFoot = 1e-3;
     },
     std::nullopt},
    {"weightBelowTenMillionthOfTension",
     [](SpanParameters& p) {
         p.cableTension = 1e4;
         // 10,000 / 0.00099 is about 10,101,010 ft, just over the limit.
         p.weightPerFoot = 0.99e-3;
     },
     "weightPerFoot"},
    {"weightNearlyNothing", [](SpanParameters& p) { p.weightPerFoot = 1e-300; }, "weightPerFoot"},
    {"tensionHuge", [](SpanParameters& p) { p.cableTension = 1e300; }, "weightPerFoot"},
    {"tension0", [](SpanParameters& p) { p.cableTension = 0.0; }, "cableTension"},
    {"tensionNegative", [](SpanParameters& p) { p.cableTension = -5.0; }, "cableTension"},
    {"xScaleBelow1", [](SpanParameters& p) { p.xScaleFeetperInch = 0.99; }, "xScaleFeetperInch"},
    {"xScale1", [](SpanParameters& p) { p.xScaleFeetperInch = 1.0; }, std::nullopt},
    {"yScale0", [](SpanParameters& p) { p.yScaleFeetperInch = 0.0; }, "yScaleFeetperInch"},
    {"increment0", [](SpanParameters& p) { p.sagTableTempIncrement = 0; }, "sagTableTempIncrement"},
    {"incrementNegative", [](SpanParameters& p) { p.sagTableTempIncrement = -4; },
     "sagTableTempIncrement"},
    {"increment0OneRow",
     [](SpanParameters& p) {
         // With low and high equal the table has a single row and the increment is never stepped,
         // so 0 is accepted here although increment0 is refused.
         p.sagTableTempIncrement = 0;
         p.sagTableLowTemperature = 100;
         p.sagTableHighTemperature = 100;
     },
     std::nullopt},
    {"lowAtMinus270", [](SpanParameters& p) { p.sagTableLowTemperature = -270; },
     "sagTableLowTemperature"},
    {"lowAtMinus269", [](SpanParameters& p) { p.sagTableLowTemperature = -269; }, std::nullopt},
    {"highAtMinus300",
     [](SpanParameters& p) {
         p.sagTableHighTemperature = -300;
         // A low of -100 is within its own range, so the high temperature is the one to be named.
         p.sagTableLowTemperature = -100;
     },
     "sagTableHighTemperature"},
    {"maxTemperatureTooHigh", [](SpanParameters& p) { p.cableMaxTemperature = 32768; },
     "cableMaxTemperature"},
    {"minTemperatureLowest", [](SpanParameters& p) { p.cableMinTemperature = -32768; },
     std::nullopt},
    {"minTemperatureTooLow", [](SpanParameters& p) { p.cableMinTemperature = -32769; },
     "cableMinTemperature"},
    {"conductorsTooMany", [](SpanParameters& p) { p.noConductors = 40000; }, "noConductors"},
    {"conductors0", [](SpanParameters& p) { p.noConductors = 0; }, "noConductors"},
    {"conductorsNegative", [](SpanParameters& p) { p.noConductors = -3; }, "noConductors"},
    {"conductors1", [](SpanParameters& p) { p.noConductors = 1; }, std::nullopt},
    {"creepNegative", [](SpanParameters& p) { p.coeff10YearCreep = -0.0001; }, "coeff10YearCreep"},
    {"creep0", [](SpanParameters& p) { p.coeff10YearCreep = 0.0; }, std::nullopt},
    // Some cables (fibre-optic ones with aramid yarn) shrink as they warm.
    {"expansionNegative", [](SpanParameters& p) { p.coeffExpansion = -0.000001; }, std::nullopt},
    {"expansion0", [](SpanParameters& p) { p.coeffExpansion = 0.0; }, std::nullopt},
    {"maxTemperatureBelowMin", [](SpanParameters& p) { p.cableMaxTemperature = -1; },
     "cableMaxTemperature"},
    {"maxTemperatureAtMin",
     [](SpanParameters& p) {
         // Equal limits are accepted; only a maximum below the minimum is refused.
         p.cableMaxTemperature = -20;
         p.cableMinTemperature = -20;
     },
     std::nullopt},
    {"lastRowBeyond16Bits",
     [](SpanParameters& p) {
         // The rows are 32000, 32700 and 33400: 32700 is still under the high temperature, so one
         // more row follows, and that one does not fit in 16 bits.
         p.sagTableLowTemperature = 32000;
         p.sagTableHighTemperature = 32767;
         p.sagTableTempIncrement = 700;
     },
     "sagTableTempIncrement"},
    {"lastRowAt32767",
     [](SpanParameters& p) {
         // 32067 + 700 is exactly 32767, the largest 16-bit value, and no row follows it.
         p.sagTableLowTemperature = 32067;
         p.sagTableHighTemperature = 32767;
         p.sagTableTempIncrement = 700;
     },
     std::nullopt},
    // Several faults: the first box the dialog reads is named.
    {"tensionBeforeWeight",
     [](SpanParameters& p) {
         // Weight 0 and tension 0 are each refused alone; together the tension must be named,
         // whichever was set first.
         p.weightPerFoot = 0.0;
         p.cableTension = 0.0;
     },
     "cableTension"},
};

// kRuleCases has to be defined above this, since its values are read when the suite is set up.
INSTANTIATE_TEST_SUITE_P(Cases, ParameterRules, testing::ValuesIn(kRuleCases),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

TEST(SameX, NeighbouringPointsOneAboveTheOtherMakeAZeroLengthSpan) {
    AttachmentPointList line;
    line.append({0.0, 1.0});
    line.append({1.5, 1.0});
    line.append({3.0, 1.0});
    EXPECT_FALSE(hasZeroLengthSpan(line));
    // Appended after {3.0, 1.0}, this point makes a last span with no horizontal length.
    line.append({3.0, 2.0});
    EXPECT_TRUE(hasZeroLengthSpan(line));

    AttachmentPointList apart;
    apart.append({1.0, 1.0});
    apart.append({2.0, 1.0});
    apart.append({1.0, 3.0});  // same x as the first, but not its neighbour
    EXPECT_FALSE(hasZeroLengthSpan(apart));
    EXPECT_TRUE(sameX({2.0, 0.0}, {2.0, 5.0}));
    // A difference of 0.001 drawing units already counts as another x.
    EXPECT_FALSE(sameX({2.0, 0.0}, {2.001, 0.0}));
}

// Cooling shortens the cable, so the coldest row is the first to fail. The result is the
// temperature of that row, or nothing when the cable stays longer than its chord.
TEST(FindUnstringableRow, ACableNoLongerThanItsChordAtTheColdestRowIsNamed) {
    SpanParameters taut;
    taut.cableTension = 10000.0;  // sags 1.35 ft on 300 ft: 0.005 % longer than the chord
    taut.sagTableLowTemperature = -100;
    EXPECT_EQ(findUnstringableRow(taut, {0.0, 1.0}, {1.5, 1.0}), -100);

    // The same taut cable is still long enough at 0, so it is the cold row and not the tension
    // alone that is refused.
    taut.sagTableLowTemperature = 0;
    EXPECT_EQ(findUnstringableRow(taut, {0.0, 1.0}, {1.5, 1.0}), std::nullopt);

    // The default parameters on the same span pass at all their rows.
    EXPECT_EQ(findUnstringableRow({}, {0.0, 1.0}, {1.5, 1.0}), std::nullopt);
}

}  // namespace
}  // namespace fennimar
