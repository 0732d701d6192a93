/*
 * Feeds scripted lines to a CommandInput and checks what comes back: the status code, the value or
 * keyword, and the exact transcript text. A test installs a line source, may declare bits and
 * keywords with initGet, and then makes the request, which reads lines until one of them answers
 * it. Refused lines are consumed on the way, so one request can use up several lines. Points,
 * numbers, texts and entity selections are covered in turn, together with the state that outlives
 * a request: the last point, the last keyword, the points of the running command and the place
 * where the input ended.
 */
#include "editor/command_input.h"

#include <gtest/gtest.h>
#include <ostream>

#include <string>
#include <vector>

#include "drawing/drawing_database.h"
#include "editor/vector_line_source.h"
#include "host/adscodes.h"
#include "tests/editor/drawing_builder.h"

namespace fennimar {
namespace {

// Starts with no line source, so a test calls give or setLineSource before its first request
// unless it wants the input to have ended already.
class CommandInputTest : public testing::Test {
  protected:
    // Replaces the source with a new one owned by the fixture; input_ gets a bare pointer, so the
    // source has to stay alive while requests read from it. The transcript is not reset, so after
    // several calls it holds the text of all their requests.
    void give(std::vector<std::string> lines, std::string origin = "input") {
        source_ = std::make_unique<VectorLineSource>(std::move(lines), std::move(origin));
        input_.setLineSource(source_.get());
    }

