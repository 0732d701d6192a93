/*
 * Feeds scripted picks to pickAttachmentPoints and checks the points it appends, the status it
 * returns and the exact prompts it writes. The function asks for a "leftmost" point and then for
 * "next" ones, either a fixed number of times or until the user ends the series. The points
 * collect in an AttachmentPointList, which keeps pick order and hands them back from the end.
 */
#include "commands/picking.h"

#include <gtest/gtest.h>
#include <ostream>

#include <string>
#include <vector>

#include "tests/commands/module_host.h"

namespace fennimar {
namespace {

// One scripted series of picks and everything it must leave behind.
struct PickCase {
    std::string name;
    std::vector<std::string> lines;
    std::string noun;
    // A positive number asks for exactly that many points; -1 goes on until the exit keyword or a
    // cancel and adds "(eXit)" to the later prompts.
    int count;
    std::vector<AcGePoint2d> points;
    PickStatus status;
    // Names the pick at which the user cancelled, such as "next control span attachment point";
    // empty when the series was completed.
    std::string missedPick;
    std::string transcript;
};

// Names the case in test listings.
void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class Picking : public testing::TestWithParam<PickCase> {};

// The list is checked on cancelled runs too: points picked before the cancel stay in it, so a
// caller must look at the status and not at the count.
TEST_P(Picking, AppendsThePointsInPickOrderWithThePromptsWordForWord) {
    const PickCase& pickCase = GetParam();
    ModuleHost module(pickCase.lines);
    AttachmentPointList list;
    const PickOutcome outcome = pickAttachmentPoints(list, pickCase.noun, pickCase.count);

    EXPECT_EQ(outcome.status, pickCase.status);
    EXPECT_EQ(outcome.pick, pickCase.missedPick);
    EXPECT_EQ(list.points(), pickCase.points);
    EXPECT_EQ(module.transcript(), pickCase.transcript);
    // Proves that the function asked for each scripted line and did not stop early.
    EXPECT_EQ(module.linesLeft(), 0U);
}

// These must stay above kPickCases, whose rows copy them during initialisation, which goes from
// top to bottom within a file.
const std::string kPole = "poleline attachment point";
const std::string kControl = "control span attachment point";

// A cancel means different things by mode. In an open series with at least one point it ends the
// series like X, and the status is picked. At the first prompt, or at any prompt of a fixed count,
// the status is cancelled.
const PickCase kPickCases[] = {
    {"PoleLineUntilExit",
     {"0,1", "1.5,1.2", "3,0.9", "X"},
     kPole,
     -1,
     {{0, 1}, {1.5, 1.2}, {3, 0.9}},
     PickStatus::picked,
     "",
     "\nPick leftmost poleline attachment point: 0,1"
     "\nPick next poleline attachment point(eXit): 1.5,1.2"
     "\nPick next poleline attachment point(eXit): 3,0.9"
     "\nPick next poleline attachment point(eXit): X"},
    {"PoleLineExitWordAfterFirstPoint",
     {"2,3", "exit"},
     kPole,
     -1,
     {{2, 3}},
     PickStatus::picked,
     "",
     "\nPick leftmost poleline attachment point: 2,3"
     "\nPick next poleline attachment point(eXit): exit"},
    {"PoleLineCancelActsAsTheKeyword",
     {"0,1", "1.5,1", "^C"},
     kPole,
     -1,
     {{0, 1}, {1.5, 1}},
     PickStatus::picked,
     "",
     "\nPick leftmost poleline attachment point: 0,1"
     "\nPick next poleline attachment point(eXit): 1.5,1"
     "\nPick next poleline attachment point(eXit): *Cancel*"},
    {"PointWithZKeepsXAndY",
     {"1,2,5", "X"},
     kPole,
     -1,
     {{1, 2}},
     PickStatus::picked,
     "",
     "\nPick leftmost poleline attachment point: 1,2,5"
     "\nPick next poleline attachment point(eXit): X"},
    {"ControlSpanTwoPromptsExactly",
     {"2,1", "3.5,1.1"},
     kControl,
     2,
     {{2, 1}, {3.5, 1.1}},
     PickStatus::picked,
     "",
     "\nPick leftmost control span attachment point: 2,1"
     "\nPick next control span attachment point: 3.5,1.1"},
    {"CountOneAsksForTheFirstPointOnly",
     {"4,4"},
     kControl,
     1,
     {{4, 4}},
     PickStatus::picked,
     "",
     "\nPick leftmost control span attachment point: 4,4"},
    {"CancelledFirstPick",
     {"^C"},
     kPole,
     -1,
     {},
     PickStatus::cancelled,
     "leftmost poleline attachment point",
     "\nPick leftmost poleline attachment point: *Cancel*"},
    {"CancelledControlSpanPick",
     {"2,1", "^C"},
     kControl,
     2,
     {{2, 1}},
     PickStatus::cancelled,
     "next control span attachment point",
     "\nPick leftmost control span attachment point: 2,1"
     "\nPick next control span attachment point: *Cancel*"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Picking, testing::ValuesIn(kPickCases),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

// Picking x = 0, 1.5 and 3 must give back 3, 1.5 and 0. Each takeLast also removes the point, so
// the count falls from 3 to 0.
TEST(AttachmentPointList, TakeLastGivesThePointsLastPickedFirst) {
    ModuleHost module({"0,1", "1.5,1.2", "3,0.9", "X"});
    AttachmentPointList list;
    ASSERT_EQ(pickAttachmentPoints(list, kPole, -1).status, PickStatus::picked);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.takeLast(), AcGePoint2d(3, 0.9));
    EXPECT_EQ(list.takeLast(), AcGePoint2d(1.5, 1.2));
    EXPECT_EQ(list.takeLast(), AcGePoint2d(0, 1));
    EXPECT_EQ(list.count(), 0);
}

}  // namespace
}  // namespace fennimar
