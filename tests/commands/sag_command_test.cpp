/*
 * Runs the Sag command from scripted input and inspects the drawing, the records on the cables and
 * the transcript. A run passes through the parameters dialog, the picks of the line, the picks of
 * the control span and the design checks, and only then draws. The control cable is drawn first,
 * and the spans of the line follow from right to left. The control span's handle and end points
 * live in module state that outlasts a run, so tests that expect it to stay unchanged first write
 * marker values into it. Refused or cancelled runs must leave both drawing and state as they were.
 */
#include "commands/sag_command.h"

#include <gtest/gtest.h>
#include <ostream>

#include <optional>
#include <string>
#include <vector>

#include "commands/module_state.h"
#include "records/span_data_record.h"
#include "records/span_link_record.h"
#include "records/span_result_record.h"
#include "tests/commands/drawing_inspection.h"
#include "tests/commands/module_host.h"

namespace fennimar {
namespace {

// The same five points as numbers and as typed text. The two must be changed together, because
// tests type the second and compare the drawing with the first. The final X ends the open series
// of picks.
const std::vector<AcGePoint2d> kLine = {{1, 2}, {2.5, 2.2}, {4, 1.9}, {5.5, 2.1}, {7, 2}};
const std::vector<std::string> kLineInput = {"1,2", "2.5,2.2", "4,1.9", "5.5,2.1", "7,2", "X"};

// Joins the lines in the order in which the command asks for them: its name, the dialog, the line,
// the control span. The points must bring their own ending, such as X or ^C; the control picks
// need none because their number is fixed.
std::vector<std::string> sagInput(const std::vector<std::string>& points,
                                  const std::vector<std::string>& control,
                                  const std::vector<std::string>& dialog = {"OK"}) {
    std::vector<std::string> lines = {"Sag"};
    lines.insert(lines.end(), dialog.begin(), dialog.end());
    lines.insert(lines.end(), points.begin(), points.end());
    lines.insert(lines.end(), control.begin(), control.end());
    return lines;
}

// What follows the dialog, without the engine's progress lines.
std::string afterDialog(const std::string& transcript) {
    const std::string plain = withoutProgressLines(transcript);
    // The first closing line is the one that counts. The result starts with the line break after
    // it, so an expected text begins with a line break too. If no dialog was closed, the whole
    // text is returned.
    const std::size_t closed = plain.find("closed: ");
    const std::size_t lineEnd = closed == std::string::npos ? closed : plain.find('\n', closed);
    return lineEnd == std::string::npos ? plain : plain.substr(lineEnd);
}

// Only the two ends are compared, since the vertices between them follow the curve. The empty
// check comes first because front and back on an empty vector are undefined.
bool sameEnds(const DrawnEntity& cable, AcGePoint2d left, AcGePoint2d right) {
    return !cable.vertices.empty() && cable.vertices.front() == left &&
           cable.vertices.back() == right;
}

// Expects the control cable at the front of a list that is not empty. Every cable must have the
// same temperature and tension in each row as the control cable, itself included.
void expectEqualRowsOnEveryCable(const std::vector<DrawnEntity>& cables, int rows) {
    const CatenarySpan control = spanOf(cables.front().id);
    for (const DrawnEntity& cable : cables) {
        const CatenarySpan span = spanOf(cable.id);
        for (int k = 1; k <= rows; ++k) {
            EXPECT_EQ(readSpanResultInt(span, k, "cableTemperature"),
                      readSpanResultInt(control, k, "cableTemperature"))
                << cable.handle << " row " << k;
            EXPECT_EQ(readSpanResultReal(span, k, "cableTension"),
                      readSpanResultReal(control, k, "cableTension"))
                << cable.handle << " row " << k;
        }
        // The reader gives -300 for a row that does not exist, so this proves that the table ends
        // after the given number of rows.
        EXPECT_EQ(readSpanResultInt(span, rows + 1, "cableTemperature"), -300) << cable.handle;
        EXPECT_EQ(readSpanDataText(span, "strControlSpanHandle"), cables.front().handle);
    }
}

// Builds the names in the order in which a cable must carry them: result rows, span data, then
// links numbered from 1. The vectors are compared whole, so a missing, extra or misplaced entry
// fails.
std::vector<std::string> cableEntries(int rows, int links) {
    std::vector<std::string> entries = expectedRowEntries(rows);
    entries.emplace_back("QuorvaneSpanData");
    for (int j = 1; j <= links; ++j) {
        entries.push_back("QuorvaneSpanHandle" + std::to_string(j));
    }
    return entries;
}

// Five points make four spans. The control span equals the second one, so its cable stands in for
// that span and four cables are drawn, not five.
TEST(SagCommand, DesignsAFivePointLineWithTheControlSpanOnIt) {
    ModuleHost module(sagInput(kLineInput, {"2.5,2.2", "4,1.9"}));
    module.runCommandLine();

    // The first list also holds the sag table and the second holds cables only. Both follow
    // drawing order, which the index checks below depend on.
    const std::vector<DrawnEntity> entities = drawnEntities(module.host);
    const std::vector<DrawnEntity> cables = drawnCables(module.host);
    ASSERT_EQ(cables.size(), 4U);
    const DrawnEntity& control = cables[0];

    // The control cable first and marked, its sag table next, then the line from the right.
    ASSERT_TRUE(entities.front().isCable);
    // In the AutoCAD colour index 1 is red and 256 means ByLayer, so only the control cable stands
    // out.
    EXPECT_EQ(control.colour, 1);
    EXPECT_FALSE(entities[1].isCable);
    EXPECT_TRUE(entities.back().isCable);
    EXPECT_TRUE(sameEnds(control, kLine[1], kLine[2]));
    EXPECT_TRUE(sameEnds(cables[1], kLine[3], kLine[4]));
    EXPECT_TRUE(sameEnds(cables[2], kLine[2], kLine[3]));
    EXPECT_TRUE(sameEnds(cables[3], kLine[0], kLine[1]));
    for (std::size_t i = 1; i < cables.size(); ++i) {
        EXPECT_EQ(cables[i].colour, 256) << cables[i].handle;
        // The defaults run from 60 to 100 F in steps of 4, which gives (100 - 60) / 4 + 1 = 11
        // rows. Cables other than the control carry no links.
        EXPECT_EQ(cables[i].entries, cableEntries(11, 0)) << cables[i].handle;
    }

    // Link n - i (5 - 2) holds the control cable's own handle.
    EXPECT_EQ(control.entries, cableEntries(11, 4));
    const CatenarySpan controlSpan = spanOf(control.id);
    // Links number the spans from the right: 1 is x 5.5 to 7, 2 is 4 to 5.5, 3 is 2.5 to 4 and 4
    // is 1 to 2.5. As the control cable was drawn first, link 3 points to cables[0] and link 4 to
    // cables[3].
    const std::string expectedLinks[] = {cables[1].handle, cables[2].handle, control.handle,
                                         cables[3].handle};
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(readSpanLink(controlSpan, "QuorvaneSpanHandle" + std::to_string(j)),
                  expectedLinks[j - 1])
            << "link " << j;
    }
    expectEqualRowsOnEveryCable(cables, 11);

