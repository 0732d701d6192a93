#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "tests/engine/span_fixtures.h"

namespace {

using engine_test::makeSpan;

double rise(double distance, double c) {
    return c * (std::cosh(std::fabs(distance) / c) - 1.0);
}

struct LowPointCase {
    const char* name;
    std::function<CatenarySpan()> build;
    double tension;
    double expectedLeft;
    double expectedRight;
    double tolerance;
    bool quiet;  // under 100 passes, so no progress line
};

void PrintTo(const LowPointCase& c, std::ostream* os) {
    *os << c.name;
}

class LowPoint : public testing::TestWithParam<LowPointCase> {};

TEST_P(LowPoint, LocatesTheLowPoint) {
    const LowPointCase& lc = GetParam();
    CatenarySpan span = lc.build();
    const fennimar::PrintCapture printed;
    span.solveLowPoint(lc.tension);

    EXPECT_NEAR(span.leftSupportDistance, lc.expectedLeft, lc.tolerance);
    EXPECT_NEAR(span.rightSupportDistance, lc.expectedRight, lc.tolerance);
    if (lc.quiet) {
        EXPECT_EQ(printed.text(), "");
    }
    EXPECT_DOUBLE_EQ(span.leftSupportDistance + span.rightSupportDistance, span.spanLength);
    EXPECT_DOUBLE_EQ(span.getCableTension(), lc.tension) << "the tension is an argument only";

    // The low point in drawing units: both supports lie on the catenary above it.
    const double c = lc.tension / span.weightPerFoot;
    const AcGePoint2d low = span.catenaryLowPointXY;
    EXPECT_NEAR((low.x - span.catenaryStartXY.x) * span.xScaleFeetperInch, span.leftSupportDistance,
                1e-9);
    EXPECT_NEAR((span.catenaryStartXY.y - low.y) * span.yScaleFeetperInch,
                rise(span.leftSupportDistance, c), 1e-9);
    EXPECT_NEAR((span.catenaryEndXY.y - low.y) * span.yScaleFeetperInch,
                rise(span.rightSupportDistance, c), 1e-4 * span.spanHeightDifference + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    SolveLowPoint, LowPoint,
    testing::Values(LowPointCase{"level", [] { return engine_test::levelSpan300(); }, 2000.0, 150.0,
                                 150.0, 0.0, true},
                    LowPointCase{"leftHigher", engine_test::leftHigherSpan300, 2000.0, 216.6, 83.4,
                                 0.05, true},
                    LowPointCase{"rightHigher", engine_test::rightHigherSpan300, 2000.0, 83.4,
                                 216.6, 0.05, true},
                    LowPointCase{"steepBeyondRightSupport", engine_test::steepSpan100, 200.0, 145.3,
                                 -45.3, 0.05, false},
                    LowPointCase{"steepBeyondLeftSupport",
                                 [] {
                                     return makeSpan({0, 0}, {100, 50}, 200.0);
                                 },
                                 200.0, -45.3, 145.3, 0.05, false}),
    engine_test::CaseName{});

TEST(SolveLowPoint, LevelSpanLowPointLiesAtMidSpanBelowTheSupports) {
    CatenarySpan span = engine_test::levelSpan300();
    span.solveLowPoint(2000.0);
    const double dropFeet = 2000.0 * (std::cosh(0.075) - 1.0);
    EXPECT_NEAR(dropFeet, 5.628, 0.0005);
    EXPECT_DOUBLE_EQ(span.catenaryLowPointXY.x, 1.5);
    EXPECT_NEAR(span.catenaryLowPointXY.y, -dropFeet / 20.0, 1e-12);
}

TEST(SolveLowPoint, MirroredSpanGivesMirroredDistances) {
    CatenarySpan left = engine_test::leftHigherSpan300();
    CatenarySpan right = engine_test::rightHigherSpan300();
    left.solveLowPoint(2000.0);
    right.solveLowPoint(2000.0);
    EXPECT_NEAR(left.leftSupportDistance, right.rightSupportDistance, 1e-9);
    EXPECT_NEAR(left.rightSupportDistance, right.leftSupportDistance, 1e-9);
}

TEST(SolveLowPoint, LaterCallOverwritesTheResults) {
    CatenarySpan span = engine_test::leftHigherSpan300();
    span.solveLowPoint(500.0);
    const double slackLeft = span.leftSupportDistance;
    span.solveLowPoint(2000.0);
    EXPECT_NEAR(span.leftSupportDistance, 216.6, 0.05);
    EXPECT_LT(slackLeft, span.leftSupportDistance) << "a slacker cable has its low point nearer "
                                                      "mid-span";
}

// S = 100 ft, h = 50 ft, H = 20000 lb: the low point lies about 9600 ft beyond the right
// support, a walk of thousands of passes at 1 ft each.
TEST(SolveLowPoint, ProgressLinesEveryHundredPassesRestartAfter5100) {
    CatenarySpan span = makeSpan({0, 50}, {100, 0}, 20000.0);
    const engine_test::PrintCalls printed;
    span.solveLowPoint(20000.0);

    const double c = 20000.0;
    const double closedForm =
        50.0 + c * std::asinh(50.0 / (2.0 * c * std::sinh(100.0 / (2.0 * c))));
    EXPECT_NEAR(span.leftSupportDistance, closedForm, 1e-4 * 50.0 * c / 100.0);

    const std::vector<std::string>& lines = printed.calls();
    ASSERT_GT(lines.size(), 60U) << "the span must walk well past pass 5100";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto line = engine_test::parseProgressLine(
            lines[i], "\nAttach point trial height difference at iteration ", ": ");
        ASSERT_TRUE(line.has_value()) << lines[i];
        EXPECT_EQ(line->pass, static_cast<int>(i % 51 + 1) * 100) << "line " << i;
    }
    EXPECT_NE(lines[50].find("iteration 5100: "), std::string::npos);
    EXPECT_NE(lines[51].find("iteration 100: "), std::string::npos);

    // Pass 100 evaluates x = 50 + 99 ft: the heights there are 149 ft and 49 ft from the low
    // point.
    std::array<char, 128> expected{};
    std::snprintf(expected.data(), expected.size(),
                  "\nAttach point trial height difference at iteration 100: %f",
                  std::fabs(rise(149.0, c) - rise(49.0, c) - 50.0));
    EXPECT_EQ(lines.front(), expected.data());
}

// A search that cannot match the heights stops with the best distance it found, consistent
// with the span: distances adding up to S, the low point below the left support by yL.
TEST(SolveLowPoint, SupportsAboveOneAnotherEndAtOnce) {
    CatenarySpan span = makeSpan({2, 0}, {2, 3}, 2000.0, 10, 4);
    const fennimar::PrintCapture printed;
    span.solveLowPoint(2000.0);
    EXPECT_EQ(printed.text(), "");
    EXPECT_EQ(span.leftSupportDistance, 0.0);
    EXPECT_EQ(span.rightSupportDistance, 0.0);
    EXPECT_EQ(span.catenaryLowPointXY.x, 2.0);
    EXPECT_EQ(span.catenaryLowPointXY.y, 0.0);
}

TEST(SolveLowPoint, HeightDifferenceBelowTheResolutionOfXEnds) {
    CatenarySpan span = makeSpan({0, 0}, {300, 1e-11}, 2000.0);
    const fennimar::PrintCapture printed;
    span.solveLowPoint(2000.0);
    EXPECT_EQ(printed.text(), "");
    const double c = 2000.0;
    const double closedForm =
        150.0 - c * std::asinh(1e-11 / (2.0 * c * std::sinh(300.0 / (2.0 * c))));
    EXPECT_NEAR(span.leftSupportDistance, closedForm, 1e-9);
    EXPECT_DOUBLE_EQ(span.leftSupportDistance + span.rightSupportDistance, 300.0);
    EXPECT_NEAR(span.catenaryLowPointXY.y, -rise(span.leftSupportDistance, c), 1e-12);
}

// A zero tension (refused by the dialog) leaves no height that can match: the search ends
// after its bound of a million passes, keeping the mid-span distance.
TEST(SolveLowPoint, NeverMatchingHeightsEndAtThePassBound) {
    CatenarySpan span = engine_test::leftHigherSpan300();
    const engine_test::PrintCalls printed;
    span.solveLowPoint(0.0);
    EXPECT_EQ(span.leftSupportDistance, 150.0);
    EXPECT_EQ(span.rightSupportDistance, 150.0);
    // 1,000,000 passes = 196 rounds of 5100 passes and 400 more.
    ASSERT_EQ(printed.calls().size(), 196U * 51U + 4U);
    EXPECT_EQ(printed.calls().back().rfind("\nAttach point trial height difference at iteration "
                                           "400: ",
                                           0),
              0U);
}

// Heights that are not finite at mid-span are not finite at any other distance either: the
// search ends at once, keeping the mid-span distance, instead of running to its pass bound
// (which took a good part of a second at every trial of a tension search). A tension so low for
// the span that the heights overflow, and a tension that has itself overflowed.
TEST(SolveLowPoint, HeightsNotFiniteAtMidSpanEndAtOnce) {
    for (const double tension : {1e-3, std::numeric_limits<double>::infinity()}) {
        CatenarySpan span = makeSpan({0.0, 1.0}, {20.0, 0.0}, 1000.0);
        const engine_test::PrintCalls printed;
        span.solveLowPoint(tension);
        EXPECT_EQ(span.leftSupportDistance, 10.0) << tension;
        EXPECT_EQ(span.rightSupportDistance, 10.0) << tension;
        EXPECT_TRUE(printed.calls().empty()) << tension;
    }
}

}  // namespace
