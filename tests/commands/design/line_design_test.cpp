/*
 * Runs the line design against an output that merely records, then compares the recorded cables,
 * links, rows and span data with what the control span and the line ask for. A test builds
 * parameters and a point list, calls designLine with the two points of the control span, and reads
 * the recorder's maps afterwards. The control span is handed over first, so its cable has id 1 and
 * handle C1, and the checks rely on that. Other tests exercise buildSpan, parametersOf,
 * sagTableTemperatures and the scale conversion without an output.
 */
#include "commands/design/line_design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "commands/design/span_operations.h"
#include "tests/commands/design/control_span_cases.h"
#include "tests/commands/design/recording_output.h"

namespace fennimar {
namespace {

const std::vector<AcGePoint2d> kFivePoints = {
    {0.0, 1.0}, {1.5, 1.2}, {3.0, 0.9}, {4.5, 1.1}, {6.0, 1.0}};

AttachmentPointList listOf(const std::vector<AcGePoint2d>& points) {
    AttachmentPointList list;
    for (const AcGePoint2d& point : points) {
        list.append(point);
    }
    return list;
}

// The handle of the cable drawn between the two points, as the output saw it.
std::string handleBetween(const RecordingOutput& output, AcGePoint2d left, AcGePoint2d right) {
    // drawCable fills both maps under the same key, so at() finds an end for each start. The match
    // is directional: a cable drawn from right to left would not be found and the answer would be
    // "none", which equals no handle starting with C.
    for (const auto& [handle, start] : output.drawnStart) {
        if (start == left && output.drawnEnd.at(handle) == right) {
            return handle;
        }
    }
    return "none";
}

struct RowRange {
    int low;
    int high;
    int increment;
    std::vector<int> temperatures;
};

class SagTableRows : public testing::TestWithParam<RowRange> {};

TEST_P(SagTableRows, ControlSpanGetsOneRowPerTemperatureNumberedFromOne) {
    SpanParameters parameters;
    parameters.sagTableLowTemperature = GetParam().low;
    parameters.sagTableHighTemperature = GetParam().high;
    parameters.sagTableTempIncrement = GetParam().increment;
    RecordingOutput output;

    // One point makes a line without spans, so the control cable is the sole one drawn and
    // rows.at(1) holds the whole sag table.
    ASSERT_TRUE(designLine(parameters, listOf({{0.0, 1.0}}), {0.0, 1.0}, {1.5, 1.2}, output));

    const std::vector<ResultRow>& rows = output.rows.at(1);
    ASSERT_EQ(rows.size(), GetParam().temperatures.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].rowNumber, static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i].cableTemperature, GetParam().temperatures[i]);
    }
}

// Rows are added until one reaches or passes the high temperature, so the last may lie above it:
// 60 to 100 in steps of 7 gives 95, which is still short, and then 102. A low temperature at or
// above the high one gives a single row, and then even an increment of 0 is accepted, since no
// step is needed.
INSTANTIATE_TEST_SUITE_P(
    Ranges, SagTableRows,
    testing::Values(RowRange{60, 100, 4, {60, 64, 68, 72, 76, 80, 84, 88, 92, 96, 100}},
                    RowRange{60, 100, 7, {60, 67, 74, 81, 88, 95, 102}},
                    RowRange{100, 60, 4, {100}}, RowRange{100, 60, 0, {100}},
                    RowRange{-20, -20, 5, {-20}}));

// The range is left at its defaults, 60 to 100, where the first row is below the high temperature
// and a step of 0 or -4 can never close the gap. The result is an empty list instead of an endless
// one.
TEST(SagTableTemperatures, AnIncrementThatNeverReachesTheHighTemperatureGivesNoRows) {
    SpanParameters parameters;
    parameters.sagTableTempIncrement = 0;
    EXPECT_TRUE(sagTableTemperatures(parameters).empty());
    parameters.sagTableTempIncrement = -4;
    EXPECT_TRUE(sagTableTemperatures(parameters).empty());
}

// The same kind of increment must make designLine return false before the first drawCable, so a
// refusal leaves no half-drawn line behind.
TEST(DesignLine, RowsThatWouldNeverEndAreRefusedBeforeAnythingIsHandedOver) {
    SpanParameters parameters;
    parameters.sagTableTempIncrement = 0;
    RecordingOutput output;
    EXPECT_FALSE(designLine(parameters, listOf(kFivePoints), {10.0, 1.0}, {11.5, 1.0}, output));
    EXPECT_TRUE(output.handovers.empty());
}