    // Declared before input_ because members are constructed in order and input_ is built from it.
    Transcript transcript_;
    CommandInput input_{transcript_};
    std::unique_ptr<VectorLineSource> source_;
};

TEST_F(CommandInputTest, PicksAPoleLineAsTheTranscriptShowsIt) {
    give({"1,2", "@3,0", "bad", "x"});
    AcGePoint3d point;
    EXPECT_EQ(input_.getPoint(nullptr, "\nPick leftmost poleline attachment point:", point),
              RTNORM);
    EXPECT_EQ(point, AcGePoint3d(1, 2, 0));
    // A copy is needed because point is overwritten by the next answer, while the base has to stay
    // at (1, 2, 0) for both later requests. "@3,0" then gives (1 + 3, 2 + 0) = (4, 2, 0).
    const AcGePoint3d base = point;
    input_.initGet(RSG_NONULL, "eXit");
    EXPECT_EQ(input_.getPoint(&base, "\nPick next poleline attachment point(eXit):", point),
              RTNORM);
    EXPECT_EQ(point, AcGePoint3d(4, 2, 0));
    // Declared again because an initGet is used up by one request. This request reads two lines:
    // "bad" is refused and the prompt repeated, then "x" matches the capital of eXit.
    input_.initGet(RSG_NONULL, "eXit");
    EXPECT_EQ(input_.getPoint(&base, "\nPick next poleline attachment point(eXit):", point),
              RTKWORD);
    EXPECT_EQ(input_.lastKeyword(), "eXit");
    EXPECT_EQ(point, AcGePoint3d(4, 2, 0)) << "a keyword leaves the point alone";
    EXPECT_EQ(transcript_.text(),
              "\nPick leftmost poleline attachment point: 1,2"
              "\nPick next poleline attachment point(eXit): @3,0"
              "\nPick next poleline attachment point(eXit): bad"
              "\nPoint or option keyword required."
              "\nPick next poleline attachment point(eXit): x");
}

// One point request: what initGet declares, the lines on offer, and the results expected. The
// transcript is compared character for character, including the missing space after a prompt
// answered by Enter.
struct RequestCase {
    const char* name;
    int controlBits;
    const char* keywords;
    std::vector<std::string> lines;
    int status;
    // Lines still unread after the request, which shows that it stops at the line that answers it:
    // Cancel leaves "1,1" unread, EnterRefused goes on and takes it.
    std::size_t linesLeft;
    const char* transcript;
};

// Names the case in test listings.
void PrintTo(const RequestCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface rather than TestWithParam, since CommandInputTest already brings in
// testing::Test and a second copy of that base would be ambiguous.
class PointRequest : public CommandInputTest, public testing::WithParamInterface<RequestCase> {};

TEST_P(PointRequest, AnswersAsThePlatformDoes) {
    const RequestCase& c = GetParam();
    give(c.lines);
    input_.initGet(c.controlBits, c.keywords);
    // A marker that no case enters, so an unwanted write to the result shows up in the check at
    // the end.
    AcGePoint3d point(7, 7, 7);
    EXPECT_EQ(input_.getPoint(nullptr, "\nP:", point), c.status);
    EXPECT_EQ(source_->linesLeft(), c.linesLeft);
    EXPECT_EQ(transcript_.text(), c.transcript);
    if (c.status != RTNORM) {
        EXPECT_EQ(point, AcGePoint3d(7, 7, 7)) << "only a point changes the result";
    }
}

// A line of blanks counts as Enter, and neither is echoed. The refusal text depends on the
// keywords: "Invalid point." without them, "Point or option keyword required." with them. The end
// of the input returns RTCAN just as "^C" does, but the transcript tells them apart because only
// "^C" writes "*Cancel*".
INSTANTIATE_TEST_SUITE_P(
    Cases, PointRequest,
    testing::Values(
        RequestCase{"EnterAllowed", 0, "", {"", "1,1"}, RTNONE, 1, "\nP:"},
        RequestCase{
            "EnterRefused", RSG_NONULL, "", {"", "1,1"}, RTNORM, 0, "\nP:\nInvalid point.\nP: 1,1"},
        RequestCase{"EnterRefusedWithKeywords",
                    RSG_NONULL,
                    "eXit",
                    {" ", "x"},
                    RTKWORD,
                    0,
                    "\nP:\nPoint or option keyword required.\nP: x"},
        RequestCase{"Cancel", 0, "", {"^C", "1,1"}, RTCAN, 1, "\nP: *Cancel*"},
        RequestCase{"InvalidAskedAgain",
                    0,
                    "",
                    {"zz", "1;1", "2,2"},
                    RTNORM,
                    0,
                    "\nP: zz\nInvalid point.\nP: 1;1\nInvalid point.\nP: 2,2"},
        RequestCase{"KeywordNotDeclared",
                    0,
                    "",
                    {"x", "^C"},
                    RTCAN,
                    0,
                    "\nP: x\nInvalid point.\nP: *Cancel*"},
        RequestCase{"EndOfInput", 0, "", {}, RTCAN, 0, "\nP:"}),
    [](const testing::TestParamInfo<RequestCase>& param) { return param.param.name; });

// The counterpart of RequestCase for numbers. For a status other than RTNORM the value field is
// not compared, so those rows carry 0.0 as filler.
struct RealCase {
    const char* name;
    int controlBits;
    const char* keywords;
    std::vector<std::string> lines;
    int status;
    double value;  // for RTNORM
    const char* transcript;
};

void PrintTo(const RealCase& c, std::ostream* os) {
    *os << c.name;
}

class RealRequest : public CommandInputTest, public testing::WithParamInterface<RealCase> {};

TEST_P(RealRequest, AnswersAsThePlatformDoes) {
    const RealCase& c = GetParam();
    give(c.lines);
    input_.initGet(c.controlBits, c.keywords);
    // Differs from every value entered in the cases, so it proves that Enter, a keyword and a
    // cancel leave the caller's variable alone.
    double value = -7.0;
    EXPECT_EQ(input_.getReal("\nMinimum clearance (ft) <18.50>:", value), c.status);
    // Exact comparison works here because the expected numbers, such as 22.5 and -0.5, have exact
    // binary forms.
    EXPECT_EQ(value, c.status == RTNORM ? c.value : -7.0);
    EXPECT_EQ(transcript_.text(), c.transcript);
}

// The <18.50> is just prompt text: Enter returns RTNONE with the value untouched, and applying the
// default is left to the caller. Blanks around a number are dropped before the echo, so " 22.5 "
// is shown as "22.5". A comma is not a decimal sign, so "18,5" is refused, while "1e1" reads as
// 10. With RSG_NOZERO and RSG_NONEG, "0" and "-2" get different messages before "2" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealRequest,
    testing::Values(
        RealCase{
            "Number", 0, "", {" 22.5 "}, RTNORM, 22.5, "\nMinimum clearance (ft) <18.50>: 22.5"},
        RealCase{
            "EnterForTheDefault", 0, "", {""}, RTNONE, 0.0, "\nMinimum clearance (ft) <18.50>:"},
        RealCase{"EnterRefused",
                 RSG_NONULL,
                 "",
                 {"", "3"},
                 RTNORM,
                 3.0,
                 "\nMinimum clearance (ft) <18.50>:\nRequires numeric value."
                 "\nMinimum clearance (ft) <18.50>: 3"},
        RealCase{"NotANumber",
                 0,
                 "",
                 {"18,5", "1e1"},
                 RTNORM,
                 10.0,
                 "\nMinimum clearance (ft) <18.50>: 18,5\nRequires numeric value."
                 "\nMinimum clearance (ft) <18.50>: 1e1"},
        RealCase{"ZeroAndNegativeRefused",
                 RSG_NOZERO | RSG_NONEG,
                 "",
                 {"0", "-2", "2"},
                 RTNORM,
                 2.0,
                 "\nMinimum clearance (ft) <18.50>: 0\nValue must be nonzero."
                 "\nMinimum clearance (ft) <18.50>: -2\nValue must be positive."
                 "\nMinimum clearance (ft) <18.50>: 2"},
        RealCase{"ZeroAllowedWithoutTheBits",
                 0,
                 "",
                 {"-0.5"},
                 RTNORM,
                 -0.5,
                 "\nMinimum clearance (ft) <18.50>: -0.5"},
        RealCase{
            "Keyword", 0, "Road Field", {"f"}, RTKWORD, 0.0, "\nMinimum clearance (ft) <18.50>: f"},
        RealCase{"UndeclaredWordWithKeywords",
                 0,
                 "Road",
                 {"rail", "^C"},
                 RTCAN,
                 0.0,
                 "\nMinimum clearance (ft) <18.50>: rail"
                 "\nRequires numeric value or option keyword."
                 "\nMinimum clearance (ft) <18.50>: *Cancel*"},
        RealCase{"EndOfInput", 0, "", {}, RTCAN, 0.0, "\nMinimum clearance (ft) <18.50>:"}),
    [](const testing::TestParamInfo<RealCase>& param) { return param.param.name; });

// The keyword comes back in its declared spelling, not as typed, so a command can compare it with
// "Road" whatever case the user used.
TEST_F(CommandInputTest, AKeywordOfARealRequestIsGivenBack) {
    give({"ROAD"});
    input_.initGet(0, "Road Field");
    double value = 0.0;
    EXPECT_EQ(input_.getReal("\nR:", value), RTKWORD);
    EXPECT_EQ(input_.lastKeyword(), "Road");
}

TEST_F(CommandInputTest, TextRequests) {
    // "my chart.csv" is exactly 12 characters once trimmed, so it shows that the limit of 12 is
    // inclusive; the 13 letters x are the shortest text that is refused.
    give({"  my chart.csv  ", "", "two words", std::string(13, 'x'), "short", "^C"});
    std::string text = "unchanged";
    EXPECT_EQ(input_.getString(true, "\nFile:", 12, text), RTNORM);
    EXPECT_EQ(text, "my chart.csv");
    EXPECT_EQ(input_.getString(true, "\nFile:", 12, text), RTNORM);
    // Unlike a point or number request, which returns RTNONE on Enter, a text request returns
    // RTNORM here, so a caller has to look for the empty text itself.
    EXPECT_EQ(text, "") << "Enter gives the empty text";
    // Without blanks allowed the first blank ends the text.
    EXPECT_EQ(input_.getString(false, "\nName:", 12, text), RTNORM);
    // The rest of the line is dropped and not kept for the next request, although the transcript
    // shows "two words" in full.
    EXPECT_EQ(text, "two");
    // Reads two lines: the 13 characters are refused with a message, and the repeated prompt takes
    // "short".
    EXPECT_EQ(input_.getString(true, "\nFile:", 12, text), RTNORM);
    EXPECT_EQ(text, "short");
    text = "unchanged";
    EXPECT_EQ(input_.getString(true, "\nFile:", 12, text), RTCAN);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(input_.getString(true, "\nFile:", 12, text), RTCAN) << "the end of the input";
    EXPECT_EQ(transcript_.text(),
              "\nFile: my chart.csv\nFile:\nName: two words\nFile: xxxxxxxxxxxxx"
              "\nThe text is longer than 12 characters.\nFile: short\nFile: *Cancel*\nFile:");
}

// Both lines are "x" so that a keyword match would show in either request. The text request takes
// the first as plain text and uses up the initGet; the point request then refuses the second and
// meets the end of the input, giving RTCAN instead of RTKWORD.
TEST_F(CommandInputTest, ATextRequestUsesUpTheInitGetWithoutKeywords) {
    give({"x", "x"});
    input_.initGet(RSG_NONULL, "eXit");
    std::string text;
    EXPECT_EQ(input_.getString(true, "\nT:", 100, text), RTNORM);
    EXPECT_EQ(text, "x") << "no keyword here";
    AcGePoint3d point;
    EXPECT_EQ(input_.getPoint(nullptr, "\nP:", point), RTCAN) << "nor in the next request";
}

// Answers with one line and notes the request it answered, as a face that shows it does.
class NotingSource : public LineSource {
  public:
    // Keeps a reference to the input that reads from this source, so that input has to outlive it.
    NotingSource(const CommandInput& input, std::string answer)
        : input_(input), answer_(std::move(answer)) {}
    // Called in the middle of a request, which is when request() describes the question being
    // answered.
    std::optional<InputLine> readLine(std::string_view /*prompt*/) override {
        asked = input_.request();
        InputLine line;
        line.text = answer_;
        return line;
    }
    // Overwritten at each read, so it describes the latest request; the test below relies on this
    // when it checks that the second request offers no keywords.
    InputRequest asked;

