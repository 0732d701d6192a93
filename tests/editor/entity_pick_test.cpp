/*
 * Checks the distance measure behind entity picking and then picking itself. The distance is the
 * larger of |dx| and |dy|, which suits a square pick box: a point is within reach when this value
 * does not exceed the box size. The first tests measure single segments, paths, curves, texts and
 * quadrilaterals without a drawing. The Picking tests then fill a drawing and ask pickEntity which
 * entity a point selects, covering nearness, ties, erased entities, paper space and entities kept
 * as raw tags.
 */
#include "editor/entity_pick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "drawing/drawing_database.h"
#include "drawing/foreign_content.h"
#include "tests/editor/drawing_builder.h"

namespace fennimar {
namespace {

using testing_drawing::addPolyline;
using testing_drawing::addText;

// The box distance by brute force: the least max(|dx|, |dy|) over many points of the segment.
double sampledBoxDistance(const AcGePoint2d& p, const AcGePoint2d& a, const AcGePoint2d& b) {
    // Fine enough for the tolerance of 1e-4: the longest segment in the cases spans 10, so samples
    // are 5e-5 apart and the nearest one is at most 2.5e-5 from the true closest point.
    constexpr int kSteps = 200000;
    double best = std::numeric_limits<double>::infinity();
    // Runs up to and including kSteps so that t reaches 1; the end point is the closest one when
    // the point lies beyond the end.
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        const double x = a.x + t * (b.x - a.x);
        const double y = a.y + t * (b.y - a.y);
        best = std::min(best, std::max(std::fabs(x - p.x), std::fabs(y - p.y)));
    }
    return best;
}

struct SegmentCase {
    AcGePoint2d point;
    AcGePoint2d start;
    AcGePoint2d end;
};

class SegmentDistance : public testing::TestWithParam<SegmentCase> {};

// Compares the direct calculation with a slow one that shares none of its reasoning, so no
// expected distances have to be worked out by hand.
TEST_P(SegmentDistance, AgreesWithSampling) {
    const SegmentCase& c = GetParam();
    EXPECT_NEAR(boxDistanceToSegment(c.point, c.start, c.end),
                sampledBoxDistance(c.point, c.start, c.end), 1e-4);
}

// The shallow case shows why a perpendicular foot is not enough. From (3, -1) the foot on the
// segment is near (2.65, 0.59), at a box distance of about 1.59, but the point near (1.64, 0.36)
// is only about 1.36 away. The case with equal ends covers a segment of length zero, where a
// division by the length would fail.
INSTANTIATE_TEST_SUITE_P(Cases, SegmentDistance,
                         testing::Values(SegmentCase{{5, 1}, {0, 0}, {10, 0}},   // above the middle
                                         SegmentCase{{12, 1}, {0, 0}, {10, 0}},  // beyond the end
                                         SegmentCase{{0, 3}, {-2, -2}, {4, 4}},  // a diagonal
                                         SegmentCase{{1, -3}, {0, 0}, {1, 7}},   // steep
                                         SegmentCase{{2, 2}, {0, 4}, {4, 0}},    // on it
                                         SegmentCase{{3, -1}, {0, 0}, {9, 2}},   // shallow
                                         SegmentCase{{1, 1}, {3, 3}, {3, 3}},    // a point
                                         SegmentCase{{-4, 2.5}, {-1, 1}, {2, -5}}));

TEST(ShapeDistance, APathFollowsTheArcOfABulge) {
    // A half circle of radius 1 from (-1, 0) to (1, 0), counter-clockwise: through (0, -1).
    const PrimitivePath arc{{{{-1, 0}, 1.0}, {{1, 0}, 0.0}}, false};
    // The bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle. The lowest
    // point of the arc is (0, -1), which leaves 0.02.
    EXPECT_NEAR(boxDistanceToShape({0, -1.02}, arc), 0.02, 1e-3);
    // This point is 0.02 from the chord but about 0.7 from the arc, so a path treated as straight
    // would fail here. The same path without the bulge follows as the counter-check.
    EXPECT_GT(boxDistanceToShape({0, 0.02}, arc), 0.5) << "the chord is not drawn";
    const PrimitivePath straight{{{{-1, 0}, 0.0}, {{1, 0}, 0.0}}, false};
    EXPECT_NEAR(boxDistanceToShape({0, 0.02}, straight), 0.02, 1e-12);
}

TEST(ShapeDistance, AClosedPathHasItsClosingSegment) {
    // The side from (0, 4) back to (0, 0) exists only through the closed flag. Near its middle the
    // distance is 0.03; without it the nearest sides are the bottom and the top, both 2 away.
    PrimitivePath square{{{{0, 0}}, {{4, 0}}, {{4, 4}}, {{0, 4}}}, true};
    EXPECT_NEAR(boxDistanceToShape({0.03, 2}, square), 0.03, 1e-12);
    square.closed = false;
    EXPECT_NEAR(boxDistanceToShape({0.03, 2}, square), 2.0, 1e-12);
}

TEST(ShapeDistance, CurvesPointsAndTextsCountByTheirOwnFigure) {
    // An arc of radius 2 about the origin, a quarter from (2, 0) to (0, 2); an ellipse twice as
    // wide as high; a point; a text box 2 long and 1 high turned upright at (10, 0).
    const PrimitiveCurve arc{{0, 0}, {2, 0}, {0, 2}, 0.0, std::numbers::pi / 2};
    // The arc passes 45 degrees at about (1.4142, 1.4142), which is 0.0058 short of the point on
    // both axes.
    EXPECT_NEAR(boxDistanceToShape({1.42, 1.42}, arc), 0.0058, 1e-3);
    // A full circle would pass through this point. The quarter's nearest point is its end (0, 2),
    // with both differences equal to 2.
    EXPECT_NEAR(boxDistanceToShape({-2.0, 0.0}, arc), 2.0, 1e-9) << "the rest of the circle";
    const PrimitiveCurve ellipse{{0, 0}, {4, 0}, {0, 2}, 0.0, 2 * std::numbers::pi};
    EXPECT_NEAR(boxDistanceToShape({0.0, -2.03}, ellipse), 0.03, 1e-3);
    // The differences are 0.1 and 0.5 and the larger one counts; a straight-line distance would be
    // about 0.51.
    EXPECT_NEAR(boxDistanceToShape({2.0, 2.5}, PrimitivePoint{{2.1, 2.0}}), 0.5, 1e-12);
    // Turned upright, the box reaches from x = 9 to 10 and from y = 0 to 2, so the first point
    // below is inside and the second is 0.2 to the right.
    const PrimitiveText text{"ab", {0, 1}, {10, 0}, std::numbers::pi / 2, 1.0, 2.0};
    EXPECT_EQ(boxDistanceToShape({9.5, 1.0}, text), 0.0);
    EXPECT_NEAR(boxDistanceToShape({10.2, 1.0}, text), 0.2, 1e-12);
}

TEST(QuadrilateralDistance, IsZeroInsideATurnedBox) {
    // A box turned by 45 degrees about the origin.
    const double h = std::numbers::sqrt2 / 2.0;
    // The corners run around a box 2 long and 1 wide. The point (1.4, 0.2) lies within its
    // extents, yet it is 0.6 from the edge along y = x.
    const std::array<AcGePoint2d, 4> corners{AcGePoint2d{0, 0}, AcGePoint2d{2 * h, 2 * h},
                                             AcGePoint2d{h, 3 * h}, AcGePoint2d{-h, h}};
    EXPECT_EQ(boxDistanceToQuadrilateral({0.5, 1.0}, corners), 0.0);
    EXPECT_GT(boxDistanceToQuadrilateral({1.4, 0.2}, corners), 0.3)
        << "inside the axis-aligned extents but outside the turned box";
}

class Picking : public testing::Test {
  protected:
    DrawingDatabase drawing_;
};

// At y = 0.02 both lines are within 0.05, at 0.02 and 0.04, so the choice has to go by distance;
// at y = 0.04 the distances swap. From y = 0.2 the upper line is 0.14 away, out of reach until the
// box grows to 0.2.
TEST_F(Picking, TheNearestEntityWithinTheBoxWins) {
    const AcDbObjectId low = addPolyline(drawing_, {{0, 0}, {10, 0}});
    const AcDbObjectId high = addPolyline(drawing_, {{0, 0.06}, {10, 0.06}});
    EXPECT_EQ(pickEntity(drawing_, {5, 0.02}, 0.05), low);
    EXPECT_EQ(pickEntity(drawing_, {5, 0.04}, 0.05), high);
    EXPECT_EQ(pickEntity(drawing_, {5, 0.2}, 0.05), AcDbObjectId::kNull);
    EXPECT_EQ(pickEntity(drawing_, {5, 0.2}, 0.2), high) << "a larger pick box reaches it";
}

TEST_F(Picking, OnATieTheMostRecentEntityWins) {
    addPolyline(drawing_, {{0, 0}, {10, 0}});
    const AcDbObjectId later = addPolyline(drawing_, {{0, 0}, {10, 0}});
    EXPECT_EQ(pickEntity(drawing_, {5, 0}, 0.05), later);
}

TEST_F(Picking, ErasedEntitiesAreNotPickedAndPaperSpaceIs) {
    const AcDbObjectId model = addPolyline(drawing_, {{0, 0}, {10, 0}});
    const AcDbObjectId paper = addPolyline(drawing_, {{0, 3}, {10, 3}}, 0.0, ACDB_PAPER_SPACE);
    // Added last on the same line as the first polyline, so it would win the tie if erased
    // entities were still considered.
    const AcDbObjectId erased = addPolyline(drawing_, {{0, 0}, {10, 0}});
    ASSERT_EQ(drawing_.setErased(erased, true), Acad::eOk);
    EXPECT_EQ(pickEntity(drawing_, {5, 0}, 0.05), model);
    EXPECT_EQ(pickEntity(drawing_, {5, 3}, 0.05), paper);
}

// The three picks are inside the box, 0.1 above its top, and 0.5 to the right of its edge.
TEST_F(Picking, ATurnedTextIsPickedByItsTurnedBox) {
    // "0000" of height 0.9 turned by 90 degrees: 0.9 wide, 2.5 high, left of its position.
    const AcDbObjectId label = addText(drawing_, {10, 0, 0}, "0000", 0.9, std::numbers::pi / 2);
    EXPECT_EQ(pickEntity(drawing_, {9.5, 2.4}, 0.05), label);
    EXPECT_EQ(pickEntity(drawing_, {9.5, 2.6}, 0.05), AcDbObjectId::kNull);
    EXPECT_EQ(pickEntity(drawing_, {10.5, 1.0}, 0.05), AcDbObjectId::kNull);
}

// The text is added after the cable and the cable is picked exactly on its vertex. If four
// coinciding corners were taken to contain every point, the text would tie at distance 0 and win
// as the later entity.
TEST_F(Picking, ATextOfHeightZeroIsPickedOnlyAtItsPoint) {
    // Its box shrinks to the point it stands at, which a pick anywhere else is not inside.
    const AcDbObjectId cable = addPolyline(drawing_, {{0, 44}, {1, 42}, {2, 44}});
    const AcDbObjectId flat = addText(drawing_, {0, 30, 0}, "P6", 0.0);
    EXPECT_EQ(pickEntity(drawing_, {1, 42}, 0.05), cable);
    EXPECT_EQ(pickEntity(drawing_, {0.02, 30.03}, 0.05), flat);
    EXPECT_EQ(pickEntity(drawing_, {5, 5}, 0.05), AcDbObjectId::kNull);
    const std::array<AcGePoint2d, 4> point{AcGePoint2d{0, 30}, AcGePoint2d{0, 30},
                                           AcGePoint2d{0, 30}, AcGePoint2d{0, 30}};
    // The larger of the differences 1 and 12.
    EXPECT_EQ(boxDistanceToQuadrilateral({1, 42}, point), 12.0);
}

TEST_F(Picking, EntitiesOfOtherProgramsArePickedByTheirGeometry) {
    // A circle, and an insert of a block holding a line: picked on the circle's curve and on the
    // placed line, not at the circle's centre nor where the line stands in the block.
    const AcDbObjectId ring = testing_drawing::append(
        drawing_,
        std::make_unique<ForeignEntity>("CIRCLE", RawTags{{10, "0"}, {20, "0"}, {40, "1"}}));
    AcDbObjectId record;
    std::unique_ptr<AcDbObject> block = DrawingDatabase::newBlockTableRecord("TICK");
    // The block record goes in first because its id is the owner under which the line is added.
    ASSERT_EQ(drawing_.addObject(block, AcDbHandle(), drawing_.blockTableId(), record), Acad::eOk);
    std::unique_ptr<AcDbObject> line = std::make_unique<ForeignEntity>(
        "LINE", RawTags{{10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}});
    AcDbObjectId inBlock;
    ASSERT_EQ(drawing_.addObject(line, AcDbHandle(), record, inBlock), Acad::eOk);
    // Tag 2 names the block, 10 and 20 give the insertion point and 50 the rotation in degrees.
    // The block's line from (0, 0) to (1, 0) is therefore placed from (5, 5) to (5, 6), and the
    // pick at (5.02, 5.5) is 0.02 from it.
    const AcDbObjectId insert = testing_drawing::append(
        drawing_, std::make_unique<ForeignEntity>(
                      "INSERT", RawTags{{2, "TICK"}, {10, "5"}, {20, "5"}, {50, "90"}}));
    EXPECT_EQ(pickEntity(drawing_, {0.0, 1.02}, 0.05), ring);
    EXPECT_EQ(pickEntity(drawing_, {0.0, 0.0}, 0.05), AcDbObjectId::kNull);
    EXPECT_EQ(pickEntity(drawing_, {5.02, 5.5}, 0.05), insert);
    // This point is on the line as it stands in the block, and about 0.41 from the circle, so
    // neither may be picked.
    EXPECT_EQ(pickEntity(drawing_, {0.5, 0.0}, 0.05), AcDbObjectId::kNull)
        << "the block's own line is not in model space";
}

}  // namespace
}  // namespace fennimar
