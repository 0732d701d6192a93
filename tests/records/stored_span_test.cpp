// Rebuilding a span from a stored cable.

#include <gtest/gtest.h>

#include "records/span_data_record.h"
#include "records/stored_span.h"
#include "tests/records/drawing_fixture.h"

namespace fennimar {
namespace {

using testing::DrawingTest;

// Each test writes a span record onto a cable with writeSpanData and rebuilds the span with
// spanFromStoredCable from the cable's id alone, so whatever comes back was found through the
// drawing.
class StoredSpanTest : public DrawingTest {
  protected:
    // A record like the Sag command's with the points and scales given.
    static AcDbObjectId cableWithPoints(AcGePoint2d start, AcGePoint2d end, double xScale,
                                        double yScale) {
        const AcDbObjectId cable = addCable();
        // Only the points and scales are replaced. The span's own spanLength and
        // spanHeightDifference keep the sample's values, so lengths that fit the new points must
        // come from the points and scales in the record.
        CatenarySpan span = sampleSpan(cable);
        span.catenaryStartXY = start;
        span.catenaryEndXY = end;
        span.xScaleFeetperInch = xScale;
        span.yScaleFeetperInch = yScale;
        // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and does
        // not compile in a function that returns an id.
        EXPECT_EQ(writeSpanData(span, "1A"), Acad::eOk);
        return cable;
    }
};

TEST_F(StoredSpanTest, TheStoredParametersAndPointsComeBack) {
    const AcDbObjectId cable = addCable();
    const CatenarySpan written = sampleSpan(cable);
    ASSERT_EQ(writeSpanData(written, "1A"), Acad::eOk);

    // The doubles below are compared with EXPECT_EQ, so the record has to give back the exact
    // values with no rounding.
    const CatenarySpan span = spanFromStoredCable(cable);
    EXPECT_EQ(span.cableObjectId, cable);
    EXPECT_EQ(span.catenaryStartXY.x, written.catenaryStartXY.x);
    EXPECT_EQ(span.catenaryStartXY.y, written.catenaryStartXY.y);
    EXPECT_EQ(span.catenaryEndXY.x, written.catenaryEndXY.x);
    EXPECT_EQ(span.catenaryEndXY.y, written.catenaryEndXY.y);
    EXPECT_EQ(span.cableTemperature, 59);
    EXPECT_EQ(span.cableMinTemperature, -20);
    EXPECT_EQ(span.cableMaxTemperature, 120);
    EXPECT_EQ(span.weightPerFoot, 0.75);
    EXPECT_EQ(span.coeffExpansion, 0.0000096);
    EXPECT_EQ(span.coeff10YearCreep, 0.0005);
    EXPECT_EQ(span.cableTension, 2500.0);
    EXPECT_EQ(span.xScaleFeetperInch, 100.0);
    EXPECT_EQ(span.yScaleFeetperInch, 20.0);
    EXPECT_EQ(span.maxCableTensionAllowed, 2500.0);
    EXPECT_EQ(span.spanLength, written.spanLength);
    EXPECT_EQ(span.spanHeightDifference, written.spanHeightDifference);
    EXPECT_EQ(span.noConductors, 3);
    EXPECT_EQ(span.sagTableLowTemperature, -10);
    EXPECT_EQ(span.sagTableHighTemperature, 110);
    EXPECT_EQ(span.sagTableTempIncrement, 10);
}

TEST_F(StoredSpanTest, PointsStoredRightToLeftAreSwappedAndTheLengthsUseTheStoredScales) {
    const CatenarySpan span =
        spanFromStoredCable(cableWithPoints({5.0, 2.0}, {3.5, 1.5}, 200.0, 20.0));
    // (5.0 - 3.5) inches at 200 feet per inch gives 300 feet, and (2.0 - 1.5) inches at 20 gives
    // 10 feet.
    EXPECT_DOUBLE_EQ(span.spanLength, 300.0);
    EXPECT_DOUBLE_EQ(span.spanHeightDifference, 10.0);
    EXPECT_EQ(span.catenaryStartXY.x, 3.5);
    EXPECT_EQ(span.catenaryStartXY.y, 1.5);
    EXPECT_EQ(span.catenaryEndXY.x, 5.0);
    EXPECT_EQ(span.catenaryEndXY.y, 2.0);
}

// The ends are swapped only when the start lies strictly to the right of the end. With equal x the
// higher point stays the start.
TEST_F(StoredSpanTest, PointsWithTheSameXStayInTheirStoredOrder) {
    const CatenarySpan span =
        spanFromStoredCable(cableWithPoints({2.0, 3.0}, {2.0, 1.0}, 100.0, 20.0));
    EXPECT_EQ(span.catenaryStartXY.y, 3.0);
    EXPECT_EQ(span.catenaryEndXY.y, 1.0);
    EXPECT_EQ(span.spanLength, 0.0);
    // The height difference is a magnitude: the end is 2 inches below the start, and 2 times 20
    // gives 40, not -40.
    EXPECT_DOUBLE_EQ(span.spanHeightDifference, 40.0);
}

TEST_F(StoredSpanTest, ThePoleLoadsStayInTheRecord) {
    const AcDbObjectId cable = addCable();
    ASSERT_EQ(writeSpanData(sampleSpan(cable), "1A"), Acad::eOk);
    const CatenarySpan span = spanFromStoredCable(cable);
    // The rebuilt span leaves its load fields at zero. Code that needs the loads must ask
    // readLeftPoleLoad and readRightPoleHorizLoad, which fetch them from the record.
    EXPECT_EQ(span.leftPoleLoad, 0.0);
    EXPECT_EQ(span.rightPoleHorizLoad, 0.0);
    EXPECT_EQ(readLeftPoleLoad(span), 101.25);
    EXPECT_EQ(readRightPoleHorizLoad(span), 404.0);
}

TEST_F(StoredSpanTest, AnEntityWithoutARecordGivesTheDefaults) {
    // No writeSpanData call comes first, so the cable has no record. The function still returns a
    // span, and a caller can tell the case by the markers: -300 in the integers, even in a count
    // such as noConductors, and -1.0 in the weight and the scales.
    const CatenarySpan span = spanFromStoredCable(addCable());
    EXPECT_EQ(span.noConductors, -300);
    EXPECT_EQ(span.cableMinTemperature, -300);
    EXPECT_EQ(span.sagTableTempIncrement, -300);
    EXPECT_EQ(span.weightPerFoot, -1.0);
    EXPECT_EQ(span.xScaleFeetperInch, -1.0);
    EXPECT_EQ(span.catenaryStartXY.x, 0.0);
    EXPECT_EQ(span.catenaryStartXY.y, 0.0);
    EXPECT_EQ(span.catenaryEndXY.x, 0.0);
    EXPECT_EQ(span.spanLength, 0.0);
}

}  // namespace
}  // namespace fennimar