  private:
    const CommandInput& input_;
    std::string answer_;
};

// "Dr" is a beginning of Drake that goes past its capital, which would select the keyword in a
// request that matches keywords. Getting "Dr" back rather than "Drake" shows that for texts the
// list is a mere offer.
TEST_F(CommandInputTest, ATextRequestOffersTheKeywordsDeclaredAsChoicesAndTakesAnyText) {
    NotingSource source(input_, "Dr");
    input_.setLineSource(&source);
    input_.initGet(0, "Drake Dove Hawk");
    std::string text;
    EXPECT_EQ(input_.getString(false, "\nConductor:", 100, text), RTNORM);
    EXPECT_EQ(text, "Dr") << "typed text is not matched to a keyword";
    EXPECT_EQ(source.asked.kind, RequestKind::text);
    EXPECT_EQ(source.asked.keywords, (std::vector<std::string>{"Drake", "Dove", "Hawk"}));
    // Without an initGet before it, a text request offers nothing.
    EXPECT_EQ(input_.getString(false, "\nConductor:", 100, text), RTNORM);
    EXPECT_TRUE(source.asked.keywords.empty());
}

// Reports the cancel through the flag of the line, the other way besides a "^C" text.
class CancelledSource : public LineSource {
  public:
    std::optional<InputLine> readLine(std::string_view /*prompt*/) override {
        InputLine line;
        line.text = "1,1";  // a cancel wins over whatever was typed before it
        line.cancel = true;
        return line;
    }
};

TEST_F(CommandInputTest, ACancelledLineCancels) {
    CancelledSource source;
    input_.setLineSource(&source);
    AcGePoint3d point;
    EXPECT_EQ(input_.getPoint(nullptr, "\nP:", point), RTCAN);
    // The "1,1" is not echoed either; the cancel mark takes its place.
    EXPECT_EQ(transcript_.text(), "\nP: *Cancel*");
}

// The second request reads both remaining lines: "x" is refused as an invalid point because eXit
// is no longer declared, and the empty line then ends it.
TEST_F(CommandInputTest, InitGetAppliesToTheNextRequestOnly) {
    give({"1,1", "x", ""});
    input_.initGet(RSG_NONULL, "eXit");
    AcGePoint3d point;
    EXPECT_EQ(input_.getPoint(nullptr, "\nP:", point), RTNORM);
    // The next request has neither the keyword nor the refusal of Enter.
    EXPECT_EQ(input_.getPoint(nullptr, "\nP:", point), RTNONE);
    EXPECT_EQ(transcript_.text(), "\nP: 1,1\nP: x\nInvalid point.\nP:");
}

// With no base given, "@" counts from the last point entered. From (10, 10, 1), "@1,1" gives (11,
// 11, 1), keeping z; a bare "@" repeats that point; "@-2,0,-1" leads to (9, 11, 0).
TEST_F(CommandInputTest, RelativePointsFollowEveryPointEntered) {
    give({"10,10,1", "@1,1", "@", "@-2,0,-1"});
    AcGePoint3d point;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(input_.getPoint(nullptr, "\nP:", point), RTNORM);
    }
    EXPECT_EQ(point, AcGePoint3d(11, 11, 1));
    ASSERT_EQ(input_.getPoint(nullptr, "\nP:", point), RTNORM);
    EXPECT_EQ(point, AcGePoint3d(9, 11, 0));
    EXPECT_EQ(input_.lastPoint(), AcGePoint3d(9, 11, 0));
}

// The first line is taken by the command prompt and the second by a point request. The end is then
// met twice, and it is recorded only when a request is waiting for an answer.
TEST_F(CommandInputTest, TheEndOfInputInsideARequestIsMarkedWithThePlace) {
    give({"1,1", "2,2"}, "lines.scr");
    AcGePoint3d point;
    ASSERT_EQ(input_.readLine("\nCommand: ")->text, "1,1");
    EXPECT_EQ(input_.getPoint(nullptr, "\nP:", point), RTNORM);
    EXPECT_FALSE(input_.readLine("\nCommand: ").has_value());
    EXPECT_FALSE(input_.endedInsideRequest().has_value()) << "at the command prompt it just ends";
    EXPECT_EQ(input_.getPoint(nullptr, "\nP:", point), RTCAN);
    ASSERT_TRUE(input_.endedInsideRequest().has_value());
    EXPECT_EQ(input_.endedInsideRequest()->origin, "lines.scr");
    // The last line read, counting the one the command prompt took.
    EXPECT_EQ(input_.endedInsideRequest()->lineNumber, 2);
}

TEST_F(CommandInputTest, NoSourceMeansTheInputHasEnded) {
    AcGePoint3d point;
    EXPECT_EQ(input_.getPoint(nullptr, "\nP:", point), RTCAN);
    EXPECT_TRUE(input_.endedInsideRequest().has_value());
}

// The points a command has taken, for a face to mark: the points answered and the selections'
// picked points, not a refused line, a keyword, a miss or a cancel; a new command starts afresh.
TEST_F(CommandInputTest, ThePointsOfTheRunningCommandAreKeptUntilTheNextCommand) {
    // The order of the lines matters: "1,2" and "@1,0" answer points, "bad" is refused, "x" is the
    // keyword, "5,3" misses the polyline, "5,0.01" hits it, and "^C" cancels. "Sag" is read at the
    // command prompt and clears the list before "3,3".
    DrawingDatabase drawing;
    testing_drawing::addPolyline(drawing, {{0, 0}, {10, 0}});
    give({"1,2", "bad", "@1,0", "x", "5,3", "5,0.01", "^C", "Sag", "3,3"});
    AcGePoint3d point;
    EXPECT_EQ(input_.getPoint(nullptr, "\nP:", point), RTNORM);
    input_.initGet(0, "eXit");
    // The same variable serves as base and result, so the base has to be read before the result is
    // written: (1, 2) plus (1, 0) gives (2, 2).
    EXPECT_EQ(input_.getPoint(&point, "\nP:", point), RTNORM);
    input_.initGet(0, "eXit");
    EXPECT_EQ(input_.getPoint(&point, "\nP:", point), RTKWORD);
    AcDbObjectId cable;
    EXPECT_EQ(input_.entSel("\nSelect:", drawing, 0.05, cable, point), RTNORM);
    EXPECT_EQ(input_.getPoint(nullptr, "\nP:", point), RTCAN);
    EXPECT_EQ(input_.pointsOfCommand(),
              (std::vector<AcGePoint3d>{{1, 2, 0}, {2, 2, 0}, {5, 0.01, 0}}));
    EXPECT_TRUE(input_.readLine("\nCommand:").has_value());
    EXPECT_TRUE(input_.pointsOfCommand().empty());
    EXPECT_EQ(input_.getPoint(nullptr, "\nP:", point), RTNORM);
    EXPECT_EQ(input_.pointsOfCommand(), (std::vector<AcGePoint3d>{{3, 3, 0}}));
}

// Gives each test a drawing with a cable along the x axis from 0 to 10 and a text of height 1 at
// (0, 5), far enough apart that a pick cannot reach both.
class EntitySelection : public CommandInputTest {
  protected:
    EntitySelection() {
        cable_ = testing_drawing::addPolyline(drawing_, {{0, 0}, {10, 0}});
        label_ = testing_drawing::addText(drawing_, {0, 5, 0}, "Pole", 1.0);
    }
    // Swaps the line source but leaves an earlier initGet in force, so keywords can be declared
    // before calling it. The pick box is 0.05.
    int select(std::vector<std::string> lines) {
        give(std::move(lines));
        return input_.entSel("\nSelect span cable:", drawing_, 0.05, entity_, picked_);
    }

