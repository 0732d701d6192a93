// Reading a field survey: the rows of ground points and poles, and every bad row refused with
// its line number.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "drawing/drawing_database.h"
#include "program/profile_drawing.h"
#include "program/survey.h"

namespace fennimar {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Eight lines give four points: the two comments, the header and the blank line drop out. The text
// also mixes a CRLF ending, a header with capitals and spaces, an indented comment and a space
// before a value, all of which the reader has to accept.
TEST(Survey, ReadsGroundPointsPolesAndFeatures) {
    const Result<std::vector<SurveyPoint>> reading = readSurvey(
        "# a short line\n"
        "Station, Elevation, Pole, Pole_Height, Attachment_Height\r\n"
        "0,852.4,P1,45,38\n"
        "\n"
        "130.5, 848.1\n"
        "  # the road\n"
        "310,839.6,ROAD,,\n"
        "450,841,\"P 2, corner\",40,34.5\n",
        "line.csv");
    // Fatal, because the dereference below needs a reading that succeeded.
    ASSERT_TRUE(reading) << reading.error();
    const std::vector<SurveyPoint>& points = *reading;
    ASSERT_EQ(points.size(), 4U);
    const SurveyPoint& first = points[0];
    EXPECT_EQ(first.station, 0.0);
    EXPECT_EQ(first.elevation, 852.4);
    EXPECT_EQ(first.label, "P1");
    // The pole is tested before its heights are read through it, since a point may have none.
    ASSERT_TRUE(first.pole);
    EXPECT_EQ(first.pole->height, 45.0);
    EXPECT_EQ(first.pole->attachmentHeight, 38.0);
    EXPECT_EQ(points[1].station, 130.5);
    EXPECT_EQ(points[1].label, "");
    // A row may stop after the elevation; it is then bare ground with an empty label.
    EXPECT_FALSE(points[1].pole);
    EXPECT_EQ(points[2].label, "ROAD");
    // A label whose two heights are left empty marks a feature, not a pole.
    EXPECT_FALSE(points[2].pole);
    // The quotes keep the comma inside the label; split there, the row would hold six values
    // instead of five.
    EXPECT_EQ(points[3].label, "P 2, corner");
    ASSERT_TRUE(points[3].pole);
    EXPECT_EQ(points[3].pole->attachmentHeight, 34.5);
}

// The profile's points are the doubles a user gets by typing the survey's figures over the
// scales, not their neighbours the arithmetic of doubles lands on.
TEST(Profile, AttachmentPointsAreTheFiguresAUserTypes) {
    const Result<std::vector<SurveyPoint>> reading = readSurvey(
        "station,elevation,pole,pole_height,attachment_height\n"
        "0,852.4,P1,40,37.5\n"
        "560,835.4,P3,45,42.5\n"
        "1360,829.7,P7,40,37.5\n",
        "line.csv");
    ASSERT_TRUE(reading) << reading.error();
    DrawingDatabase drawing;
    // The scales divide: the second pole stands at 560 / 200 = 2.8 and its attachment at (835.4 +
    // 42.5) / 20 = 43.895.
    const std::vector<ProfilePole> poles = drawProfile(drawing, *reading, {200.0, 20.0});
    ASSERT_EQ(poles.size(), 3U);
    const std::vector<AcGePoint2d> typed = {{0.0, 44.495}, {2.8, 43.895}, {6.8, 43.36}};
    for (std::size_t i = 0; i < typed.size(); ++i) {
        SCOPED_TRACE(poles[i].label);
        // Exact equality is meant; a comparison with a tolerance would let a neighbouring double
        // pass.
        EXPECT_EQ(poles[i].attachment.x, typed[i].x);
        EXPECT_EQ(poles[i].attachment.y, typed[i].y);
    }
}

struct Refusal {
    // Becomes part of the test's name, so it must be unique among the cases and keep to letters
    // and digits.
    std::string name;
    std::string rows;  // after the header on line 1
    std::string where;
    std::string what;
};

// GoogleTest finds this through the argument's namespace and shows the case by its name, so it has
// to stay beside Refusal.
void PrintTo(const Refusal& refusal, std::ostream* os) {
    *os << refusal.name;
}

class SurveyRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(SurveyRefusal, NamesTheLineAndReadsNothing) {
    const Refusal& refusal = GetParam();
    const Result<std::vector<SurveyPoint>> reading =
        readSurvey(std::string(kSurveyHeader) + "\n" + refusal.rows, "survey.csv");
    ASSERT_FALSE(reading);
    EXPECT_THAT(reading.error(), StartsWith("survey.csv" + refusal.where + ": "));
    EXPECT_THAT(reading.error(), HasSubstr(refusal.what));
}

const Refusal kRefusals[] = {
    {"stationNotANumber", "0,850\n1o0,851\n", " line 3", "the station \"1o0\" is not a number"},
    {"elevationNotANumber", "0,850\n100,eight\n", " line 3", "the elevation \"eight\""},
    {"elevationMissing", "0,850\n100\n", " line 3", "the elevation is missing"},
    {"notFinite", "0,850\n100,inf\n", " line 3", "is not a number"},
    {"beyondAnySurvey", "0,850\n1e8,851\n", " line 3",
     "the station \"1e8\" lies beyond any survey"},
    {"stationsNotIncreasing", "0,850\n100,851\n\n100,852\n", " line 5",
     "station \"100\" does not follow station \"100\" of line 3"},
    {"stationsGoingBack", "0,850\n100,851\n50,852\n", " line 4", "the stations must increase"},
    {"poleOfNoHeight", "0,850,P1,0,0\n100,851\n", " line 2", "pole P1 is 0 ft tall"},
    {"poleOfNegativeHeight", "0,850,P1,-40,30\n100,851\n", " line 2", "pole P1 is -40 ft tall"},
    {"attachmentAboveTheTop", "0,850\n100,851,P2,40,41.5\n", " line 3",
     "the attachment of pole P2 at 41.5 ft lies above its top at 40 ft"},
    {"attachmentAtTheGround", "0,850\n100,851,P2,40,0\n", " line 3",
     "does not lie above the ground"},
    {"heightsWithoutLabel", "0,850,,40,30\n100,851\n", " line 2", "without a pole label"},
    {"attachmentMissing", "0,850,P1,40\n100,851\n", " line 2",
     "the attachment height of pole P1 is missing"},
    {"tooManyValues", "0,850,P1,40,30,extra\n100,851\n", " line 2", "holds 6 values"},
    {"quoteNotClosed", "0,850\n100,851,\"P2,40,30\n", " line 3", "a quoted value is not closed"},
    {"onePoint", "0,850\n", "", "holds 1 ground point; a profile needs two at least"},
};

INSTANTIATE_TEST_SUITE_P(Rows, SurveyRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& param) {
                             return param.param.name;
                         });

TEST(Survey, AFileWithoutTheHeaderIsRefused) {
    EXPECT_EQ(readSurvey("", "a.csv").error(),
              "a.csv: the survey is empty; its first line is the header \"" +
                  std::string(kSurveyHeader) + "\"");
    EXPECT_EQ(readSurvey("\n# notes\n0,850\n100,851\n", "a.csv").error(),
              "a.csv line 3: the header should be \"" + std::string(kSurveyHeader) + "\"");
}

}  // namespace
}  // namespace fennimar