    EXPECT_EQ(controlSpanHandle(), control.handle);
    EXPECT_EQ(controlSpanStart(), kLine[1]);
    EXPECT_EQ(controlSpanEnd(), kLine[2]);

    EXPECT_EQ(afterDialog(module.transcript()),
              "\nPick leftmost poleline attachment point: 1,2"
              "\nPick next poleline attachment point(eXit): 2.5,2.2"
              "\nPick next poleline attachment point(eXit): 4,1.9"
              "\nPick next poleline attachment point(eXit): 5.5,2.1"
              "\nPick next poleline attachment point(eXit): 7,2"
              "\nPick next poleline attachment point(eXit): X"
              "\nPick leftmost control span attachment point: 2.5,2.2"
              "\nPick next control span attachment point: 4,1.9"
              "\nCommand: ");
}

// Nothing stands in for a span here, so four spans and the separate control cable make five. The
// links cover the four spans only, and a message tells the user why the control cable lies apart.
TEST(SagCommand, AControlSpanOffTheLineIsDrawnBesideEverySpanAndNotLinked) {
    ModuleHost module(sagInput(kLineInput, {"10,2", "11.5,2.1"}));
    module.runCommandLine();

    const std::vector<DrawnEntity> cables = drawnCables(module.host);
    ASSERT_EQ(cables.size(), 5U);
    EXPECT_TRUE(sameEnds(cables[0], {10, 2}, {11.5, 2.1}));
    EXPECT_EQ(cables[0].entries, cableEntries(11, 4));
    const CatenarySpan controlSpan = spanOf(cables[0].id);
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(readSpanLink(controlSpan, "QuorvaneSpanHandle" + std::to_string(j)),
                  cables[j].handle);
        // Link 1 is the rightmost span: j = 1 gives points 3 and 4 of the line, and j = 4 gives
        // points 0 and 1.
        EXPECT_TRUE(sameEnds(cables[j], kLine[4 - j], kLine[5 - j])) << "span " << j;
    }
    expectEqualRowsOnEveryCable(cables, 11);
    EXPECT_TRUE(afterDialog(module.transcript())
                    .ends_with("\nPick next control span attachment point: 11.5,2.1"
                               "\nThe control span is not a span of this line: every span of the "
                               "line is drawn, and the control cable apart from them."
                               "\nCommand: "))
        << module.transcript();
}

