/*
 * Checks the geometry of texts and polylines against boxes, widths and pen positions worked out by
 * hand. textWidth and shownText measure a string, layOutText places its box, and textPrimitive
 * stretches the characters to fill that box. getGeomExtents reduces an entity to an axis-parallel
 * box, which expectBox compares side by side. The modes and points of a text are set before its
 * layout is asked for, since they decide where the box is anchored. The setter and vertex tests
 * also show that refused input leaves an entity as it was.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/text_extents.h"
#include "host/acdb.h"

namespace fennimar {
namespace {

// Rotated corners come from sines and cosines, so coordinates carry small rounding errors and are
// not compared exactly.
constexpr double kTolerance = 1e-9;
const double kQuarterTurn = 2.0 * std::atan(1.0);  // as the module computes pi/2

// The cases fill this by position, so the order of the fields matters: both minimums, then both
// maximums.
struct Box {
    double minX;
    double minY;
    double maxX;
    double maxY;
};

// Each side is checked without stopping, so one failure shows every side that is off. The z values
// are not compared.
void expectBox(const AcDbExtents& extents, const Box& expected) {
    EXPECT_NEAR(extents.minPoint().x, expected.minX, kTolerance);
    EXPECT_NEAR(extents.minPoint().y, expected.minY, kTolerance);
    EXPECT_NEAR(extents.maxPoint().x, expected.maxX, kTolerance);
    EXPECT_NEAR(extents.maxPoint().y, expected.maxY, kTolerance);
}

TEST(TextExtents, FollowTheModelForEveryModeAndRotation) {
    // "0000" of height 9 (one drawing unit a font unit) is 4 zeros 4 wide with 3 between them:
    // 25 wide. The position (10, 20) and the alignment point (30, 40) differ, so a case anchored
    // at the wrong one shows.
    constexpr double w = 25.0;
    constexpr double h = 9.0;
    struct Case {
        const char* name;
        AcDb::TextHorzMode horizontal;
        AcDb::TextVertMode vertical;
        double rotation;
        Box expected;
    };
    // Only left baseline is anchored at the position; the other modes use the alignment point. A
    // quarter turn takes (x, y) to (-y, x) about the anchor. For "right baseline, pi/2" the
    // unturned box runs from -25 to 0 across and 0 to 9 up, so it turns into -9 to 0 across and
    // -25 to 0 up. From (30, 40) that gives 21, 15, 30, 40.
    const std::vector<Case> cases = {
        {"left baseline", AcDb::kTextLeft, AcDb::kTextBase, 0.0, {10.0, 20.0, 10.0 + w, 20.0 + h}},
        {"left bottom", AcDb::kTextLeft, AcDb::kTextBottom, 0.0, {30.0, 40.0, 30.0 + w, 40.0 + h}},
        {"left middle",
         AcDb::kTextLeft,
         AcDb::kTextVertMid,
         0.0,
         {30.0, 40.0 - h / 2, 30.0 + w, 40.0 + h / 2}},
        {"left top", AcDb::kTextLeft, AcDb::kTextTop, 0.0, {30.0, 40.0 - h, 30.0 + w, 40.0}},
        {"center baseline",
         AcDb::kTextCenter,
         AcDb::kTextBase,
         0.0,
         {30.0 - w / 2, 40.0, 30.0 + w / 2, 40.0 + h}},
        {"middle baseline",
         AcDb::kTextMid,
         AcDb::kTextBase,
         0.0,
         {30.0 - w / 2, 40.0, 30.0 + w / 2, 40.0 + h}},
        {"right baseline",
         AcDb::kTextRight,
         AcDb::kTextBase,
         0.0,
         {30.0 - w, 40.0, 30.0, 40.0 + h}},
        {"right middle",
         AcDb::kTextRight,
         AcDb::kTextVertMid,
         0.0,
         {30.0 - w, 40.0 - h / 2, 30.0, 40.0 + h / 2}},
        {"right top", AcDb::kTextRight, AcDb::kTextTop, 0.0, {30.0 - w, 40.0 - h, 30.0, 40.0}},
        // Quarter turn: the box stands up, its x-extent is the height.
        {"left baseline, pi/2",
         AcDb::kTextLeft,
         AcDb::kTextBase,
         kQuarterTurn,
         {10.0 - h, 20.0, 10.0, 20.0 + w}},
        {"right baseline, pi/2",
         AcDb::kTextRight,
         AcDb::kTextBase,
         kQuarterTurn,
         {30.0 - h, 40.0 - w, 30.0, 40.0}},
        {"left middle, pi/2",
         AcDb::kTextLeft,
         AcDb::kTextVertMid,
         kQuarterTurn,
         {30.0 - h / 2, 40.0, 30.0 + h / 2, 40.0 + w}},
        {"left baseline, 3pi/2",
         AcDb::kTextLeft,
         AcDb::kTextBase,
         3.0 * kQuarterTurn,
         {10.0, 20.0 - w, 10.0 + h, 20.0}},
        {"right top, 3pi/2",
         AcDb::kTextRight,
         AcDb::kTextTop,
         3.0 * kQuarterTurn,
         {30.0 - h, 40.0, 30.0, 40.0 + w}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AcDbText text(AcGePoint3d(10.0, 20.0, 0.0), "0000", AcDbObjectId::kNull, h, c.rotation);
        ASSERT_EQ(text.setHorizontalMode(c.horizontal), Acad::eOk);
        ASSERT_EQ(text.setVerticalMode(c.vertical), Acad::eOk);
        // The alignment point is set even for left baseline, where the expected box shows that it
        // must have no effect.
        ASSERT_EQ(text.setAlignmentPoint(AcGePoint3d(30.0, 40.0, 0.0)), Acad::eOk);
        AcDbExtents extents;
        ASSERT_EQ(text.getGeomExtents(extents), Acad::eOk);
        expectBox(extents, c.expected);
    }
}

TEST(TextExtents, WidthsFollowTheFontsGlyphsAndSpacing) {
    // At height 9 a font unit is a drawing unit. Glyph right edges: "0" 4, "1" 2, "5" and "9" 4,
    // the degree sign 3, "%" 8, "u" 4, "i" 0 (a stroke at x = 0), U+FFFD 2; the letter spacing
    // is 3, a space 6.75.
    struct Case {
        const char* text;
        double width;
        const char* shown;
    };
    // The pen moves on by a glyph's right edge plus the letter spacing, or by 6.75 for a space,
    // and the last glyph adds no spacing. So "0 0" is 4 + 3 + 6.75 + 4 = 17.75, and "%%u0" is 8 +
    // 3 + 8 + 3 + 4 + 3 + 4 = 33. The plus-minus literal is split in two because a hex escape
    // takes in every hex digit after it, and would swallow the "1".
    const std::vector<Case> cases = {
        {"", 0.0, ""},
        {"0", 4.0, "0"},
        {"00", 11.0, "00"},
        {"1", 2.0, "1"},
        {"i", 0.0, "i"},
        {"0 0", 17.75, "0 0"},
        {"0 ", 13.75, "0 "},  // a trailing space counts whole
        {" 0", 10.75, " 0"},
        {"59\xC2\xB0", 17.0, "59\xC2\xB0"},
        {"59%%d", 17.0, "59\xC2\xB0"},  // the degree code is the degree sign
        {"%%P1", 9.0,
         "\xC2\xB1"
         "1"},                                  // plus-minus: the "+" glyph, 4
        {"%%c", 6.0, "\xE2\x8C\x80"},           // the diameter sign
        {"%%u0", 33.0, "%%u0"},                 // other codes are drawn as they stand
        {"\xE4\xB8\xAD", 2.0, "\xE4\xB8\xAD"},  // no glyph: drawn as U+FFFD
        {"\xFF", 2.0, "\xEF\xBF\xBD"},          // not UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(textWidth(c.text, 9.0), c.width, kTolerance);
        // Width grows in proportion to height, so a tenth of the height gives a tenth of the
        // width.
        EXPECT_NEAR(textWidth(c.text, 0.9), c.width / 10.0, kTolerance);
        EXPECT_EQ(shownText(c.text, 9.0).characters, c.shown);
    }
}

TEST(TextExtents, EachCharacterStartsWhereThePenStands) {
    const ShownText shown = shownText("1 0%%d", 9.0);
    EXPECT_EQ(shown.characters, "1 0\xC2\xB0");
    // There is one start for each shown character, not for each byte or typed character: "%%d" has
    // a single one. The pen goes 0, then 2 + 3 = 5, then 5 + 6.75 = 11.75, then 11.75 + 4 + 3 =
    // 18.75. Exact comparison works because these quarters have exact binary values.
    EXPECT_EQ(shown.starts, (std::vector<double>{0.0, 5.0, 11.75, 18.75}));
    EXPECT_NEAR(shown.width, 21.75, kTolerance);
}

// The string's own width and the text's rotation play no part here: the distance from (0, 0) to
// (3, 4) gives the length 5, and the direction between the points gives the angle.
TEST(TextExtents, AlignedTextSpansFromPositionToAlignmentPoint) {
    AcDbText text(AcGePoint3d(0.0, 0.0, 0.0), "any length", AcDbObjectId::kNull, 1.0);
    ASSERT_EQ(text.setHorizontalMode(AcDb::kTextAlign), Acad::eOk);
    ASSERT_EQ(text.setAlignmentPoint(AcGePoint3d(3.0, 4.0, 0.0)), Acad::eOk);
    const TextBox box = layOutText(text);
    EXPECT_NEAR(box.right - box.left, 5.0, kTolerance);
    EXPECT_NEAR(box.rotation, std::atan2(4.0, 3.0), kTolerance);
    // toDrawing turns box coordinates into drawing coordinates, so the lower right corner has to
    // land on the alignment point.
    const AcGePoint3d end = box.toDrawing(box.right, box.bottom);
    EXPECT_NEAR(end.x, 3.0, kTolerance);
    EXPECT_NEAR(end.y, 4.0, kTolerance);
}

TEST(TextExtents, BaselineStartIsWhereTheFontBeginsDrawing) {
    AcDbText text(AcGePoint3d(), "0000", AcDbObjectId::kNull, 18.0);
    ASSERT_EQ(text.setHorizontalMode(AcDb::kTextRight), Acad::eOk);
    ASSERT_EQ(text.setVerticalMode(AcDb::kTextTop), Acad::eOk);
    ASSERT_EQ(text.setAlignmentPoint(AcGePoint3d(100.0, 100.0, 0.0)), Acad::eOk);
    // Height 18 makes a font unit two drawing units, so the 25 units of "0000" become 50. Right
    // alignment puts the start 50 to the left of the anchor, and top alignment puts the baseline
    // 18 below it.
    const AcGePoint3d start = layOutText(text).baselineStart();
    EXPECT_NEAR(start.x, 100.0 - 50.0, kTolerance);
    EXPECT_NEAR(start.y, 82.0, kTolerance);
}

TEST(TextPrimitive, StretchesItsCharactersWithTheBox) {
    // Twice as wide, and an aligned text across 10 units whatever its own width.
    TextLayoutInput wide{"1 0", 9.0, {}, {}, 0.0, AcDb::kTextLeft, AcDb::kTextBase, 2.0};
    const PrimitiveText widened = textPrimitive(wide);
    // Unstretched, the starts are 0, 5 and 11.75 and the width is 15.75. The factor 2 doubles them
    // all but leaves the height alone.
    EXPECT_EQ(widened.starts, (std::vector<double>{0.0, 10.0, 23.5}));
    EXPECT_NEAR(widened.length, 31.5, kTolerance);
    EXPECT_NEAR(widened.height, 9.0, kTolerance);

    TextLayoutInput aligned{"00", 9.0, {0.0, 0.0, 0.0}, {0.0, 22.0, 0.0}, 0.0, AcDb::kTextAlign};
    const PrimitiveText along = textPrimitive(aligned);
    // "00" is 11 wide by itself and the points are 22 apart, so the stretch is 2 and the second
    // start moves from 7 to 14.
    EXPECT_EQ(along.starts, (std::vector<double>{0.0, 14.0}));
    EXPECT_NEAR(along.rotation, kQuarterTurn, kTolerance);
    // Corner 2 is the far top one, 22 along and 9 up in the text's own frame. Turned upright it
    // lies at (-9, 22), which also shows that the stretch spared the height.
    EXPECT_NEAR(along.corners()[2].x, -9.0, kTolerance);
    EXPECT_NEAR(along.corners()[2].y, 22.0, kTolerance);
}

TEST(TextSetters, RefuseValuesOutsideTheirRange) {
    AcDbText text;
    EXPECT_EQ(text.setHeight(-1.0), Acad::eInvalidInput);
    // NaN needs its own case because comparisons such as "less than zero" are false for it.
    EXPECT_EQ(text.setHeight(std::nan("")), Acad::eInvalidInput);
    EXPECT_EQ(text.setRotation(INFINITY), Acad::eInvalidInput);
    EXPECT_EQ(text.setTextString(nullptr), Acad::eInvalidInput);
    // The refused calls must leave the initial height and string untouched.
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
        // The constructor argument is no limit on the vertices: the cases add one, two and three.
        AcDbPolyline polyline(2);
        for (const AcGePoint2d& vertex : c.vertices) {
            // An index equal to the vertex count is valid for adding and appends.
            ASSERT_EQ(polyline.addVertexAt(polyline.numVerts(), vertex), Acad::eOk);
        }
        AcDbExtents extents;
        ASSERT_EQ(polyline.getGeomExtents(extents), Acad::eOk);
        expectBox(extents, c.expected);
    }
    AcDbPolyline empty;
    AcDbExtents extents;
    // Without vertices there is no box to give, so the call reports an error.
    EXPECT_EQ(empty.getGeomExtents(extents), Acad::eInvalidInput);
}

TEST(PolylineVertices, AreInsertedBeforeTheIndexWithTheirBulgeAndWidths) {
    AcDbPolyline polyline(2);
    ASSERT_EQ(polyline.addVertexAt(0, AcGePoint2d(2.0, 0.0)), Acad::eOk);
    // Inserting at 0 again pushes (2, 0) to index 1, which is why the bulge is read at 0 and the
    // default widths at 1.
    ASSERT_EQ(polyline.addVertexAt(0, AcGePoint2d(0.0, 0.0), 0.5, 1.0, 2.0), Acad::eOk);
    // With two vertices the highest index for adding is 2, so 3 is refused and the count stays.
    // Reading is stricter: index 2 is already refused below.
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
    // Widths that were not given read back as -1, which tells them apart from a real width of
    // zero.
    EXPECT_EQ(start, -1.0);
    EXPECT_EQ(end, -1.0);
    EXPECT_EQ(polyline.getPointAt(2, point), Acad::eInvalidInput);
}

}  // namespace
}  // namespace fennimar