class ControlSpanPlace : public testing::TestWithParam<ControlSpanCase> {};

// Every span of the line is drawn exactly once with its own end points, the control span's cable
// standing for the span it is; one link per span of the line, in walk order; every cable gets
// the control span's rows.
TEST_P(ControlSpanPlace, EverySpanOfTheLineIsDrawnOnceAndLinkedInWalkOrder) {
    const ControlSpanCase& row = GetParam();
    const int spans = row.spans();
    RecordingOutput output;
    ASSERT_TRUE(designLine({}, listOf(row.line), row.first, row.second, output));

    EXPECT_EQ(output.drawnStart.at("C1"), row.controlLeft());
    EXPECT_EQ(output.drawnEnd.at("C1"), row.controlRight());
    // A control span off the line is a cable in addition to the line's own: with three spans there
    // are four cables but still three links. On the line it stands for one of the three.
    EXPECT_EQ(output.drawnHandles().size(),
              static_cast<std::size_t>(spans) + (row.offTheLine() ? 1U : 0U));

    ASSERT_EQ(output.links.size(), static_cast<std::size_t>(spans));
    for (int j = 1; j <= spans; ++j) {
        int drawnWithTheseEnds = 0;
        for (const auto& [handle, start] : output.drawnStart) {
            // Both ends must agree in a single cable; neighbouring spans share a pole, so one
            // matching end alone proves nothing.
            drawnWithTheseEnds +=
                start == row.spanLeft(j) && output.drawnEnd.at(handle) == row.spanRight(j) ? 1 : 0;
        }
        EXPECT_EQ(drawnWithTheseEnds, 1) << "span " << j;
        EXPECT_EQ(output.links.at(j), handleBetween(output, row.spanLeft(j), row.spanRight(j)))
            << "link " << j;
        // Comparing two truth values checks both directions: C1 must stand at controlLink and must
        // not stand at another number.
        EXPECT_EQ(output.links.at(j) == "C1", j == row.controlLink) << "link " << j;
    }

    const std::vector<ResultRow>& control = output.rows.at(1);
    ASSERT_EQ(output.rows.size(), output.drawnHandles().size());
    for (const auto& [cable, rows] : output.rows) {
        ASSERT_EQ(rows.size(), control.size()) << "cable " << cable;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(rows[k].cableTemperature, control[k].cableTemperature);
            EXPECT_EQ(rows[k].cableTension, control[k].cableTension);
        }
    }

    // The word that the control span lies off the line comes last, once, and only when the line
    // has spans that it is none of.
    const std::vector<std::string> kinds = output.kinds();
    const bool saysOffTheLine = !kinds.empty() && kinds.back() == "controlSpanOffTheLine";
    EXPECT_EQ(saysOffTheLine, row.offTheLine() && spans > 0);
    // Looking at the last entry alone would miss an earlier one, so the count is held to 1 when
    // the word comes last and to 0 otherwise.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "controlSpanOffTheLine"),
              saysOffTheLine ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(FourPoleLine, ControlSpanPlace, testing::ValuesIn(kControlSpanCases),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

TEST(DesignLine, HandsOverInTheFixedOrder) {
    SpanParameters parameters;
    parameters.sagTableLowTemperature = 60;
    parameters.sagTableHighTemperature = 64;  // two rows
    const std::vector<AcGePoint2d> line = {{0.0, 1.0}, {1.5, 1.2}, {3.0, 0.9}};
    RecordingOutput output;
    ASSERT_TRUE(designLine(parameters, listOf(line), line[0], line[1], output));

    // The control span passes through six hand-overs first. The walk then runs from the last span
    // back to the first: the span between the second and third point is drawn and linked as number
    // 1 before its rows and data, and the control span, already drawn, contributes just its link
    // as number 2.
    const std::vector<std::string> expected = {
        "drawCable",      "controlCableDrawn",   "storeResultRow", "storeResultRow",
        "storeSpanData",  "controlSpanFinished", "drawCable",      "storeSpanLink",
        "storeResultRow", "storeResultRow",      "storeSpanData",  "storeSpanLink"};
    EXPECT_EQ(output.kinds(), expected);
    EXPECT_EQ(output.links.at(1), handleBetween(output, line[1], line[2]));
    EXPECT_EQ(output.links.at(2), "C1");
    EXPECT_EQ(output.handovers[1].handle, "C1");
}

// Without a span on the line there is nothing to link, and the off-the-line word is not given
// either. The default table from 60 to 100 in steps of 4 has 40 / 4 + 1 = 11 rows.
TEST(DesignLine, ASinglePointLineDesignsOnlyTheControlSpan) {
    RecordingOutput output;
    ASSERT_TRUE(designLine({}, listOf({{0.0, 1.0}}), {2.0, 1.0}, {3.5, 1.3}, output));
    EXPECT_EQ(output.drawnHandles(), std::vector<std::string>{"C1"});
    EXPECT_TRUE(output.links.empty());
    EXPECT_EQ(output.rows.at(1).size(), 11U);
    EXPECT_EQ(output.kinds().back(), "controlSpanFinished");
}

TEST(DesignLine, EverySpanTakesTheControlSpansTemperaturesAndTensionsRowByRow) {
    RecordingOutput output;
    ASSERT_TRUE(designLine({}, listOf(kFivePoints), kFivePoints[1], kFivePoints[2], output));

    const std::vector<ResultRow>& control = output.rows.at(1);
    ASSERT_EQ(control.size(), 11U);
    // Five points make four spans and the control span is one of them, so four cables have rows,
    // the control cable included.
    ASSERT_EQ(output.rows.size(), 4U);
    for (const auto& [cable, rows] : output.rows) {
        ASSERT_EQ(rows.size(), control.size()) << "cable " << cable;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            EXPECT_EQ(rows[k].rowNumber, control[k].rowNumber);
            EXPECT_EQ(rows[k].cableTemperature, control[k].cableTemperature);
            EXPECT_EQ(rows[k].cableTension, control[k].cableTension);
        }
    }
    // The tension falls as the cable warms, and every sag is positive.
    for (std::size_t k = 1; k < control.size(); ++k) {
        EXPECT_LT(control[k].cableTension, control[k - 1].cableTension);
    }
    for (const auto& [cable, rows] : output.rows) {
        for (const ResultRow& row : rows) {
            EXPECT_GT(row.spanSag, 0.0) << "cable " << cable;
        }
    }
}

