#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/text_extents.h"
#include "host/acdb.h"

namespace fennimar {
namespace {

constexpr double kTolerance = 1e-9;
const double kQuarterTurn = 2.0 * std::atan(1.0);  // as the module computes pi/2

struct Box {
    double minX;
    double minY;
    double maxX;
    double maxY;
};

void expectBox(const AcDbExtents& extents, const Box& expected) {
    EXPECT_NEAR(extents.minPoint().x, expected.minX, kTolerance);
    EXPECT_NEAR(extents.minPoint().y, expected.minY, kTolerance);
    EXPECT_NEAR(extents.maxPoint().x, expected.maxX, kTolerance);
    EXPECT_NEAR(extents.maxPoint().y, expected.maxY, kTolerance);
}

TEST(TextExtents, FollowTheMonospaceModelForEveryModeAndRotation) {
    // "ABCD" of height 1 is 2.4 wide. The position (10, 20) and the alignment point (30, 40)
    // differ, so a case anchored at the wrong one shows.
    struct Case {
        const char* name;
        AcDb::TextHorzMode horizontal;
        AcDb::TextVertMode vertical;
        double rotation;
        Box expected;
    };
    const std::vector<Case> cases = {
        {"left baseline", AcDb::kTextLeft, AcDb::kTextBase, 0.0, {10.0, 20.0, 12.4, 21.0}},
        {"left bottom", AcDb::kTextLeft, AcDb::kTextBottom, 0.0, {30.0, 40.0, 32.4, 41.0}},
        {"left middle", AcDb::kTextLeft, AcDb::kTextVertMid, 0.0, {30.0, 39.5, 32.4, 40.5}},
        {"left top", AcDb::kTextLeft, AcDb::kTextTop, 0.0, {30.0, 39.0, 32.4, 40.0}},
        {"center baseline", AcDb::kTextCenter, AcDb::kTextBase, 0.0, {28.8, 40.0, 31.2, 41.0}},
        {"middle baseline", AcDb::kTextMid, AcDb::kTextBase, 0.0, {28.8, 40.0, 31.2, 41.0}},
        {"right baseline", AcDb::kTextRight, AcDb::kTextBase, 0.0, {27.6, 40.0, 30.0, 41.0}},
        {"right middle", AcDb::kTextRight, AcDb::kTextVertMid, 0.0, {27.6, 39.5, 30.0, 40.5}},
        {"right top", AcDb::kTextRight, AcDb::kTextTop, 0.0, {27.6, 39.0, 30.0, 40.0}},
        // Quarter turn: the box stands up, its x-extent is the height.
        {"left baseline, pi/2",
         AcDb::kTextLeft,
         AcDb::kTextBase,
         kQuarterTurn,
         {9.0, 20.0, 10.0, 22.4}},
        {"right baseline, pi/2",
         AcDb::kTextRight,
         AcDb::kTextBase,
         kQuarterTurn,
         {29.0, 37.6, 30.0, 40.0}},
        {"left middle, pi/2",
         AcDb::kTextLeft,
         AcDb::kTextVertMid,
         kQuarterTurn,
         {29.5, 40.0, 30.5, 42.4}},
        {"left baseline, 3pi/2",
         AcDb::kTextLeft,
         AcDb::kTextBase,
         3.0 * kQuarterTurn,
         {10.0, 17.6, 11.0, 20.0}},
        {"right top, 3pi/2",
         AcDb::kTextRight,
         AcDb::kTextTop,
         3.0 * kQuarterTurn,
         {29.0, 40.0, 30.0, 42.4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbText text(AcGePoint3d(10.0, 20.0, 0.0), "ABCD", AcDbObjectId::kNull, 1.0, c.rotation);
        ASSERT_EQ(text.setHorizontalMode(c.horizontal), Acad::eOk);
        ASSERT_EQ(text.setVerticalMode(c.vertical), Acad::eOk);
        ASSERT_EQ(text.setAlignmentPoint(AcGePoint3d(30.0, 40.0, 0.0)), Acad::eOk);
        AcDbExtents extents;
        ASSERT_EQ(text.getGeomExtents(extents), Acad::eOk);
        expectBox(extents, c.expected);
    }
}

TEST(TextExtents, WidthCountsCharactersNotBytes) {
    struct Case {
        const char* text;
        std::size_t characters;
    };
    const std::vector<Case> cases = {
        {"", 0}, {"59", 2}, {"%%d", 3}, {"59\xC2\xB0", 3}, {"Sag table", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(characterCount(c.text), c.characters);
        EXPECT_NEAR(textAdvance(c.text, 0.1), 0.06 * static_cast<double>(c.characters), kTolerance);
    }
}

TEST(TextExtents, AlignedTextSpansFromPositionToAlignmentPoint) {
    AcDbText text(AcGePoint3d(0.0, 0.0, 0.0), "any length", AcDbObjectId::kNull, 1.0);
    ASSERT_EQ(text.setHorizontalMode(AcDb::kTextAlign), Acad::eOk);
    ASSERT_EQ(text.setAlignmentPoint(AcGePoint3d(3.0, 4.0, 0.0)), Acad::eOk);
    const TextBox box = layOutText(text);
    EXPECT_NEAR(box.right - box.left, 5.0, kTolerance);
    EXPECT_NEAR(box.rotation, std::atan2(4.0, 3.0), kTolerance);
    const AcGePoint3d end = box.toDrawing(box.right, box.bottom);
    EXPECT_NEAR(end.x, 3.0, kTolerance);
    EXPECT_NEAR(end.y, 4.0, kTolerance);
}

TEST(TextExtents, BaselineStartIsWhereTheFontBeginsDrawing) {
    AcDbText text(AcGePoint3d(), "ABCD", AcDbObjectId::kNull, 2.0);
    ASSERT_EQ(text.setHorizontalMode(AcDb::kTextRight), Acad::eOk);
    ASSERT_EQ(text.setVerticalMode(AcDb::kTextTop), Acad::eOk);
    ASSERT_EQ(text.setAlignmentPoint(AcGePoint3d(10.0, 10.0, 0.0)), Acad::eOk);
    const AcGePoint3d start = layOutText(text).baselineStart();
    EXPECT_NEAR(start.x, 10.0 - 4.8, kTolerance);
    EXPECT_NEAR(start.y, 8.0, kTolerance);
}

TEST(TextSetters, RefuseValuesOutsideTheirRange) {
    AcDbText text;
    EXPECT_EQ(text.setHeight(-1.0), Acad::eInvalidInput);
    EXPECT_EQ(text.setHeight(std::nan("")), Acad::eInvalidInput);
    EXPECT_EQ(text.setRotation(INFINITY), Acad::eInvalidInput);
    EXPECT_EQ(text.setTextString(nullptr), Acad::eInvalidInput);
    EXPECT_EQ(text.height(), 0.0);
    EXPECT_STREQ(text.textStringConst(), "");
}

TEST(PolylineExtents, AreTheBoxOfTheVertices) {
    struct Case {
        const char* name;
        std::vector<AcGePoint2d> vertices;
        Box expected;
    };
    const std::vector<Case> cases = {
        {"one vertex", {{1.0, 2.0}}, {1.0, 2.0, 1.0, 2.0}},
        {"sagging cable", {{0.0, 5.0}, {1.5, 4.2}, {3.0, 5.5}}, {0.0, 4.2, 3.0, 5.5}},
        {"right to left", {{3.0, -1.0}, {-2.0, 1.0}}, {-2.0, -1.0, 3.0, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbPolyline polyline(2);
        for (const AcGePoint2d& vertex : c.vertices) {
            ASSERT_EQ(polyline.addVertexAt(polyline.numVerts(), vertex), Acad::eOk);
        }
        AcDbExtents extents;
        ASSERT_EQ(polyline.getGeomExtents(extents), Acad::eOk);
        expectBox(extents, c.expected);
    }
    AcDbPolyline empty;
    AcDbExtents extents;
    EXPECT_EQ(empty.getGeomExtents(extents), Acad::eInvalidInput);
}

TEST(PolylineVertices, AreInsertedBeforeTheIndexWithTheirBulgeAndWidths) {
    AcDbPolyline polyline(2);
    ASSERT_EQ(polyline.addVertexAt(0, AcGePoint2d(2.0, 0.0)), Acad::eOk);
    ASSERT_EQ(polyline.addVertexAt(0, AcGePoint2d(0.0, 0.0), 0.5, 1.0, 2.0), Acad::eOk);
    EXPECT_EQ(polyline.addVertexAt(3, AcGePoint2d(9.0, 9.0)), Acad::eInvalidInput);
    ASSERT_EQ(polyline.numVerts(), 2U);
    AcGePoint2d point;
    double bulge = 0.0;
    double start = 0.0;
    double end = 0.0;
    ASSERT_EQ(polyline.getPointAt(0, point), Acad::eOk);
    EXPECT_EQ(point, AcGePoint2d(0.0, 0.0));
    ASSERT_EQ(polyline.getBulgeAt(0, bulge), Acad::eOk);
    EXPECT_EQ(bulge, 0.5);
    ASSERT_EQ(polyline.getWidthsAt(1, start, end), Acad::eOk);
    EXPECT_EQ(start, -1.0);
    EXPECT_EQ(end, -1.0);
    EXPECT_EQ(polyline.getPointAt(2, point), Acad::eInvalidInput);
}

}  // namespace
}  // namespace fennimar
