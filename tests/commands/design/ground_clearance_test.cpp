// The clearance of a cable over the ground against an independent computation: the catenary
// through the two supports in closed form, sampled every millimetre-sized step over the span.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "commands/design/ground_clearance.h"

namespace fennimar {
namespace {

constexpr int kXScale = 200;  // ft per drawing unit
constexpr int kYScale = 20;

struct FeetPoint {
    double station;
    double height;
};

struct ClearanceCase {
    std::string name;
    FeetPoint left;
    FeetPoint right;
    double tension;                 // lb
    double weight;                  // lb/ft
    std::vector<FeetPoint> ground;  // one polyline, any direction
};

void PrintTo(const ClearanceCase& c, std::ostream* os) {
    *os << c.name;
}

AcGePoint2d drawn(FeetPoint point) {
    return {point.station / kXScale, point.height / kYScale};
}

// The span as the engine solves it for the tension.
CatenarySpan solvedSpan(const ClearanceCase& c) {
    CatenarySpan span(drawn(c.left), drawn(c.right), 0.0, 0.00001, 0.0002, c.tension, 0, 120, 1, 60,
                      100, 4, kXScale, kYScale, c.weight, c.tension);
    span.solveLowPoint(c.tension);
    return span;
}

std::vector<GroundSegment> groundOf(const std::vector<FeetPoint>& points) {
    std::vector<GroundSegment> segments;
    for (std::size_t i = 1; i < points.size(); ++i) {
        segments.push_back({drawn(points[i - 1]), drawn(points[i])});
    }
    return segments;
}

// The highest ground at a station: the pieces over it, interpolated.
double groundAt(const std::vector<FeetPoint>& points, double station) {
    double highest = -std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < points.size(); ++i) {
        const FeetPoint a = points[i - 1].station <= points[i].station ? points[i - 1] : points[i];
        const FeetPoint b = points[i - 1].station <= points[i].station ? points[i] : points[i - 1];
        if (station < a.station || station > b.station) {
            continue;
        }
        const double height = b.station == a.station
                                  ? std::max(a.height, b.height)
                                  : a.height + (b.height - a.height) * (station - a.station) /
                                                   (b.station - a.station);
        highest = std::max(highest, height);
    }
    return highest;
}

struct Expected {
    double clearance;
    double station;
};

// The station of the low point of the catenary of constant c through both supports, from the
// height difference: yR - yL = 2 c sinh((sL + sR - 2 s0) / 2c) sinh((sR - sL) / 2c).
double closedFormLowStation(FeetPoint left, FeetPoint right, double constant) {
    const double length = right.station - left.station;
    return (left.station + right.station) / 2.0 -
           constant * std::asinh((right.height - left.height) /
                                 (2.0 * constant * std::sinh(length / (2.0 * constant))));
}

// The least of y - ground, y(s) = yL + c (cosh((s - s0) / c) - cosh((sL - s0) / c)), over
// stations a thousandth of a foot apart.
Expected independentClearance(const ClearanceCase& c) {
    const double constant = c.tension / c.weight;
    const double lowStation = closedFormLowStation(c.left, c.right, constant);
    const auto cable = [&](double s) {
        return c.left.height + constant * (std::cosh((s - lowStation) / constant) -
                                           std::cosh((c.left.station - lowStation) / constant));
    };
    const double length = c.right.station - c.left.station;
    const int samples = static_cast<int>(length * 1000.0);
    Expected least{std::numeric_limits<double>::infinity(), 0.0};
    for (int i = 0; i <= samples; ++i) {
        const double station = c.left.station + length * i / samples;
        const double clearance = cable(station) - groundAt(c.ground, station);
        if (clearance < least.clearance) {
            least = {clearance, station};
        }
    }
    return least;
}

class GroundClearance : public testing::TestWithParam<ClearanceCase> {};

TEST_P(GroundClearance, AgreesWithTheClosedFormToAHundredthOfAFoot) {
    const ClearanceCase& c = GetParam();
    const CatenarySpan span = solvedSpan(c);
    const std::vector<GroundSegment> ground = groundOf(c.ground);
    const std::optional<SpanClearance> found = groundClearance(span, ground);
    ASSERT_TRUE(found);
    const Expected expected = independentClearance(c);
    EXPECT_NEAR(found->clearance, expected.clearance, 0.01);
    EXPECT_NEAR(found->station, expected.station, 0.01);
    // The drawn places: on the cable and on the ground, one above the other at that station.
    EXPECT_DOUBLE_EQ(found->cablePoint.x, found->station / kXScale);
    EXPECT_DOUBLE_EQ(found->groundPoint.x, found->station / kXScale);
    EXPECT_NEAR((found->cablePoint.y - found->groundPoint.y) * kYScale, found->clearance, 1e-9);
    EXPECT_NEAR(found->groundPoint.y * kYScale, groundAt(c.ground, found->station), 1e-6);
}

std::vector<ClearanceCase> clearanceCases() {
    // A peak of the ground right under the cable's low point (near station 240).
    const FeetPoint peakLeft{0, 60};
    const FeetPoint peakRight{400, 40};
    const double peakStation = closedFormLowStation(peakLeft, peakRight, 800.0);
    return {
        {"flatUnderLevelSpan", {1000, 840}, {1300, 840}, 2000, 1.0, {{900, 810}, {1400, 810}}},
        {"slopedGroundUnderInclinedSpan",
         {0, 845},
         {400, 828},
         1500,
         1.2,
         {{-50, 820}, {450, 798}}},
        {"groundDrawnRightToLeft", {0, 845}, {400, 828}, 1500, 1.2, {{450, 798}, {-50, 820}}},
        {"humpUnderMidSpan",
         {0, 40},
         {300, 40},
         2000,
         1.0,
         {{0, 0}, {140, 0}, {150, 22}, {160, 0}, {300, 0}}},
        {"groundPointRightUnderTheLowPoint",
         peakLeft,
         peakRight,
         800,
         1.0,
         {{0, 20}, {peakStation, 31.5}, {400, 10}}},
        // The right support lies lower than the cable's low point could: the cable only falls.
        {"lowPointOutsideTheSpan", {0, 120}, {200, 40}, 900, 1.0, {{0, 90}, {120, 50}, {200, 30}}},
        {"stepInTheGround",
         {0, 40},
         {300, 40},
         2000,
         1.0,
         {{0, 0}, {150, 0}, {150, 22}, {300, 22}}},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, GroundClearance, testing::ValuesIn(clearanceCases()),
                         [](const testing::TestParamInfo<ClearanceCase>& param) {
                             return param.param.name;
                         });

TEST(GroundClearance, GroundBesideTheSpanGivesNothing) {
    const ClearanceCase c{"", {1000, 840}, {1300, 840}, 2000, 1.0, {}};
    const CatenarySpan span = solvedSpan(c);
    const std::vector<std::vector<GroundSegment>> grounds = {
        {},
        groundOf({{1400, 810}, {1500, 810}}),  // beside it
        groundOf({{700, 810}, {1000, 810}}),   // ending right under the left pole
    };
    for (const std::vector<GroundSegment>& segments : grounds) {
        EXPECT_FALSE(groundClearance(span, segments)) << segments.size() << " pieces";
        EXPECT_TRUE(coveredStretches(span, segments).empty());
    }
}

// A span the ground reaches over in part is checked over that part only, and says which.
TEST(GroundClearance, GroundUnderPartOfTheSpanIsCheckedThere) {
    const ClearanceCase c{"", {1000, 840}, {1300, 840}, 2000, 1.0, {}};
    const CatenarySpan span = solvedSpan(c);
    struct Cover {
        const char* name;
        std::vector<GroundSegment> ground;
        std::vector<std::pair<double, double>> stretches;  // ft
        double leastStation;                               // ft
    };
    // Flat ground at 810 ft: the least clearance is at the low point (1150 ft) when the ground
    // reaches it, else at the covered end nearest to it.
    const std::vector<Cover> covers = {
        {"starts inside", groundOf({{1050, 810}, {1400, 810}}), {{1050, 1300}}, 1150},
        {"ends inside", groundOf({{900, 810}, {1100, 810}}), {{1000, 1100}}, 1100},
        {"a gap under the low point",
         {{drawn({900, 810}), drawn({1100, 810})}, {drawn({1200, 810}), drawn({1400, 810})}},
         {{1000, 1100}, {1200, 1300}},
         1100},
    };
    for (const Cover& cover : covers) {
        SCOPED_TRACE(cover.name);
        const std::optional<SpanClearance> found = groundClearance(span, cover.ground);
        ASSERT_TRUE(found);
        EXPECT_FALSE(found->coversWholeSpan);
        ASSERT_EQ(found->covered.size(), cover.stretches.size());
        for (std::size_t k = 0; k < cover.stretches.size(); ++k) {
            EXPECT_NEAR(found->covered[k].from, cover.stretches[k].first, 1e-9);
            EXPECT_NEAR(found->covered[k].to, cover.stretches[k].second, 1e-9);
        }
        EXPECT_NEAR(found->station, cover.leastStation, 1e-6);
    }
    // Pieces that meet at a vertex, in any order, cover it whole.
    const std::vector<GroundSegment> pieces = {{drawn({1150, 810}), drawn({1400, 812})},
                                               {drawn({900, 811}), drawn({1150, 810})}};
    const std::optional<SpanClearance> whole = groundClearance(span, pieces);
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->coversWholeSpan);
    ASSERT_EQ(whole->covered.size(), 1U);
    EXPECT_EQ(whole->covered.front().from, 1000.0);
    EXPECT_EQ(whole->covered.front().to, 1300.0);
}

TEST(GroundClearance, GroundAboveTheCableGivesANegativeClearance) {
    const ClearanceCase c{"", {0, 40}, {300, 40}, 2000, 1.0, {{0, 0}, {150, 50}, {300, 0}}};
    const std::optional<SpanClearance> found = groundClearance(solvedSpan(c), groundOf(c.ground));
    ASSERT_TRUE(found);
    EXPECT_NEAR(found->clearance, independentClearance(c).clearance, 0.01);
    EXPECT_LT(found->clearance, 0.0);
    EXPECT_NEAR(found->station, 150.0, 1e-9);
}

}  // namespace
}  // namespace fennimar
