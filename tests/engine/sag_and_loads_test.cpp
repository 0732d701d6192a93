/*
 * Checks pole loads, sag and the temperature changes of the cable length on spans solved at a
 * known tension. A test first brings its span to the reference state with solveReference, because
 * the loads and sag are worked out from the low point and the lengths stored there. The results
 * are then read from the span's fields and compared with tabulated figures, with closed forms or
 * with a second span. The temperature tests share a fixture that remembers the reference length,
 * to which a reset must return exactly.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>

#include "tests/engine/span_fixtures.h"

namespace {

using engine_test::makeSpan;
using engine_test::solveReference;

// The table rows fill these by position, so reordering the fields would silently swap expected
// values. Loads are in the unit of the tension, sags in feet.
struct Figures {
    double leftVertical;
    double leftHorizontal;
    double rightVertical;
    double rightHorizontal;
    double sag;
    double apparentSag;
};

struct SagCase {
    const char* name;
    // A function rather than a finished span, because the test changes the span it works on and
    // needs its own.
    std::function<CatenarySpan()> build;
    Figures expected;
    // Half a unit of the last digit given in the table: 0.005 for 149.72, 0.05 for 215.7.
    double loadTolerance;
    double sagTolerance;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside SagCase for a
// failure to show the case's name.
void PrintTo(const SagCase& c, std::ostream* os) {
    *os << c.name;
}

class SagAndLoads : public testing::TestWithParam<SagCase> {};

// The span in its reference state: low point and length at its tension.
TEST_P(SagAndLoads, GivesTheKnownFigures) {
    const SagCase& sc = GetParam();
    CatenarySpan span = sc.build();
    const double tension = span.getCableTension();
    // Has to come before the load methods, which read the support distances it leaves in the span.
    solveReference(span, tension);
    span.computeLeftPoleLoads();
    span.computeRightPoleLoads();
    span.computeApparentSag();

    EXPECT_NEAR(span.leftPoleLoad, sc.expected.leftVertical, sc.loadTolerance);
    EXPECT_NEAR(span.leftPoleHorizLoad, sc.expected.leftHorizontal, sc.loadTolerance);
    EXPECT_NEAR(span.rightPoleLoad, sc.expected.rightVertical, sc.loadTolerance);
    EXPECT_NEAR(span.rightPoleHorizLoad, sc.expected.rightHorizontal, sc.loadTolerance);
    EXPECT_NEAR(span.getSpanSag(), sc.expected.sag, sc.sagTolerance);
    EXPECT_NEAR(span.getSpanApparentSag(), sc.expected.apparentSag, sc.sagTolerance);

    // vertical = n H tanh(|d| / c), horizontal = n H / cosh(d / c)
    const double c = tension / span.weightPerFoot;
    const double n = span.noConductors;
    // tanh is odd, so the distance needs its absolute value to keep the load positive for a low
    // point beyond the support; cosh is even and needs none. For the level span d = 150 and c =
    // 2000, giving 2000 tanh(0.075) = 149.72 and 2000 / cosh(0.075) = 1994.39.
    EXPECT_NEAR(span.leftPoleLoad, n * tension * std::tanh(std::fabs(span.leftSupportDistance) / c),
                1e-9 * tension * n);
    EXPECT_NEAR(span.rightPoleHorizLoad, n * tension / std::cosh(span.rightSupportDistance / c),
                1e-9 * tension * n);
}

INSTANTIATE_TEST_SUITE_P(SagAndLoads, SagAndLoads,
                         testing::Values(SagCase{"level",
                                                 [] { return engine_test::levelSpan300(); },
                                                 {149.72, 1994.39, 149.72, 1994.39, 5.628, 5.628},
                                                 0.005,
                                                 0.0005},
                                         SagCase{"leftHigher",
                                                 engine_test::leftHigherSpan300,
                                                 {215.7, 1988.3, 83.4, 1998.3, 5.630, 5.627},
                                                 0.05,
                                                 0.0005},
                                         // The sag is measured from the lower support's drawing
                                         // height, which the low point matches to 1e-4 of h (0.001
                                         // ft): the mirrored span's sag may differ by that much.
                                         SagCase{"rightHigher",
                                                 engine_test::rightHigherSpan300,
                                                 {83.4, 1998.3, 215.7, 1988.3, 5.630, 5.627},
                                                 0.05,
                                                 0.0005 + 0.001}),
                         engine_test::CaseName{});

TEST(SagAndLoads, LevelSpanLoadsAreTheClosedForms) {
    CatenarySpan span = engine_test::levelSpan300();
    solveReference(span, 2000.0);
    span.computeLeftPoleLoads();
    EXPECT_NEAR(span.leftPoleLoad, 2000.0 * std::tanh(0.075), 1e-9);
    EXPECT_NEAR(span.leftPoleHorizLoad, 2000.0 / std::cosh(0.075), 1e-9);
    span.computeApparentSag();
    // With no height difference the chord is horizontal, so measuring across it changes nothing.
    EXPECT_DOUBLE_EQ(span.getSpanSag(), span.getSpanApparentSag());
    EXPECT_NEAR(span.getSpanSag(), 2000.0 * (std::cosh(0.075) - 1.0), 1e-9);
}

TEST(SagAndLoads, ThreeConductorsTripleAllFourLoads) {
    CatenarySpan one = engine_test::leftHigherSpan300();
    // The same geometry as the span above, 3 x 100 = 300 ft long and 0.5 x 20 = 10 ft high, so the
    // conductor count is the only difference that can reach the loads.
    CatenarySpan three = makeSpan({0.0, 0.5}, {3.0, 0.0}, 2000.0, 100, 20, 3);
    for (CatenarySpan* span : {&one, &three}) {
        solveReference(*span, 2000.0);
        span->computeLeftPoleLoads();
        span->computeRightPoleLoads();
    }
    EXPECT_DOUBLE_EQ(three.leftPoleLoad, 3.0 * one.leftPoleLoad);
    EXPECT_DOUBLE_EQ(three.leftPoleHorizLoad, 3.0 * one.leftPoleHorizLoad);
    EXPECT_DOUBLE_EQ(three.rightPoleLoad, 3.0 * one.rightPoleLoad);
    EXPECT_DOUBLE_EQ(three.rightPoleHorizLoad, 3.0 * one.rightPoleHorizLoad);
}

TEST(SagAndLoads, LowPointBeyondTheSupportStillGivesPositiveLoads) {
    CatenarySpan span = engine_test::steepSpan100();
    solveReference(span, 200.0);
    // Guards the premise: unless the low point lies beyond the right support, the checks below
    // would not exercise a negative distance.
    ASSERT_LT(span.rightSupportDistance, 0.0);
    span.computeRightPoleLoads();
    EXPECT_GT(span.rightPoleLoad, 0.0);
    EXPECT_GT(span.rightPoleHorizLoad, 0.0);
    // The distance is about -45.3 ft, so the load is 200 tanh(0.2265), about 44.5.
    EXPECT_NEAR(span.rightPoleLoad, 200.0 * std::tanh(-span.rightSupportDistance / 200.0), 1e-9);
}

TEST(SagAndLoads, HorizontalLoadAloneLeavesTheVerticalLoad) {
    CatenarySpan span = engine_test::leftHigherSpan300();
    solveReference(span, 2000.0);
    // A computed vertical load is never negative, so -1 surviving the calls shows that the
    // horizontal methods leave these fields alone.
    span.leftPoleLoad = -1.0;
    span.rightPoleLoad = -1.0;
    span.computeLeftPoleHorizLoad();
    span.computeRightPoleHorizLoad();
    EXPECT_EQ(span.leftPoleLoad, -1.0);
    EXPECT_EQ(span.rightPoleLoad, -1.0);
    EXPECT_NEAR(span.leftPoleHorizLoad, 1988.3, 0.05);
    EXPECT_NEAR(span.rightPoleHorizLoad, 1998.3, 0.05);
}

TEST(SagAndLoads, ApparentSagIsTheSagAcrossTheChord) {
    CatenarySpan span = engine_test::leftHigherSpan300();
    solveReference(span, 2000.0);
    span.computeApparentSag();
    // The chord is hypot(300, 10) = 300.17 ft, so a sag of 5.630 becomes 5.630 x 300 / 300.17 =
    // 5.627.
    EXPECT_NEAR(span.getSpanApparentSag(), span.getSpanSag() * 300.0 / std::hypot(300.0, 10.0),
                1e-12);
}

// GoogleTest builds a new fixture for each test, so length and temperature changes in one test do
// not reach the next.
class Temperature : public testing::Test {
  protected:
    void SetUp() override {
        solveReference(span_, 2000.0);
        baseLength_ = span_.getTotalCableLength();
    }
    CatenarySpan span_ = engine_test::levelSpan300();  // 0 to 120 degrees, 1.11e-5 per degree
    double baseLength_ = 0.0;
};

TEST_F(Temperature, NoRiseKeepsTheMinimumTemperatureLength) {
    // Moves the length away first, so that the reset has something to undo. The comparison is
    // exact because a change of 0 degrees must multiply the length by exactly 1.
    span_.changeTemperatureBy(35);
    span_.resetToMinTemperature();
    span_.changeTemperatureBy(0);
    EXPECT_EQ(span_.getTotalCableLength(), baseLength_);
    EXPECT_EQ(span_.cableTemperature, span_.cableMinTemperature);
}

TEST_F(Temperature, FullRiseReachesTheMaximumTemperature) {
    span_.resetToMinTemperature();
    span_.changeTemperatureBy(span_.cableMaxTemperature - span_.cableMinTemperature);
    EXPECT_EQ(span_.cableTemperature, span_.cableMaxTemperature);
    // The factor is 1 + 0.0000111 x 120 = 1.001332.
    EXPECT_DOUBLE_EQ(span_.getTotalCableLength(), baseLength_ * (1.0 + 0.0000111 * 120.0));
}

TEST_F(Temperature, FallBelowTheMinimumShortensTheCable) {
    span_.resetToMinTemperature();
    // The argument is a signed change from the current temperature, here 0, not a temperature to
    // reach.
    span_.changeTemperatureBy(-20);
    EXPECT_EQ(span_.cableTemperature, -20);
    EXPECT_LT(span_.getTotalCableLength(), baseLength_);
}

TEST_F(Temperature, CreepLengthensOnTopAndResetUndoesIt) {
    span_.resetToMinTemperature();
    span_.changeTemperatureBy(120);
    const double hot = span_.getTotalCableLength();
    span_.applyCreep();
    // Creep multiplies the already heated length, so the factors compound: 1.001332 x 1.0003 =
    // 1.0016324 of the base length. A single reset then removes both.
    EXPECT_DOUBLE_EQ(span_.getTotalCableLength(), hot * 1.0003);
    span_.resetToMinTemperature();
    EXPECT_EQ(span_.getTotalCableLength(), baseLength_);
}

TEST_F(Temperature, ZeroCreepChangesNothing) {
    span_.coeff10YearCreep = 0.0;
    span_.resetToMinTemperature();
    span_.applyCreep();
    EXPECT_EQ(span_.getTotalCableLength(), baseLength_);
}

TEST_F(Temperature, ResetLeavesTensionAndLowPointAlone) {
    // Differs from the 2000 used in SetUp, so a reset that also restored the tension would show.
    // Since only the length and temperature go back, the tension has to be searched again before
    // it matches the length.
    span_.setCableTension(1500.0);
    const AcGePoint2d low = span_.catenaryLowPointXY;
    span_.resetToMinTemperature();
    EXPECT_EQ(span_.getCableTension(), 1500.0);
    EXPECT_EQ(span_.catenaryLowPointXY.y, low.y);
}

}  // namespace