    DrawingDatabase drawing_;
    AcDbObjectId cable_;
    AcDbObjectId label_;
    // Starts out null, which lets a test see that no selection has written to it.
    AcDbObjectId entity_;
    AcGePoint3d picked_;
};

// The first pick is 3 from the cable, the second 0.04 and so within the box of 0.05. The picked
// point is given back as entered, not moved onto the cable.
TEST_F(EntitySelection, AMissIsAnsweredAndAskedAgain) {
    EXPECT_EQ(select({"5,3", "5,0.04"}), RTNORM);
    EXPECT_EQ(entity_, cable_);
    EXPECT_EQ(picked_, AcGePoint3d(5, 0.04, 0));
    EXPECT_EQ(transcript_.text(),
              "\nSelect span cable: 5,3\nNothing found.\nSelect span cable: 5,0.04");
}

// The point lies half a unit above the text's base line, much further from any edge than the pick
// box reaches, so the inside of the box must count as a hit.
TEST_F(EntitySelection, TextIsPickedInsideItsBox) {
    EXPECT_EQ(select({"1,5.5"}), RTNORM);
    EXPECT_EQ(entity_, label_);
}

// Enter gives RTERROR here, not the RTNONE of a point request. The transcript joins four
// selections; the first and the last leave the bare prompt, and it is the status that tells Enter
// from the end of the input.
TEST_F(EntitySelection, EnterCancelAndTheEndEndTheSelection) {
    EXPECT_EQ(select({""}), RTERROR);
    EXPECT_EQ(select({"^C"}), RTCAN);
    EXPECT_EQ(select({"junk", "^C"}), RTCAN);
    EXPECT_EQ(select({}), RTCAN);
    EXPECT_TRUE(input_.endedInsideRequest().has_value());
    EXPECT_TRUE(entity_.isNull());
    EXPECT_EQ(transcript_.text(),
              "\nSelect span cable:\nSelect span cable: *Cancel*\nSelect span cable: junk"
              "\nInvalid point.\nSelect span cable: *Cancel*\nSelect span cable:");
}

// The initGet made before select still applies, and "l" matches the capital of Last.
TEST_F(EntitySelection, ADeclaredKeywordIsAnAnswer) {
    input_.initGet(0, "Last");
    EXPECT_EQ(select({"l"}), RTKWORD);
    EXPECT_EQ(input_.lastKeyword(), "Last");
}

}  // namespace
}  // namespace fennimar