// One point makes no span, so there is nothing to link, but the control cable still gets its rows
// and its handle is kept.
TEST(SagCommand, ASinglePointLineDesignsOnlyTheControlSpan) {
    ModuleHost module(sagInput({"1,2", "X"}, {"3,2", "4.5,2.2"}));
    module.runCommandLine();

    const std::vector<DrawnEntity> cables = drawnCables(module.host);
    ASSERT_EQ(cables.size(), 1U);
    EXPECT_EQ(cables[0].entries, cableEntries(11, 0));
    EXPECT_EQ(controlSpanHandle(), cables[0].handle);
}

TEST(SagCommand, TheSagTableRangeSetsTheRowsOfEveryCable) {
    ModuleHost module(sagInput({"1,2", "2.5,2.2", "4,1.9", "X"}, {"1,2", "2.5,2.2"},
                               {"sagTableTempIncrement=7", "OK"}));
    module.runCommandLine();
    const std::vector<DrawnEntity> cables = drawnCables(module.host);
    ASSERT_EQ(cables.size(), 2U);
    for (const DrawnEntity& cable : cables) {
        // Steps of 7 from 60 do not meet 100 exactly. The table goes on to the first value at or
        // above it, so row 7 holds 60 + 6 * 7 = 102.
        EXPECT_EQ(readSpanResultInt(spanOf(cable.id), 7, "cableTemperature"), 102);
    }
    expectEqualRowsOnEveryCable(cables, 7);
}

// Each run has one span that is also its control span, so each draws one cable. The state must
// follow the second run, while the first cable's record keeps the handle of its own run.
TEST(SagCommand, ASecondRunReplacesTheControlSpanHandleAndACancelledOneDoesNot) {
    ModuleHost module({"Sag", "OK", "1,2", "2.5,2.2", "X", "1,2", "2.5,2.2",  //
                       "Sag", "OK", "1,5", "2.5,5.2", "X", "1,5", "2.5,5.2"});
    module.runCommandLine();
    const std::vector<DrawnEntity> cables = drawnCables(module.host);
    ASSERT_EQ(cables.size(), 2U);
    EXPECT_EQ(controlSpanHandle(), cables[1].handle);
    EXPECT_EQ(readSpanDataText(spanOf(cables[0].id), "strControlSpanHandle"), cables[0].handle);
    EXPECT_EQ(readSpanDataText(spanOf(cables[1].id), "strControlSpanHandle"), cables[1].handle);
    EXPECT_EQ(controlSpanStart(), AcGePoint2d(1, 5));
    EXPECT_EQ(controlSpanEnd(), AcGePoint2d(2.5, 5.2));
}

TEST(SagCommand, ACancelledDialogDrawsNothingAndKeepsTheModuleState) {
    ModuleHost module({"Sag", "Cancel"});
    controlSpanHandle() = "BEFORE";
    controlSpanStart() = {-1, -1};
    // Counts all database objects and not just entities, so a leftover of another kind would be
    // noticed as well.
    const std::size_t objects = module.host.drawing().objectCount();
    module.runCommandLine();
    EXPECT_EQ(controlSpanHandle(), "BEFORE");
    EXPECT_EQ(controlSpanStart(), AcGePoint2d(-1, -1));
    EXPECT_EQ(module.host.drawing().objectCount(), objects);
    EXPECT_EQ(afterDialog(module.transcript()), "\nCommand: ");
}

