#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/tension_interpolation.h"
#include "tests/engine/span_fixtures.h"

namespace {

using engine_test::levelLength;
using engine_test::makeSpan;
using engine_test::solveReference;

// The closed-form length of a catenary with constant c through supports S apart horizontally
// and h apart vertically.
double closedFormLength(double span, double height, double c) {
    return std::hypot(height, 2.0 * c * std::sinh(span / (2.0 * c)));
}

std::vector<std::string> linesStartingWith(const std::vector<std::string>& calls,
                                           const std::string& prefix) {
    std::vector<std::string> lines;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(lines),
                 [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    return lines;
}

TEST(ComputeArcLengths, LevelSpanIsTwiceTheHalfArc) {
    CatenarySpan span = engine_test::levelSpan300();
    span.solveLowPoint(2000.0);
    span.computeArcLengths(2000.0);
    EXPECT_NEAR(span.getTotalCableLength(), 300.2813, 0.0001);
    EXPECT_NEAR(span.getTotalCableLength(), levelLength(300.0, 2000.0), 1e-9);
    EXPECT_DOUBLE_EQ(span.leftArcLength, span.rightArcLength);
}

TEST(ComputeArcLengths, LowPointOutsideTheSpanGivesTheDifferenceOfTheArcs) {
    CatenarySpan span = engine_test::steepSpan100();
    span.solveLowPoint(200.0);
    ASSERT_LT(span.rightSupportDistance, 0.0);
    span.computeArcLengths(200.0);
    EXPECT_DOUBLE_EQ(span.getTotalCableLength(), span.leftArcLength - span.rightArcLength);
    const double length = closedFormLength(100.0, 50.0, 200.0);
    // The low point matches the heights to 1e-4 of h; the length follows by h / L of that.
    EXPECT_NEAR(span.getTotalCableLength(), length, 1e-6 * length + 1e-4 * 50.0 * 50.0 / length);
}

TEST(ComputeArcLengths, LeavesTheTensionAlone) {
    CatenarySpan span = engine_test::leftHigherSpan300();
    span.setCableTension(1500.0);
    span.solveLowPoint(2000.0);
    span.computeArcLengths(2000.0);
    EXPECT_EQ(span.getCableTension(), 1500.0);
}

struct SearchCase {
    const char* name;
    double lengthChange;      // target minus the length at the start tension, ft
    double expectedTension;   // lb; 0 where only the closed form is known
    double tensionTolerance;  // lb
};

void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class TensionSearch : public testing::TestWithParam<SearchCase> {};

// Level span S = 300 ft, w = 1 lb/ft, searched from 2000 lb as the Sag command does: the low
// point and the length were last located at the start tension.
TEST_P(TensionSearch, FindsTheTensionOfTheTargetLength) {
    const SearchCase& sc = GetParam();
    CatenarySpan span = engine_test::levelSpan300();
    solveReference(span, 2000.0);
    const double target = span.getTotalCableLength() + sc.lengthChange;
    span.totalCableLength = target;

    const fennimar::PrintCapture printed;
    span.solveTensionForLength(2000.0);

    EXPECT_EQ(span.getTensionSearchResult(), TensionSearchResult::converged);
    EXPECT_EQ(printed.text(), "");
    EXPECT_EQ(span.getTotalCableLength(), target);
    const double tension = span.getCableTension();
    if (sc.expectedTension > 0.0) {
        EXPECT_NEAR(tension, sc.expectedTension, sc.tensionTolerance);
    }
    EXPECT_NEAR(levelLength(300.0, tension), target, 1e-6 * target);

    // The fields belong to the tension found: locating again gives the same length.
    const double arcLength = span.leftArcLength + span.rightArcLength;
    span.solveLowPoint(tension);
    span.computeArcLengths(tension);
    EXPECT_EQ(span.leftArcLength + span.rightArcLength, arcLength);
    EXPECT_NEAR(span.getTotalCableLength(), target, 1e-6 * target);
}

// The shorter targets need more tension than the start tension. Stepping up from the start
// could rise only about 22 lb (the 0.05 ft case would have stopped at its pass limit near
// 2022 lb); the tension is raised first, so they get their true tension (about 2205 lb for
// 0.05 ft shorter; the closed form confirms it).
INSTANTIATE_TEST_SUITE_P(SolveTensionForLength, TensionSearch,
                         testing::Values(SearchCase{"sameLength", 0.0, 2000.0, 0.0},
                                         SearchCase{"halfFootLonger", 0.5, 1200.0, 1.0},
                                         SearchCase{"oneFootLonger", 1.0, 938.0, 1.0},
                                         SearchCase{"hundredthOfAFootShorter", -0.01, 2036.0, 2.0},
                                         SearchCase{"twentiethOfAFootShorter", -0.05, 2205.0, 2.0},
                                         SearchCase{"quarterFootShorter", -0.25, 0.0, 0.0}),
                         engine_test::CaseName{});

// S = 10 ft from 15 lb to a 12 ft cable (about 4.7 lb): the first 10 lb step down would reach
// -5 lb, so the search goes back to 15 lb and walks on in 1 lb steps.
TEST(SolveTensionForLength, TensionNeverReachesZero) {
    CatenarySpan span = makeSpan({0, 0}, {10, 0}, 15.0);
    solveReference(span, 15.0);
    span.totalCableLength = 12.0;
    span.solveTensionForLength(15.0);
    EXPECT_EQ(span.getTensionSearchResult(), TensionSearchResult::converged);
    EXPECT_GT(span.getCableTension(), 4.0);
    EXPECT_LT(span.getCableTension(), 5.0);
    EXPECT_NEAR(levelLength(10.0, span.getCableTension()), 12.0, 1e-6 * 12.0);
}

struct NearlyStraightCase {
    const char* name;
    double weight;        // lb/ft
    double startTension;  // lb
    double span;          // ft
    double height;        // ft
    double extension;     // ft added to the length at the start tension
};

void PrintTo(const NearlyStraightCase& c, std::ostream* os) {
    *os << c.name;
}

class NearlyStraightSpan : public testing::TestWithParam<NearlyStraightCase> {};

// A catenary constant hundreds of times the span: the cable is strung almost straight and its
// length hardly follows the tension until the tension has fallen a hundredfold. The search
// walks down to the true tension instead of stepping ever higher.
TEST_P(NearlyStraightSpan, WalksDownToTheTensionOfTheTargetLength) {
    const NearlyStraightCase& sc = GetParam();
    CatenarySpan span =
        makeSpan({0.0, sc.height}, {sc.span, 0.0}, sc.startTension, 1, 1, 1, sc.weight);
    solveReference(span, sc.startTension);
    const double target = span.getTotalCableLength() + sc.extension;
    span.totalCableLength = target;

    const fennimar::PrintCapture progressLines;
    span.solveTensionForLength(sc.startTension);

    EXPECT_NE(span.getTensionSearchResult(), TensionSearchResult::unattainable);
    const double tension = span.getCableTension();
    ASSERT_GT(tension, 0.0);
    ASSERT_LT(tension, sc.startTension);
    // To within the length resolution of the low point, as above.
    const double resolution = 1e-6 * target + 2.0 * 1e-4 * sc.height * sc.height / target;
    EXPECT_NEAR(closedFormLength(sc.span, sc.height, tension / sc.weight), target, resolution);
}

// The extensions are those of a 60 or 100 F rise at 1e-5 per F.
INSTANTIATE_TEST_SUITE_P(
    SolveTensionForLength, NearlyStraightSpan,
    testing::Values(NearlyStraightCase{"lightCableShortInclinedSpan", 0.3, 5000.0, 20.0, 1.0,
                                       0.012},
                    NearlyStraightCase{"lightCableShortLevelSpan", 0.1, 20000.0, 20.0, 0.0, 0.02},
                    NearlyStraightCase{"lightCableLevelSpan", 0.1, 20000.0, 100.0, 0.0, 0.1},
                    NearlyStraightCase{"lightCableSteepSpan", 0.1, 20000.0, 100.0, 25.0, 0.06}),
    engine_test::CaseName{});

struct UnattainableCase {
    const char* name;
    std::function<CatenarySpan()> build;
    double targetAboveChord;  // ft
};

void PrintTo(const UnattainableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnattainableTarget : public testing::TestWithParam<UnattainableCase> {};

TEST_P(UnattainableTarget, EndsAtOnceAndSaysSo) {
    const UnattainableCase& uc = GetParam();
    CatenarySpan span = uc.build();
    span.leftSupportDistance = 17.0;
    span.setCableTension(1234.0);
    const double target = span.chordLength() + uc.targetAboveChord;
    span.totalCableLength = target;

    const fennimar::PrintCapture printed;
    span.solveTensionForLength(2000.0);
    EXPECT_EQ(span.getTensionSearchResult(), TensionSearchResult::unattainable);
    EXPECT_EQ(span.getCableTension(), 1234.0);
    EXPECT_EQ(span.getTotalCableLength(), target);
    EXPECT_EQ(span.leftSupportDistance, 17.0) << "nothing is located";
    EXPECT_EQ(printed.text(), "");
}

INSTANTIATE_TEST_SUITE_P(
    SolveTensionForLength, UnattainableTarget,
    testing::Values(
        UnattainableCase{"levelAtTheChord", [] { return engine_test::levelSpan300(); }, 0.0},
        UnattainableCase{"inclinedBelowTheChord", engine_test::leftHigherSpan300, -1.0},
        UnattainableCase{"zeroLength", engine_test::steepSpan100, -std::hypot(100.0, 50.0)},
        // Supports above one another: the catenary has no horizontal extent, so its length
        // cannot follow the tension.
        UnattainableCase{"supportsAboveOneAnother",
                         [] {
                             return makeSpan({2, 0}, {2, 3}, 2000.0, 10, 4);
                         },
                         5.0}),
    engine_test::CaseName{});

TEST(SolveTensionForLength, EveryCallSetsItsResult) {
    CatenarySpan span = engine_test::levelSpan300();
    solveReference(span, 2000.0);
    span.totalCableLength = 299.0;
    span.solveTensionForLength(2000.0);
    ASSERT_EQ(span.getTensionSearchResult(), TensionSearchResult::unattainable);
    span.totalCableLength = span.minTemperatureCableLength + 0.5;
    span.solveTensionForLength(2000.0);
    EXPECT_EQ(span.getTensionSearchResult(), TensionSearchResult::converged);
}

// A steep, tight span: the low point is matched to 1e-4 of h, so the length jumps a little
// from one trial tension to the next, and this target falls into such a jump. The search runs
// to its pass limit and interpolates.
TEST(SolveTensionForLength, PassLimitPrintsItsProgressAndInterpolates) {
    CatenarySpan span = makeSpan({0, 200}, {300, 0}, 1000.0);
    solveReference(span, 1000.0);
    const double target = span.getTotalCableLength() + 0.1;
    span.totalCableLength = target;

    const engine_test::PrintCalls printed;
    span.solveTensionForLength(1000.0);
    EXPECT_EQ(span.getTensionSearchResult(), TensionSearchResult::passLimit);
    EXPECT_EQ(span.getTotalCableLength(), target);

    const std::vector<std::string> passLines = linesStartingWith(printed.calls(), "\niteration");
    ASSERT_EQ(passLines.size(), 20U);
    for (std::size_t i = 0; i < passLines.size(); ++i) {
        EXPECT_EQ(passLines[i], "\niteration " + std::to_string((i + 1) * 100));
    }
    const std::vector<std::string> differenceLines =
        linesStartingWith(printed.calls(), "\nCable length");
    ASSERT_EQ(differenceLines.size(), 1U);
    const auto difference = engine_test::parseProgressLine(
        differenceLines.front(), "\nCable length difference at iteration ", ":  ");
    ASSERT_TRUE(difference.has_value()) << differenceLines.front();
    EXPECT_EQ(difference->pass, 2001);
    EXPECT_EQ(printed.calls().back(), differenceLines.front()) << "the search ends there";

    // The tension lies where the length crosses the target, to within the length resolution
    // of the low point (h / L times 1e-4 of h on each side).
    const double tension = span.getCableTension();
    const double resolution = 2.0 * 1e-4 * 200.0 * 200.0 / target;
    EXPECT_NEAR(closedFormLength(300.0, 200.0, tension), target, resolution);
}

TEST(InterpolateTension, StraightLineThroughTheLastTwoTrials) {
    EXPECT_NEAR(fennimar::interpolateTension(1000.0, 300.5, 1020.0, 300.3, 300.4), 1010.0, 1e-9);
    EXPECT_NEAR(fennimar::interpolateTension(1000.0, 300.5, 1020.0, 300.3, 300.6), 990.0, 1e-9);
}

TEST(InterpolateTension, EqualLengthsKeepTheLastTension) {
    EXPECT_EQ(fennimar::interpolateTension(1000.0, 300.5, 1020.0, 300.5, 300.4), 1020.0);
    EXPECT_EQ(fennimar::interpolateTension(1000.0, 0.0, 1020.0, 0.0, 300.4), 1020.0);
}

}  // namespace