TEST(DesignLine, SpanDataTakesTheStateEachSpanIsLeftIn) {
    SpanParameters parameters;
    parameters.cableMinTemperature = -10;
    RecordingOutput output;
    ASSERT_TRUE(designLine(parameters, listOf({kFivePoints[0], kFivePoints[1]}), {3.0, 0.9},
                           {4.5, 1.1}, output));

    const ResultRow lastControlRow = output.rows.at(1).back();
    const SpanSnapshot control = output.spanData.at(1);
    EXPECT_EQ(control.cableTemperature, lastControlRow.cableTemperature);
    EXPECT_EQ(control.cableTension, lastControlRow.cableTension);

    // The line's span is left at the minimum temperature, -10, and not at that of its last row,
    // while its tension is still the one of the last control row.
    const SpanSnapshot line = output.spanData.at(2);
    EXPECT_EQ(line.cableTemperature, -10);
    EXPECT_EQ(line.cableTension, lastControlRow.cableTension);
    EXPECT_GT(line.leftPoleLoad, 0.0);
    EXPECT_GT(line.rightPoleLoad, 0.0);
}

TEST(DesignLine, ScalesEnterAsWholeFeetPerDrawingUnit) {
    SpanParameters parameters;
    parameters.xScaleFeetperInch = 12.7;
    parameters.yScaleFeetperInch = 20.9;
    RecordingOutput output;
    ASSERT_TRUE(designLine(parameters, listOf({{0.0, 1.0}, {20.0, 1.0}}), {30.0, 1.0}, {50.0, 1.2},
                           output));
    for (const auto& [cable, snapshot] : output.spanData) {
        EXPECT_EQ(snapshot.xScaleFeetperInch, 12.0) << "cable " << cable;
        EXPECT_EQ(snapshot.yScaleFeetperInch, 20.0) << "cable " << cable;
    }
}

// Refusing the hand-over of each index in turn, with the control span on the line and off it:
// nothing is handed over after the refused one.
TEST(DesignLine, StopsAtTheFirstHandOverThatIsNotCarriedOut) {
    SpanParameters parameters;
    parameters.sagTableHighTemperature = 64;
    const std::vector<AcGePoint2d> line = {{0.0, 1.0}, {1.5, 1.2}, {3.0, 0.9}};
    const std::vector<std::pair<AcGePoint2d, AcGePoint2d>> controlSpans = {
        {line[0], line[1]}, {{5.0, 1.0}, {6.0, 1.1}}};
    for (const auto& [first, second] : controlSpans) {
        RecordingOutput complete;
        // An unrefused run gives the number of hand-overs to try; with the control span on the
        // line it is the 12 of the fixed order.
        ASSERT_TRUE(designLine(parameters, listOf(line), first, second, complete));
        const std::size_t all = complete.handovers.size();

        for (std::size_t refused = 0; refused < all; ++refused) {
            RecordingOutput output(static_cast<int>(refused));
            EXPECT_FALSE(designLine(parameters, listOf(line), first, second, output))
                << complete.handovers[refused].kind << " at " << refused;
            // The recorder keeps the refused hand-over as well, so refusing index 3 leaves four
            // entries; a fifth would mean the design went on.
            EXPECT_EQ(output.handovers.size(), refused + 1)
                << complete.handovers[refused].kind << " at " << refused;
        }
    }
}

