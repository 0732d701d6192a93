// The pole-load labels of a span set, from the stored loads and points of its spans.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "output/pole_loads.h"

namespace fennimar {
namespace {

// Checks poleLoadLabels, which turns a list of span loads into label texts with positions,
// alignment modes and rotations, without using a drawing. The spans run from right to left and the
// labels follow them: two at the right end pole, one sum at each shared pole, two at the left end
// pole. So one, two and three spans give four, five and six labels, and an empty list gives none.
// The tests pick labels by index, which makes this order part of the expected result.
const double kQuarterTurn = 2.0 * std::atan(1.0);

void expectLabel(const PoleLoadLabel& label, const std::string& text, double x, double y,
                 AcDb::TextHorzMode horizontal, AcDb::TextVertMode vertical, double rotation) {
    EXPECT_EQ(label.text, text);
    // The positions are results of sums and get a tolerance, while the rotation must match to the
    // last bit.
    EXPECT_NEAR(label.position.x, x, 1e-12) << text;
    EXPECT_NEAR(label.position.y, y, 1e-12) << text;
    EXPECT_EQ(label.horizontalMode, horizontal) << text;
    EXPECT_EQ(label.verticalMode, vertical) << text;
    EXPECT_EQ(label.rotation, rotation) << text;
}

// Poles at x = 0, 4, 8, 12; span 1 is the rightmost. Vertical loads (left, right): (100, 110),
// (120, 130), (140, 150).
TEST(PoleLoadLabels, ThreeSpansGiveTwoEndLabelsEachAndTheSumsAtTheSharedPoles) {
    const std::vector<SpanPoleLoads> spans = {
        {{8.0, 1.2}, {12.0, 1.0}, 100.0, 110.0, 11.0, 55.5},
        {{4.0, 1.5}, {8.0, 1.2}, 120.0, 130.0, 12.0, 13.0},
        {{0.0, 1.0}, {4.0, 1.5}, 140.0, 150.0, 66.25, 15.0},
    };
    const std::vector<PoleLoadLabel> labels = poleLoadLabels(spans);
    ASSERT_EQ(labels.size(), 6U);
    // The right-hand load of span 1, set 0.335 left of the pole at x = 12 and 0.1 above its point;
    // the horizontal load 55.5 follows at half that distance.
    expectLabel(labels[0], "  110.00 lbs<", 12.0 - 0.335, 1.1, AcDb::kTextLeft, AcDb::kTextBase,
                kQuarterTurn);
    expectLabel(labels[1], "   55.50 lbs^", 12.0 - 0.1675, 1.1, AcDb::kTextLeft, AcDb::kTextBase,
                kQuarterTurn);
    // 100 from the left end of span 1 plus 130 from the right end of span 2, at their common pole
    // x = 8.
    expectLabel(labels[2], " 230.00 lbs<", 8.0, 1.3, AcDb::kTextLeft, AcDb::kTextVertMid,
                kQuarterTurn);
    expectLabel(labels[3], " 270.00 lbs<", 4.0, 1.6, AcDb::kTextLeft, AcDb::kTextVertMid,
                kQuarterTurn);
    expectLabel(labels[4], "  140.00 lbs>", 0.335, 1.1, AcDb::kTextRight, AcDb::kTextTop,
                3.0 * kQuarterTurn);
    expectLabel(labels[5], "   66.25 lbs^", 0.1675, 1.1, AcDb::kTextRight, AcDb::kTextTop,
                3.0 * kQuarterTurn);
}

TEST(PoleLoadLabels, OneSpanGetsFourLabelsAndNoSharedPole) {
    const std::vector<PoleLoadLabel> labels =
        poleLoadLabels({{{1.0, 2.0}, {5.0, 3.0}, 523.4, 523.4, 1234.5, -1.0}});
    ASSERT_EQ(labels.size(), 4U);
    expectLabel(labels[0], "  523.40 lbs<", 5.0 - 0.335, 3.1, AcDb::kTextLeft, AcDb::kTextBase,
                kQuarterTurn);
    // A negative load keeps its sign within the same padded width.
    expectLabel(labels[1], "   -1.00 lbs^", 5.0 - 0.1675, 3.1, AcDb::kTextLeft, AcDb::kTextBase,
                kQuarterTurn);
    expectLabel(labels[2], "  523.40 lbs>", 1.335, 2.1, AcDb::kTextRight, AcDb::kTextTop,
                3.0 * kQuarterTurn);
    expectLabel(labels[3], " 1234.50 lbs^", 1.1675, 2.1, AcDb::kTextRight, AcDb::kTextTop,
                3.0 * kQuarterTurn);
}

TEST(PoleLoadLabels, TheFormatsKeepTheirLeadingSpacesAndGrowForLargeLoads) {
    struct Case {
        double left;   // of span 1
        double right;  // of span 2
        const char* shared;
    };
    // The number at a shared pole is padded to seven characters, one fewer than at an end pole.
    // 60000.125 needs eight, so the text grows; the tie rounds to the even digit, giving 60000.12.
    for (const Case& c : {Case{200.0, 323.4, " 523.40 lbs<"}, Case{0.004, 0.0, "   0.00 lbs<"},
                          Case{60000.0, 0.125, "60000.12 lbs<"}}) {
        const std::vector<PoleLoadLabel> labels =
            poleLoadLabels({{{4.0, 0.0}, {8.0, 0.0}, c.left, 0.0, 0.0, 0.0},
                            {{0.0, 0.0}, {4.0, 0.0}, 0.0, c.right, 0.0, 0.0}});
        ASSERT_EQ(labels.size(), 5U);
        EXPECT_EQ(labels[2].text, c.shared);
    }
}

TEST(PoleLoadLabels, NoSpansNoLabels) {
    EXPECT_TRUE(poleLoadLabels({}).empty());
}

}  // namespace
}  // namespace fennimar
