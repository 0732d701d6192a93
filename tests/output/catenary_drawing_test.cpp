// The cable polyline: its vertices along the catenary, and where it goes in the drawing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "output/catenary_drawing.h"
#include "output/entity_space.h"
#include "output/text_label.h"
#include "tests/records/drawing_fixture.h"

namespace fennimar {
namespace {

using testing::DrawingTest;

// A solved span set up by hand: supports at (1, 2) and (5, 2), 100 ft and 20 ft per drawing
// unit, the low point midway, H = 1000 lb, w = 0.5 lb/ft.
CatenarySpan levelSpan() {
    CatenarySpan span;
    span.catenaryStartXY = {1.0, 2.0};
    span.catenaryEndXY = {5.0, 2.0};
    // The three points are set by hand and agree only closely with the curve: H / w is 2000 ft, so
    // the rise over 200 ft is 2000 * (cosh(0.1) - 1), about 10.01 ft or 0.5004 units, against the
    // 0.5 given here. Tests that compare the ends exactly therefore rely on the supports being
    // copied, not computed.
    span.catenaryLowPointXY = {3.0, 1.5};
    span.xScaleFeetperInch = 100.0;
    span.yScaleFeetperInch = 20.0;
    // Must match the points: (5 - 1) units at 100 ft per unit is 400 ft, and the two support
    // distances add up to it. A test that moves the points has to reset all three lengths.
    span.spanLength = 400.0;
    span.leftSupportDistance = 200.0;
    span.rightSupportDistance = 200.0;
    span.cableTension = 1000.0;
    span.weightPerFoot = 0.5;
    return span;
}

// The 101 vertices are the left support, 49 samples of the left branch, the low point at index 50,
// 49 samples of the right branch and the right support.
TEST(CatenaryVertices, ALevelSpanHas101VerticesSymmetricAboutTheLowPoint) {
    const CatenarySpan span = levelSpan();
    const std::vector<AcGePoint2d> vertices = catenaryVertices(span);
    ASSERT_EQ(vertices.size(), 101U);
    EXPECT_EQ(vertices.front().x, 1.0);
    EXPECT_EQ(vertices.front().y, 2.0);
    EXPECT_EQ(vertices.back().x, 5.0);
    EXPECT_EQ(vertices.back().y, 2.0);
    EXPECT_EQ(vertices[50].x, 3.0);
    EXPECT_EQ(vertices[50].y, 1.5);
    // Vertex i mirrors vertex 100 - i. The last pass, i = 49, also compares with the low point
    // itself, so x rises and y falls strictly all the way down the left branch.
    for (std::size_t i = 1; i < 50; ++i) {
        EXPECT_DOUBLE_EQ(3.0 - vertices[i].x, vertices[100 - i].x - 3.0) << i;
        EXPECT_DOUBLE_EQ(vertices[i].y, vertices[100 - i].y) << i;
        EXPECT_LT(vertices[i].x, vertices[i + 1].x) << i;
        EXPECT_GT(vertices[i].y, vertices[i + 1].y) << i;
    }
    // The sample next to the left support: 49 steps of 4 ft from the low point.
    const double constant = 1000.0 / 0.5;
    // In numbers, x is 3 - 1.96 = 1.04, and the rise of 2000 * (cosh(0.098) - 1), about 9.61 ft,
    // is 0.48 units at 20 ft per unit, which puts y near 1.98.
    EXPECT_DOUBLE_EQ(vertices[1].x, 3.0 - 196.0 / 100.0);
    EXPECT_DOUBLE_EQ(vertices[1].y,
                     1.5 + constant * (std::cosh(196.0 * 0.5 / 1000.0) - 1.0) / 20.0);
}

TEST(CatenaryVertices, ALevelSpanSolvedByTheEngineHasItsLowPointMidway) {
    // The right-hand point is passed first, yet the vertices below must still run from x = 0 to x
    // = 4.
    CatenarySpan span({4.0, 1.0}, {0.0, 1.0}, -20.0, 0.0000096, 0.0005, 2000.0, -20, 120, 1, 0, 100,
                      10, 100, 20, 0.5, 2000.0);
    // The low point has to be solved before the vertices are taken, since they are laid out from
    // it. It is a computed value here, hence the tolerances below.
    span.solveLowPoint(span.getCableTension());
    const std::vector<AcGePoint2d> vertices = catenaryVertices(span);
    ASSERT_EQ(vertices.size(), 101U);
    EXPECT_EQ(vertices.front().x, 0.0);
    EXPECT_EQ(vertices.back().x, 4.0);
    EXPECT_EQ(vertices.back().y, 1.0);
    EXPECT_NEAR(vertices[50].x, 2.0, 1e-9);
    EXPECT_LT(vertices[50].y, 1.0);
    EXPECT_NEAR(vertices[1].y, vertices[99].y, 1e-9);
}

TEST(CatenaryVertices, ALowPointLeftOfTheSpanDropsItAndTheLeftBranch) {
    CatenarySpan span = levelSpan();
    span.catenaryStartXY = {0.0, 0.0};
    span.catenaryEndXY = {1.0, 1.0};
    span.catenaryLowPointXY = {-0.5, -0.1};
    span.spanLength = 100.0;
    // A negative distance puts the left support on the right of the low point: 50 ft is the 0.5
    // units from -0.5 to 0. The distances still add up to the span, -50 + 150 = 100.
    span.leftSupportDistance = -50.0;
    span.rightSupportDistance = 150.0;
    const std::vector<AcGePoint2d> vertices = catenaryVertices(span);
    // Right-branch samples lie at -0.5 + 0.03 k: those from k = 17 on are within the span.
    ASSERT_EQ(vertices.size(), 35U);
    EXPECT_EQ(vertices.front().x, 0.0);
    // k = 16 gives -0.02, outside the span, and k = 17 gives 0.01, the first one kept. Samples 17
    // to 49 are 33 vertices, and the two supports make 35.
    EXPECT_DOUBLE_EQ(vertices[1].x, -0.5 + 17 * 3.0 / 100.0);
    EXPECT_EQ(vertices.back().x, 1.0);
    EXPECT_EQ(vertices.back().y, 1.0);
    for (std::size_t i = 1; i + 1 < vertices.size(); ++i) {
        EXPECT_GE(vertices[i].x, 0.0) << i;
        EXPECT_LE(vertices[i].x, 1.0) << i;
    }
}

TEST(CatenaryVertices, ALowPointRightOfTheSpanDropsItAndTheRightBranch) {
    CatenarySpan span = levelSpan();
    span.catenaryStartXY = {0.0, 1.0};
    span.catenaryEndXY = {1.0, 0.0};
    span.catenaryLowPointXY = {1.5, -0.1};
    span.spanLength = 100.0;
    span.leftSupportDistance = 150.0;
    span.rightSupportDistance = -50.0;
    // Left-branch samples lie at 1.5 - 0.03 k: those from k = 17 on, taken from k = 49 down.
    const std::vector<AcGePoint2d> vertices = catenaryVertices(span);
    ASSERT_EQ(vertices.size(), 35U);
    // The left branch is walked from the support towards the low point, so k counts down: k = 49
    // gives 0.03 and k = 17 gives 0.99, which keeps x rising.
    EXPECT_DOUBLE_EQ(vertices[1].x, 1.5 - 49 * 3.0 / 100.0);
    EXPECT_DOUBLE_EQ(vertices[33].x, 1.5 - 17 * 3.0 / 100.0);
}

TEST(CatenaryVertices, ALowPointAtTheLeftSupportRepeats50Times) {
    CatenarySpan span = levelSpan();
    span.catenaryLowPointXY = span.catenaryStartXY;
    // With no distance to divide, all 49 left samples fall on the low point. They are kept along
    // with it at indices 1 to 50, so the vertex count stays 101.
    span.leftSupportDistance = 0.0;
    span.rightSupportDistance = 400.0;
    const std::vector<AcGePoint2d> vertices = catenaryVertices(span);
    ASSERT_EQ(vertices.size(), 101U);
    for (std::size_t i = 1; i <= 50; ++i) {
        EXPECT_EQ(vertices[i].x, 1.0) << i;
        EXPECT_EQ(vertices[i].y, 2.0) << i;
    }
    EXPECT_GT(vertices[51].x, 1.0);
}

TEST(CatenaryVertices, SamplesWhoseXIsNotANumberAreDropped) {
    CatenarySpan span = levelSpan();
    // Every comparison with NaN is false, so a sample must be kept for being inside the span, not
    // dropped for being outside. Only the two supports, which don't depend on the low point,
    // remain.
    span.catenaryLowPointXY = {std::numeric_limits<double>::quiet_NaN(), 1.5};
    const std::vector<AcGePoint2d> vertices = catenaryVertices(span);
    ASSERT_EQ(vertices.size(), 2U);
    EXPECT_EQ(vertices[0].x, 1.0);
    EXPECT_EQ(vertices[1].x, 5.0);
}

class CatenaryDrawingTest : public DrawingTest {};

TEST_F(CatenaryDrawingTest, TheCableIsAnOpenPolylineOfTheVerticesBoundToTheSpan) {
    CatenarySpan span = levelSpan();
    const std::optional<std::string> handle = drawCatenary(span);
    ASSERT_TRUE(handle.has_value());
    ASSERT_FALSE(span.cableObjectId.isNull());
    EXPECT_EQ(*handle, drawing().handleOf(span.cableObjectId).text());
    EXPECT_THAT(host.entityUpdates(), ::testing::ElementsAre(span.cableObjectId));

    const auto* cable = drawing().peekAs<AcDbPolyline>(span.cableObjectId);
    ASSERT_NE(cable, nullptr);
    EXPECT_EQ(cable->ownerId(), drawing().modelSpaceId());
    EXPECT_FALSE(cable->isClosed());
    EXPECT_EQ(cable->colorIndex(), AcDb::kColorByLayer);
    // Taken from the span after drawing and compared exactly: drawing must neither alter the
    // span's geometry nor round the vertices.
    const std::vector<AcGePoint2d> expected = catenaryVertices(span);
    ASSERT_EQ(cable->numVerts(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const AcDbPolyline::Vertex& vertex = cable->vertices()[i];
        EXPECT_EQ(vertex.point.x, expected[i].x) << i;
        EXPECT_EQ(vertex.point.y, expected[i].y) << i;
        EXPECT_EQ(vertex.bulge, 0.0) << i;
        EXPECT_EQ(vertex.startWidth, -1.0) << i;
        EXPECT_EQ(vertex.endWidth, -1.0) << i;
    }
}

TEST_F(CatenaryDrawingTest, ARefusedAppendGivesNoHandleAndLeavesTheSpanUnbound) {
    CatenarySpan span = levelSpan();
    // Counted before the fault is armed, to show that the refused polyline leaves no object
    // behind.
    const std::size_t objects = drawing().objectCount();
    drawing().failNext(DatabaseFault::appendEntity);
    EXPECT_EQ(drawCatenary(span), std::nullopt);
    EXPECT_TRUE(span.cableObjectId.isNull());
    EXPECT_EQ(drawing().objectCount(), objects);
    EXPECT_TRUE(host.entityUpdates().empty());
}

// The cable follows the last entity's space; a text only asks whether there is a last entity.
TEST_F(CatenaryDrawingTest, CablesAndTextsChooseTheirSpaceByDifferentRules) {
    struct Case {
        const char* name;
        const char* lastEntitySpace;  // nullptr: the drawing has no entity
        bool lastInModelSpace;
        const char* cableSpace;
        const char* textSpace;
    };
    // The two rules agree only when the last entity is in model space. In an empty drawing the
    // cable goes to model space and the text to paper space; after a paper space entity it is the
    // other way round.
    for (const Case& c :
         {Case{"empty drawing", nullptr, true, ACDB_MODEL_SPACE, ACDB_PAPER_SPACE},
          Case{"last in model space", ACDB_MODEL_SPACE, true, ACDB_MODEL_SPACE, ACDB_MODEL_SPACE},
          Case{"last in paper space", ACDB_PAPER_SPACE, false, ACDB_PAPER_SPACE,
               ACDB_MODEL_SPACE}}) {
        const auto spaceId = [](const DrawingDatabase& db, const char* space) {
            return std::string(space) == ACDB_MODEL_SPACE ? db.modelSpaceId() : db.paperSpaceId();
        };
        {
            // The cable and the text each get a new host, because whatever is drawn first becomes
            // the last entity and would change the space chosen for the other.
            HostContext fresh;
            const ScopedHostContext scope(fresh);
            if (c.lastEntitySpace != nullptr) {
                addPolyline({{0.0, 0.0}, {1.0, 0.0}}, c.lastEntitySpace);
            }
            // Asked before the cable is drawn, while the last entity is still the one the case set
            // up.
            EXPECT_EQ(lastEntityInModelSpace(), c.lastInModelSpace) << c.name;
            CatenarySpan span = levelSpan();
            ASSERT_TRUE(drawCatenary(span).has_value()) << c.name;
            EXPECT_EQ(fresh.drawing().peek(span.cableObjectId)->ownerId(),
                      spaceId(fresh.drawing(), c.cableSpace))
                << c.name;
            EXPECT_TRUE(fresh.drawing().openObjects().empty()) << c.name;
        }
        {
            HostContext fresh;
            const ScopedHostContext scope(fresh);
            if (c.lastEntitySpace != nullptr) {
                addPolyline({{0.0, 0.0}, {1.0, 0.0}}, c.lastEntitySpace);
            }
            addTextLabel("label", {0.0, 0.0}, {0.0, 0.0}, AcDb::kTextLeft, AcDb::kTextBase, 0.0);
            // The label is found as the drawing's last entity; the type check below makes sure
            // that it is the text and not the polyline added before it.
            const AcDbObjectId text = fresh.drawing().lastEntity();
            ASSERT_NE(fresh.drawing().peekAs<AcDbText>(text), nullptr) << c.name;
            EXPECT_EQ(fresh.drawing().peek(text)->ownerId(), spaceId(fresh.drawing(), c.textSpace))
                << c.name;
            EXPECT_TRUE(fresh.drawing().openObjects().empty()) << c.name;
        }
    }
}

}  // namespace
}  // namespace fennimar
