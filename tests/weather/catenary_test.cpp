/*
 * Checks catenaryShape against closed forms worked out here from the same span, tension and load,
 * first for a level span and then for one whose right support is 80 ft higher. Both tests take x
 * from the curve's low point, where the tension is the horizontal 6,000 lb. The inclined test
 * builds its other figures on the returned lowPointToLeft, so its check of the rise is what
 * vouches for them.
 */
#include "weather/catenary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using fennimar::weather::CatenaryShape;
using fennimar::weather::catenaryShape;

// S = 700 ft, w = 1.094 lb/ft, H = 6,000 lb.
constexpr double kSpan = 700.0;
constexpr double kLoad = 1.094;
constexpr double kTension = 6000.0;
// The catenary constant c = H / w, about 5,484 ft.
constexpr double kConstant = kTension / kLoad;

TEST(Catenary, LevelSpanClosedForms) {
    const CatenaryShape shape = catenaryShape(kSpan, 0.0, kTension, kLoad);
    const double half = kSpan / 2.0;
    EXPECT_NEAR(shape.length, 2.0 * kConstant * std::sinh(half / kConstant), 1e-9);
    EXPECT_NEAR(shape.sag, kConstant * (std::cosh(half / kConstant) - 1.0), 1e-9);
    EXPECT_NEAR(shape.supportTension, kTension + kLoad * shape.sag, 1e-6);
    EXPECT_NEAR(shape.lowPointToLeft, -half, 1e-9);
    // The average of H cosh^2 along the length: H (S/2 + c sinh(S/c) / 2) / L.
    const double average =
        kTension * (half + kConstant * std::sinh(kSpan / kConstant) / 2.0) / shape.length;
    EXPECT_NEAR(shape.averageTension, average, 1e-6);
    EXPECT_GT(shape.averageTension, kTension);
    EXPECT_LT(shape.averageTension, shape.supportTension);
}

TEST(Catenary, InclinedSpanMeetsBothSupportsAndSagsFromTheChord) {
    constexpr double kRise = 80.0;
    const CatenaryShape shape = catenaryShape(kSpan, kRise, kTension, kLoad);
    const auto height = [](double x) { return kConstant * (std::cosh(x / kConstant) - 1.0); };
    // Positive here, about 275 ft: the low point lies beyond the lower support, off the span, so
    // the conductor climbs all the way from left to right.
    const double left = shape.lowPointToLeft;
    const double right = left + kSpan;
    EXPECT_NEAR(height(right) - height(left), kRise, 1e-9);
    EXPECT_NEAR(shape.length,
                kConstant * (std::sinh(right / kConstant) - std::sinh(left / kConstant)), 1e-9);
    // The chord's height at midspan is the mean of the two supports' heights.
    const double middle = left + kSpan / 2.0;
    EXPECT_NEAR(shape.sag, (height(left) + height(right)) / 2.0 - height(middle), 1e-9);
    // The higher support carries the larger tension.
    EXPECT_NEAR(shape.supportTension, kTension + kLoad * height(right), 1e-6);

    // Mirrored, the span has the same length, sag and support tension.
    const CatenaryShape mirrored = catenaryShape(kSpan, -kRise, kTension, kLoad);
    EXPECT_NEAR(mirrored.length, shape.length, 1e-9);
    EXPECT_NEAR(mirrored.sag, shape.sag, 1e-9);
    EXPECT_NEAR(mirrored.supportTension, shape.supportTension, 1e-6);
}

}  // namespace