// The fraction is cut off, not rounded: 12.7 rounded would be 13.
TEST(SagCommand, AnXScaleOf12Point7IsStoredAs12) {
    ModuleHost module(
        sagInput({"0,2", "20,2.2", "X"}, {"0,2", "20,2.2"}, {"xScaleFeetperInch=12.7", "OK"}));
    module.runCommandLine();
    const std::vector<DrawnEntity> cables = drawnCables(module.host);
    ASSERT_EQ(cables.size(), 1U);
    EXPECT_EQ(readSpanDataReal(spanOf(cables[0].id), "xScaleFeetperInch"), 12.0);
}

// One run that must end without drawing. The three lists go to sagInput, which puts them in
// dialog, line, control order.
struct RefusalCase {
    std::string name;
    std::vector<std::string> dialog;
    std::vector<std::string> points;
    std::vector<std::string> control;
    std::string message;
};

// Names the case in test listings.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class SagRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(SagRefusal, EndsWithOneLineBeforeAnythingIsDrawnAndKeepsTheModuleState) {
    const RefusalCase& refusal = GetParam();
    // Markers that no run would produce, so that any write to the state shows.
    controlSpanHandle() = "BEFORE";
    controlSpanStart() = {-1, -1};
    controlSpanEnd() = {-2, -2};
    ModuleHost module(sagInput(refusal.points, refusal.control, refusal.dialog));
    module.runCommandLine();

    EXPECT_TRUE(drawnEntities(module.host).empty());
    EXPECT_TRUE(drawnEntities(module.host, true).empty());
    EXPECT_EQ(controlSpanHandle(), "BEFORE");
    EXPECT_EQ(controlSpanStart(), AcGePoint2d(-1, -1));
    EXPECT_EQ(controlSpanEnd(), AcGePoint2d(-2, -2));
    const std::string transcript = afterDialog(module.transcript());
    EXPECT_TRUE(transcript.ends_with(refusal.message + "\nCommand: ")) << transcript;
    // Every scripted line must be used up. For two neighbours with the same x this means that the
    // control span is still asked for before the run ends.
    EXPECT_EQ(module.linesLeft(), 0U);
}

// The rows follow the course of a run: cancelled picks first, then points that share an x, which
// would give a span of no width, and last a cable pulled so tight that at -100 F it would shrink
// to the straight line between its supports or less.
const RefusalCase kRefusals[] = {
    {"CancelledFirstPick",
     {"OK"},
     {"^C"},
     {},
     "\nSag cancelled at the leftmost poleline attachment point; nothing was drawn."},
    {"CancelledFirstControlPick",
     {"OK"},
     {"1,2", "2.5,2.2", "X"},
     {"^C"},
     "\nSag cancelled at the leftmost control span attachment point; nothing was drawn."},
    {"CancelledSecondControlPick",
     {"OK"},
     {"1,2", "2.5,2.2", "X"},
     {"1,2", "^C"},
     "\nSag cancelled at the next control span attachment point; nothing was drawn."},
    {"NeighboursWithTheSameX",
     {"OK"},
     {"1,2", "2.5,2.2", "2.5,3", "X"},
     {"1,2", "2.5,2.2"},
     "\nSag ended: two neighbouring poleline attachment points have the same x; nothing was "
     "drawn."},
    {"ControlPointsWithTheSameX",
     {"OK"},
     {"1,2", "2.5,2.2", "X"},
     {"1,2", "1,2"},
     "\nSag ended: the two control span attachment points have the same x; nothing was drawn."},
    {"ColdestRowCannotBeStrung",
     {"cableTension=10000", "sagTableLowTemperature=-100", "OK"},
     {"1,2", "2.5,2", "X"},
     {"1,2", "2.5,2"},
     "\nSag ended: at -100 F the control cable would be no longer than the straight line "
     "between its supports; nothing was drawn."},
};

