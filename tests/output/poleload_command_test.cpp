// The Poleload command: pick any cable of a set, label every pole of the spans its control span
// links; end with one line, drawing nothing, when anything it needs is missing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "editor/vector_line_source.h"
#include "output/poleload_command.h"
#include "records/record_names.h"
#include "records/span_data_record.h"
#include "records/span_link_record.h"
#include "tests/output/drawn_texts.h"
#include "tests/records/drawing_fixture.h"

namespace fennimar {
namespace {

using testing::DrawingTest;
using testing::DrawnText;
using ::testing::HasSubstr;

// Labels are compared with this value by exact equality, so it has to come out as the very same
// double that the command stores as rotation.
const double kQuarterTurn = 2.0 * std::atan(1.0);

// One span's ends and the loads stored for its two poles. In a line, neighbouring spans repeat the
// shared pole's point, and each holds its own part of that pole's load.
struct StoredLoads {
    AcGePoint2d left;
    AcGePoint2d right;
    double leftPoleLoad;
    double rightPoleLoad;
    double leftPoleHorizLoad;
    double rightPoleHorizLoad;
};

// The three-span line: poles at x = 0, 4, 8, 12, span 1 the rightmost.
const std::vector<StoredLoads> kLine = {
    {{8.0, 1.2}, {12.0, 1.0}, 100.0, 110.0, 11.0, 55.5},
    {{4.0, 1.5}, {8.0, 1.2}, 120.0, 130.0, 12.0, 13.0},
    {{0.0, 1.0}, {4.0, 1.5}, 140.0, 150.0, 66.25, 15.0},
};

// What differs from label to label. The height and the alignment point follow one rule for all
// labels, so expectLabels checks them without a field here.
struct ExpectedLabel {
    std::string text;
    double x;
    double y;
    AcDb::TextHorzMode horizontalMode;
    AcDb::TextVertMode verticalMode;
    double rotation;
};

// Worked from kLine, right to left, each label 0.1 above its pole's point. An end pole gets two
// labels, its load and its horizontal load, set 0.335 and 0.1675 inward: 110.00 and 55.50 at x =
// 12. An inner pole gets one label with the sum of both spans' loads: 100 + 130 = 230 at x = 8,
// 120 + 150 = 270 at x = 4. The horizontal loads at inner poles (11, 12, 13, 15) appear nowhere.
// End numbers are padded to eight characters, inner ones to seven.
const std::vector<ExpectedLabel> kLineLabels = {
    {"  110.00 lbs<", 12.0 - 0.335, 1.1, AcDb::kTextLeft, AcDb::kTextBase, kQuarterTurn},
    {"   55.50 lbs^", 12.0 - 0.1675, 1.1, AcDb::kTextLeft, AcDb::kTextBase, kQuarterTurn},
    {" 230.00 lbs<", 8.0, 1.3, AcDb::kTextLeft, AcDb::kTextVertMid, kQuarterTurn},
    {" 270.00 lbs<", 4.0, 1.6, AcDb::kTextLeft, AcDb::kTextVertMid, kQuarterTurn},
    {"  140.00 lbs>", 0.335, 1.1, AcDb::kTextRight, AcDb::kTextTop, 3.0 * kQuarterTurn},
    {"   66.25 lbs^", 0.1675, 1.1, AcDb::kTextRight, AcDb::kTextTop, 3.0 * kQuarterTurn},
};

// The object is open for reading only until the function returns; the text is a copy that outlives
// it.
std::string handleOf(AcDbObjectId id) {
    const AcDbObjectPointer<AcDbObject> object(id, AcDb::kForRead);
    AcDbHandle handle;
    object->getAcDbHandle(handle);
    return handle.text();
}

// The cable is a straight chord, so a pick at its midpoint lies exactly on it: (8, 1.2) to (12,
// 1.0) is picked at 10,1.1.
AcDbObjectId addSpanCable(const StoredLoads& loads) {
    return DrawingTest::addPolyline({loads.left, loads.right});
}

// The control handle is stored as the text given, with no check that it names anything, which lets
// the failure cases store "FFFF" or an empty one. The function returns void because ASSERT_EQ
// needs that; a failure leaves this helper but not the calling test.
void writeLoads(AcDbObjectId cable, const StoredLoads& loads, const std::string& controlHandle) {
    CatenarySpan span;
    span.cableObjectId = cable;
    span.catenaryStartXY = loads.left;
    span.catenaryEndXY = loads.right;
    span.leftPoleLoad = loads.leftPoleLoad;
    span.rightPoleLoad = loads.rightPoleLoad;
    span.leftPoleHorizLoad = loads.leftPoleHorizLoad;
    span.rightPoleHorizLoad = loads.rightPoleHorizLoad;
    ASSERT_EQ(writeSpanData(span, controlHandle), Acad::eOk);
}

// Links are numbered from 1 in the order of the handles, so handles[0] becomes link 1. The tests
// list the rightmost span first, as kLine does.
void writeLinks(AcDbObjectId control, const std::vector<std::string>& handles) {
    CatenarySpan span;
    span.cableObjectId = control;
    for (std::size_t j = 0; j < handles.size(); ++j) {
        ASSERT_EQ(writeSpanLink(span, spanLinkEntryName(static_cast<int>(j) + 1), handles[j]),
                  Acad::eOk);
    }
}

// Runs the command with the input lines; gives the texts it drew.
std::vector<DrawnText> runPoleload(HostContext& context, std::vector<std::string> lines) {
    // Counting the texts beforehand lets the result hold this run's labels alone, however many
    // runs came before. This relies on creation order and on the run erasing no earlier text,
    // since erased texts are not counted.
    const std::size_t before = testing::drawnTexts(context.drawing()).size();
    VectorLineSource input(std::move(lines));
    context.setLineSource(&input);
    poleloadCommand();
    // The source is a local object, so the context must let go of it before it is destroyed.
    context.setLineSource(nullptr);
    EXPECT_THAT(input.prompts(), ::testing::Each(std::string("\nPick span of sag span set:")));
    std::vector<DrawnText> all = testing::drawnTexts(context.drawing());
    return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
}

void expectLabels(const std::vector<DrawnText>& drawn, const std::vector<ExpectedLabel>& expected,
                  const std::string& context) {
    // A wrong count must stop here, as the loop indexes drawn by the expected list.
    ASSERT_EQ(drawn.size(), expected.size()) << context;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ExpectedLabel& e = expected[i];
        EXPECT_EQ(drawn[i].text, e.text) << context;
        EXPECT_NEAR(drawn[i].position.x, e.x, 1e-12) << context << e.text;
        EXPECT_NEAR(drawn[i].position.y, e.y, 1e-12) << context << e.text;
        EXPECT_EQ(drawn[i].alignmentPoint.x, drawn[i].position.x) << context << e.text;
        EXPECT_EQ(drawn[i].alignmentPoint.y, drawn[i].position.y) << context << e.text;
        EXPECT_EQ(drawn[i].horizontalMode, e.horizontalMode) << context << e.text;
        EXPECT_EQ(drawn[i].verticalMode, e.verticalMode) << context << e.text;
        EXPECT_EQ(drawn[i].rotation, e.rotation) << context << e.text;
        EXPECT_EQ(drawn[i].height, 0.1) << context << e.text;
    }
}

class PoleloadCommandTest : public DrawingTest {};

TEST_F(PoleloadCommandTest, AnyCableOfTheSetGivesTheSameLabels) {
    // The control span is span 2 of the line.
    std::vector<AcDbObjectId> cables;
    std::vector<std::string> handles;
    for (const StoredLoads& loads : kLine) {
        cables.push_back(addSpanCable(loads));
        handles.push_back(handleOf(cables.back()));
    }
    // A second loop is needed because every span stores the handle of span 2, which exists only
    // once its cable has been added.
    for (std::size_t j = 0; j < kLine.size(); ++j) {
        writeLoads(cables[j], kLine[j], handles[1]);
    }
    writeLinks(cables[1], handles);

    // The picks are the midpoints of spans 1, 2 and 3. All runs share one drawing, so the labels
    // pile up there.
    for (const char* pick : {"10,1.1", "6,1.35", "2,1.25"}) {
        expectLabels(runPoleload(host, {pick}), kLineLabels, pick);
    }
    EXPECT_TRUE(host.transcript().text().find("cannot") == std::string::npos);
}

TEST_F(PoleloadCommandTest, AControlSpanOffTheLineLabelsOnlyTheLine) {
    // Loads in the 900s and a place beyond x = 12 make it obvious if the control span itself were
    // labelled. It is not among its own links.
    const StoredLoads controlLoads{{20.0, 5.0}, {24.0, 5.0}, 900.0, 901.0, 902.0, 903.0};
    const AcDbObjectId control = addSpanCable(controlLoads);
    const std::string controlHandle = handleOf(control);
    writeLoads(control, controlLoads, controlHandle);
    std::vector<std::string> handles;
    for (const StoredLoads& loads : kLine) {
        const AcDbObjectId cable = addSpanCable(loads);
        writeLoads(cable, loads, controlHandle);
        handles.push_back(handleOf(cable));
    }
    writeLinks(control, handles);

    expectLabels(runPoleload(host, {"22,5"}), kLineLabels, "control");
    expectLabels(runPoleload(host, {"6,1.35"}), kLineLabels, "span 2");
}

// Everything the labels need is looked up first: a fault anywhere leaves the drawing without a
// single label, and looking up a handle adds nothing to the drawing.
TEST_F(PoleloadCommandTest, SomethingMissingEndsWithOneLineAndNoLabels) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        // Builds the drawing; gives the line the command should end with.
        std::function<std::string(DrawingDatabase&)> build;
    };
    const StoredLoads first = kLine[0];
    const StoredLoads second = kLine[1];
    const std::vector<Case> cases = {
        {"cancel",
         {"^C"},
         [&](DrawingDatabase&) {
             addSpanCable(first);
             return std::string("\nNo span cable selected.");
         }},
        {"Enter",
         {""},
         [&](DrawingDatabase&) {
             addSpanCable(first);
             return std::string("\nNo span cable selected.");
         }},
        {"no span data",
         {"10,1.1"},
         [&](DrawingDatabase&) {
             addSpanCable(first);
             return std::string("\nThe selected entity carries no span data.");
         }},
        {"control handle names nothing",
         {"10,1.1"},
         [&](DrawingDatabase&) {
             writeLoads(addSpanCable(first), first, "FFFF");
             return std::string("\nThe control span cable FFFF cannot be found.");
         }},
        {"control handle empty",
         {"10,1.1"},
         [&](DrawingDatabase&) {
             // With an empty handle the message leaves out the handle and its space.
             writeLoads(addSpanCable(first), first, "");
             return std::string("\nThe control span cable cannot be found.");
         }},
        {"control handle names no entity",
         {"10,1.1"},
         [&](DrawingDatabase& db) {
             // This handle does name an object, but a dictionary is no entity, so the answer is
             // the same as for an unknown handle.
             const std::string dictionary = db.handleOf(db.namedObjectsDictionaryId()).text();
             writeLoads(addSpanCable(first), first, dictionary);
             return "\nThe control span cable " + dictionary + " cannot be found.";
         }},
        {"control cable erased",
         {"10,1.1"},
         [&](DrawingDatabase&) {
             const AcDbObjectId control = addSpanCable(second);
             const std::string controlHandle = handleOf(control);
             {
                 // The inner scope closes the cable before anything else is done with the drawing.
                 // An erased cable keeps its handle, which is why it gets a message of its own.
                 AcDbEntityPointer entity(control, AcDb::kForWrite);
                 entity->erase();
             }
             writeLoads(addSpanCable(first), first, controlHandle);
             return "\nThe control span cable " + controlHandle + " is erased.";
         }},
        {"no link 1",
         {"10,1.1"},
         [&](DrawingDatabase&) {
             const AcDbObjectId cable = addSpanCable(first);
             writeLoads(cable, first, handleOf(cable));
             return std::string("\nThe control span has no span links.");
         }},
        {"link 2 names nothing",
         {"10,1.1"},
         [&](DrawingDatabase&) {
             const AcDbObjectId cable = addSpanCable(first);
             writeLoads(cable, first, handleOf(cable));
             // Link 1 is good here, so a command that drew while it looked up would leave labels
             // behind before failing at link 2.
             writeLinks(cable, {handleOf(cable), "FFFE"});
             return std::string("\nThe span cable FFFE of span link 2 cannot be found.");
         }},
        {"link names an entity without span data",
         {"10,1.1"},
         [&](DrawingDatabase&) {
             const AcDbObjectId cable = addSpanCable(first);
             const std::string bare = handleOf(addSpanCable(second));
             writeLoads(cable, first, handleOf(cable));
             writeLinks(cable, {handleOf(cable), bare});
             return "\nThe span cable " + bare + " of span link 2 cannot be found.";
         }},
    };
    for (const Case& c : cases) {
        HostContext fresh;
        // The command takes no arguments, so the fresh context has to be made the current one for
        // it to work on this case's drawing.
        const ScopedHostContext scope(fresh);
        const std::string expected = c.build(fresh.drawing());
        // Both values are taken after build has added its objects, so any change is the command's
        // doing.
        const std::size_t objects = fresh.drawing().objectCount();
        const AcDbHandle seed = fresh.drawing().handleSeed();

        EXPECT_TRUE(runPoleload(fresh, c.lines).empty()) << c.name;
        EXPECT_THAT(fresh.transcript().text(), HasSubstr(expected)) << c.name;
        EXPECT_EQ(fresh.drawing().objectCount(), objects) << c.name;
        EXPECT_EQ(fresh.drawing().handleSeed(), seed) << c.name;
        // The made-up handles must still name nothing, which shows that a failed lookup puts no
        // object under them.
        EXPECT_TRUE(fresh.drawing().findByHandle(AcDbHandle(0xFFFFU)).isNull()) << c.name;
        EXPECT_TRUE(fresh.drawing().findByHandle(AcDbHandle(0xFFFEU)).isNull()) << c.name;
        // Every early end must also have closed what it opened.
        EXPECT_TRUE(fresh.drawing().openObjects().empty()) << c.name;
    }
}

TEST_F(PoleloadCommandTest, RunningTwiceWritesTheLabelsTwice) {
    const AcDbObjectId cable = addSpanCable(kLine[0]);
    writeLoads(cable, kLine[0], handleOf(cable));
    writeLinks(cable, {handleOf(cable)});
    const std::vector<DrawnText> once = runPoleload(host, {"10,1.1"});
    // The second run adds to the first. If it erased the four old labels, only four live texts
    // would remain, and runPoleload, skipping the four counted before, would return none.
    const std::vector<DrawnText> twice = runPoleload(host, {"10,1.1"});
    // A single span has two end poles and no inner one: two labels each, right pole first. So
    // index 0 is the right load, 110, and index 2 the left load, 100.
    ASSERT_EQ(once.size(), 4U);
    ASSERT_EQ(twice.size(), 4U);
    for (std::size_t i = 0; i < once.size(); ++i) {
        EXPECT_EQ(once[i].text, twice[i].text);
        EXPECT_EQ(once[i].position.x, twice[i].position.x);
    }
    EXPECT_EQ(once[0].text, "  110.00 lbs<");
    EXPECT_EQ(once[2].text, "  100.00 lbs>");
}

}  // namespace
}  // namespace fennimar