TEST(BuildSpan, TakesTheParametersInTheirPlaces) {
    SpanParameters parameters;
    parameters.cableMinTemperature = -15;
    parameters.cableMaxTemperature = 180;
    parameters.cableTension = 2500.0;
    parameters.xScaleFeetperInch = 99.99;
    parameters.yScaleFeetperInch = 1.0;
    // The right-hand point is given first, and the span must still start at the left one.
    const auto span = buildSpan({3.0, 2.0}, {1.0, 1.5}, parameters);

    EXPECT_EQ(span->getStartPoint(), AcGePoint2d(1.0, 1.5));
    EXPECT_EQ(span->cableTemperature, -15);
    EXPECT_EQ(span->cableMinTemperature, -15);
    EXPECT_EQ(span->cableMaxTemperature, 180);
    EXPECT_EQ(span->getCableTension(), 2500.0);
    EXPECT_EQ(span->getMaxCableTensionAllowed(), 2500.0);
    EXPECT_EQ(span->xScaleFeetperInch, 99.0);
    // Length is measured across only, with the scale already cut to whole feet: (3.0 - 1.0) * 99 =
    // 198, where 99.99 would give 199.98. The half unit of height adds nothing.
    EXPECT_DOUBLE_EQ(span->spanLength, 198.0);
    EXPECT_EQ(span->noConductors, 3);
    EXPECT_EQ(span->weightPerFoot, 1.2);
    EXPECT_EQ(span->coeffExpansion, 0.00001);
    EXPECT_EQ(span->coeff10YearCreep, 0.0002);
    EXPECT_EQ(span->sagTableLowTemperature, 60);
    EXPECT_EQ(span->sagTableHighTemperature, 100);
    EXPECT_EQ(span->sagTableTempIncrement, 4);
    EXPECT_TRUE(span->cableObjectId.isNull());
}

TEST(WholeFeetPerDrawingUnit, TruncatesTowardZeroAndStaysWithinInt32) {
    EXPECT_EQ(wholeFeetPerDrawingUnit(12.7), 12);
    EXPECT_EQ(wholeFeetPerDrawingUnit(0.9), 0);
    EXPECT_EQ(wholeFeetPerDrawingUnit(-3.9), -3);
    // Converting a double outside the int range is undefined in C++, so the function has to clamp
    // before a cast.
    EXPECT_EQ(wholeFeetPerDrawingUnit(1e300), 2147483647);
    EXPECT_EQ(wholeFeetPerDrawingUnit(-1e300), -2147483648);
}

}  // namespace
}  // namespace fennimar

namespace fennimar {
namespace {

TEST(SpanOperations, ASpanGivesBackTheValuesItWasBuiltWith) {
    SpanParameters parameters;
    parameters.cableTension = 2500.0;
    parameters.cableMinTemperature = -20;
    parameters.noConductors = 4;
    parameters.xScaleFeetperInch = 200.7;  // the span holds whole feet
    const auto span = buildSpan({0.0, 1.0}, {1.5, 1.2}, parameters);
    span->setCableTension(1743.0);  // a later state's tension is not the maximum
    const SpanParameters given = parametersOf(*span);
    // parametersOf must read the tension limit, since the current 1743 would lower the limit of a
    // span built from the result.
    EXPECT_EQ(given.cableTension, 2500.0);
    EXPECT_EQ(given.cableMinTemperature, -20);
    EXPECT_EQ(given.noConductors, 4);
    EXPECT_EQ(given.xScaleFeetperInch, 200.0);
    EXPECT_EQ(given.yScaleFeetperInch, parameters.yScaleFeetperInch);
    EXPECT_EQ(given.weightPerFoot, parameters.weightPerFoot);
    EXPECT_EQ(given.sagTableTempIncrement, parameters.sagTableTempIncrement);
}

}  // namespace
}  // namespace fennimar
