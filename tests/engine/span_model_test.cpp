/*
 * Checks how a CatenarySpan is built and read back, without running the low-point or arc-length
 * solution. The constructor orders the two supports from left to right, keeps them in drawing
 * units, and derives the span length and height difference in feet by multiplying by the axis
 * scales. Many of the spans come from the shared makeSpan or the named 300 ft fixtures, so a
 * change to those defaults reaches the expectations here.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "tests/engine/span_fixtures.h"

namespace {

using engine_test::makeSpan;

// Points are in drawing units and scales in feet per unit, so the expected measures are |dx| *
// xScale and |dy| * yScale: {0, 0.5} to {3, 0} at 100 and 20 gives 3 * 100 = 300 and 0.5 * 20 =
// 10.
struct ConstructionCase {
    const char* name;
    AcGePoint2d first;
    AcGePoint2d second;
    std::int32_t xScale;
    std::int32_t yScale;
    AcGePoint2d expectedStart;
    AcGePoint2d expectedEnd;
    double expectedSpanLength;
    double expectedHeightDifference;
};

// GoogleTest picks this overload up by argument-dependent lookup, so a failing case prints its
// name instead of the bytes of the struct.
void PrintTo(const ConstructionCase& c, std::ostream* os) {
    *os << c.name;
}

class Construction : public testing::TestWithParam<ConstructionCase> {};

TEST_P(Construction, OrdersPointsAndMeasuresTheSpan) {
    const ConstructionCase& c = GetParam();
    const CatenarySpan span = makeSpan(c.first, c.second, 2000.0, c.xScale, c.yScale);
    EXPECT_EQ(span.getStartPoint().x, c.expectedStart.x);
    EXPECT_EQ(span.getStartPoint().y, c.expectedStart.y);
    EXPECT_EQ(span.getEndPoint().x, c.expectedEnd.x);
    EXPECT_EQ(span.getEndPoint().y, c.expectedEnd.y);
    EXPECT_DOUBLE_EQ(span.spanLength, c.expectedSpanLength);
    EXPECT_DOUBLE_EQ(span.spanHeightDifference, c.expectedHeightDifference);
    EXPECT_LE(span.catenaryStartXY.x, span.catenaryEndXY.x);
}

// The swap needs a strictly larger first x: with a test that also swapped on equal x,
// sameXKeepsOrder would see {5, 2} and {5, 1} trade places.
INSTANTIATE_TEST_SUITE_P(
    SpanModel, Construction,
    testing::Values(
        ConstructionCase{"leftToRight", {0, 0.5}, {3, 0}, 100, 20, {0, 0.5}, {3, 0}, 300, 10},
        ConstructionCase{
            "rightToLeftIsSwapped", {3, 0}, {0, 0.5}, 100, 20, {0, 0.5}, {3, 0}, 300, 10},
        ConstructionCase{"sameXKeepsOrder", {5, 2}, {5, 1}, 10, 10, {5, 2}, {5, 1}, 0, 10},
        ConstructionCase{"sameYIsLevel", {-4, 7}, {2, 7}, 50, 5, {-4, 7}, {2, 7}, 300, 0}),
    engine_test::CaseName{});

// The arguments after the two points all differ, so any two that were mixed up would fail here.
// The derived measures are (4 - 1) * 12 = 36 and (3 - 2) * 8 = 8.
TEST(SpanModel, StoresEveryParameterInItsField) {
    const CatenarySpan span({1, 2}, {4, 3}, 59.9, 0.0000096, 0.0004, 1800.0, -10, 110, 3, 20, 100,
                            5, 12, 8, 0.75, 2100.0);
    EXPECT_EQ(span.cableTemperature, 59);
    EXPECT_DOUBLE_EQ(span.coeffExpansion, 0.0000096);
    EXPECT_DOUBLE_EQ(span.coeff10YearCreep, 0.0004);
    EXPECT_DOUBLE_EQ(span.getCableTension(), 1800.0);
    EXPECT_EQ(span.cableMinTemperature, -10);
    EXPECT_EQ(span.cableMaxTemperature, 110);
    EXPECT_EQ(span.noConductors, 3);
    EXPECT_EQ(span.sagTableLowTemperature, 20);
    EXPECT_EQ(span.sagTableHighTemperature, 100);
    EXPECT_EQ(span.sagTableTempIncrement, 5);
    EXPECT_DOUBLE_EQ(span.xScaleFeetperInch, 12.0);
    EXPECT_DOUBLE_EQ(span.yScaleFeetperInch, 8.0);
    EXPECT_DOUBLE_EQ(span.weightPerFoot, 0.75);
    EXPECT_DOUBLE_EQ(span.getMaxCableTensionAllowed(), 2100.0);
    EXPECT_DOUBLE_EQ(span.spanLength, 36.0);
    EXPECT_DOUBLE_EQ(span.spanHeightDifference, 8.0);
    EXPECT_TRUE(span.cableObjectId.isNull());
    EXPECT_EQ(span.catenaryLowPointXY.x, 0.0);
    EXPECT_EQ(span.catenaryLowPointXY.y, 0.0);
}

class TemperatureTruncation : public testing::TestWithParam<std::pair<double, std::int32_t>> {};

TEST_P(TemperatureTruncation, TruncatesTowardZero) {
    const CatenarySpan span({0, 0}, {1, 0}, GetParam().first, 0, 0, 1000, 0, 0, 1, 0, 0, 0, 1, 1, 1,
                            1000);
    EXPECT_EQ(span.cableTemperature, GetParam().second);
}

// The negative cases tell truncation from flooring, which would give -1 and -41; 59.9 becoming 59
// rules out rounding.
INSTANTIATE_TEST_SUITE_P(SpanModel, TemperatureTruncation,
                         testing::Values(std::pair{59.9, 59}, std::pair{-0.5, 0},
                                         std::pair{-40.7, -40}, std::pair{32.0, 32}));

TEST(SpanModel, BlankSpanIsAllZeroWithNullCable) {
    const CatenarySpan span;
    EXPECT_TRUE(span.cableObjectId.isNull());
    EXPECT_EQ(span.catenaryStartXY.x, 0.0);
    EXPECT_EQ(span.catenaryEndXY.y, 0.0);
    EXPECT_EQ(span.spanLength, 0.0);
    EXPECT_EQ(span.totalCableLength, 0.0);
    EXPECT_EQ(span.cableTension, 0.0);
    EXPECT_EQ(span.noConductors, 0);
    EXPECT_EQ(span.sagTableTempIncrement, 0);
    // A blank span already reports converged, so this value alone does not show that a tension
    // search has run.
    EXPECT_EQ(span.getTensionSearchResult(), TensionSearchResult::converged);
}

TEST(SpanModel, SettersStoreTheirValues) {
    CatenarySpan span = engine_test::levelSpan300();
    span.setCableTension(1234.5);
    span.setMinTemperatureCableLength(301.25);
    EXPECT_DOUBLE_EQ(span.getCableTension(), 1234.5);
    EXPECT_DOUBLE_EQ(span.minTemperatureCableLength, 301.25);
}

TEST(SpanModel, ChordIsTheStraightDistanceInFeet) {
    EXPECT_DOUBLE_EQ(engine_test::leftHigherSpan300().chordLength(), std::hypot(300.0, 10.0));
    EXPECT_DOUBLE_EQ(engine_test::levelSpan300().chordLength(), 300.0);
    // Both supports share an x, so the chord is the height alone: 3 * 4 = 12.
    EXPECT_DOUBLE_EQ(makeSpan({2, 0}, {2, 3}, 100, 10, 4).chordLength(), 12.0);
}

}  // namespace