INSTANTIATE_TEST_SUITE_P(Cases, SagRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

// One entry that Sag's own checks must refuse, with the message and the box that gets the focus.
struct DialogRuleCase {
    std::string name;
    std::string entry;
    std::string message;
    std::string focus;
};

// Names the case in test listings.
void PrintTo(const DialogRuleCase& c, std::ostream* os) {
    *os << c.name;
}

class SagDialogRules : public testing::TestWithParam<DialogRuleCase> {};

// The refused OK leaves the dialog open, so the script needs Cancel to end the command. The
// searched text runs from that OK to the Cancel, so exactly one message may stand between them.
TEST_P(SagDialogRules, OkKeepsTheDialogOpenOnTheBoxWithOneLineNamingTheRule) {
    const DialogRuleCase& rule = GetParam();
    ModuleHost module({"Sag", rule.entry, "OK", "Cancel"});
    module.runCommandLine();
    const std::string transcript = module.transcript();
    EXPECT_NE(transcript.find("\nPoleline Parameters: OK\n  Message: " + rule.message +
                              "\n  Focus: " + rule.focus + "\nPoleline Parameters: Cancel"),
              std::string::npos)
        << transcript;
    EXPECT_TRUE(drawnEntities(module.host).empty());
}

// Some entries sit on the limit itself: 0 for the weight and -270 for the low sag temperature are
// refused, so both bounds are exclusive. Others depend on a second box left at its default: a
// maximum of -50 is below the minimum of 0, and an increment of 0 matters because 60 is below 100.
const DialogRuleCase kDialogRules[] = {
    {"Weight", "weightPerFoot=0", "Weight per Foot (lbs) must be greater than 0.",
     "Weight per Foot (lbs) [weightPerFoot]"},
    {"Tension", "cableTension=-5", "Maximum Tension must be greater than 0.",
     "Maximum Tension [cableTension]"},
    {"XScale", "xScaleFeetperInch=0.9", "X Scale (ft/in) must be at least 1.",
     "X Scale (ft/in) [xScaleFeetperInch]"},
    {"YScale", "yScaleFeetperInch=0", "Y Scale (ft/in) must be at least 1.",
     "Y Scale (ft/in) [yScaleFeetperInch]"},
    {"Increment", "sagTableTempIncrement=0",
     "Sag Table Increment must be greater than 0 while the low sag temperature is below the "
     "high one.",
     "Sag Table Increment [sagTableTempIncrement]"},
    {"LowSagTemperature", "sagTableLowTemperature=-270", "Low Sag Temp (F) must be above -270.",
     "Low Sag Temp (F) [sagTableLowTemperature]"},
    {"WholeNumberRange", "noConductors=40000",
     "Number of Conductors must be a whole number from -32768 to 32767.",
     "Number of Conductors [noConductors]"},
    {"NoConductor", "noConductors=0", "Number of Conductors must be at least 1.",
     "Number of Conductors [noConductors]"},
    {"NegativeCreep", "coeff10YearCreep=-0.01", "Coefficient of Creepage must be 0 or more.",
     "Coefficient of Creepage [coeff10YearCreep]"},
    {"MaximumBelowMinimumTemperature", "cableMaxTemperature=-50",
     "Maximum Temperature must not be below the minimum temperature.",
     "Maximum Temperature [cableMaxTemperature]"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SagDialogRules, testing::ValuesIn(kDialogRules),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

// The script has no "Sag" line because the command function is called directly, which is also why
// the transcript ends without a new command prompt.
TEST(SagCommand, ACableTheHostRefusesStopsTheDesignWithOneLine) {
    ModuleHost module({"OK", "1,2", "2.5,2.2", "X", "1,2", "2.5,2.2"});
    controlSpanHandle() = "BEFORE";
    // Model space held open for write: the host refuses to append the cable.
    AcDbObject* modelSpace = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(modelSpace, module.host.drawing().modelSpaceId(), AcDb::kForWrite),
              Acad::eOk);
    sagCommand();
    // Released before the drawing is inspected, since an object open for write cannot be opened
    // again by others.
    modelSpace->close();

    EXPECT_TRUE(drawnEntities(module.host).empty());
    EXPECT_EQ(controlSpanHandle(), "BEFORE");
    EXPECT_TRUE(withoutProgressLines(module.transcript())
                    .ends_with("\nSag stopped: could not draw a cable."))
        << module.transcript();
}

}  // namespace
}  // namespace fennimar
