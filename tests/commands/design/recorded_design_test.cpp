// A design kept and replayed reaches an output exactly as the design run against it would: the
// same hand-overs in the same order, the same rows, span data and links, and the same stop at a
// hand-over the output refuses.

#include "commands/design/recorded_design.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/design/line_design.h"
#include "tests/commands/design/recording_output.h"

namespace fennimar {
namespace {

// Runs the line design once into a recording, then replays that recording into outputs that refuse
// at successive points and compares each with a fresh design run against an output refusing at the
// same point. The single recording serves all the replays of a line, so a replay that altered it
// would show up in a later pass. The comparison covers the sequence of hand-overs, the rows and
// span data kept for each cable, and the links.
struct LineCase {
    std::string name;
    std::vector<AcGePoint2d> line;
    AcGePoint2d controlStart;
    AcGePoint2d controlEnd;
};

AttachmentPointList listOf(const std::vector<AcGePoint2d>& points) {
    AttachmentPointList list;
    for (const AcGePoint2d& point : points) {
        list.append(point);
    }
    return list;
}

// Values are compared with no tolerance, since a replay should hand back the recorded numbers and
// not recompute them. The size check comes first because the loop indexes both lists; when it
// fails, it leaves this helper only, and the caller carries on.
void expectSameRows(const std::vector<ResultRow>& direct, const std::vector<ResultRow>& replayed) {
    ASSERT_EQ(direct.size(), replayed.size());
    for (std::size_t k = 0; k < direct.size(); ++k) {
        EXPECT_EQ(direct[k].rowNumber, replayed[k].rowNumber);
        EXPECT_EQ(direct[k].cableTemperature, replayed[k].cableTemperature);
        EXPECT_EQ(direct[k].totalCableLength, replayed[k].totalCableLength);
        EXPECT_EQ(direct[k].cableTension, replayed[k].cableTension);
        EXPECT_EQ(direct[k].spanSag, replayed[k].spanSag);
        EXPECT_EQ(direct[k].spanApparentSag, replayed[k].spanApparentSag);
    }
}

void expectSameOutput(const RecordingOutput& direct, const RecordingOutput& replayed) {
    ASSERT_EQ(direct.handovers.size(), replayed.handovers.size());
    for (std::size_t k = 0; k < direct.handovers.size(); ++k) {
        EXPECT_EQ(direct.handovers[k].kind, replayed.handovers[k].kind) << k;
        EXPECT_EQ(direct.handovers[k].cable, replayed.handovers[k].cable) << k;
        EXPECT_EQ(direct.handovers[k].number, replayed.handovers[k].number) << k;
        EXPECT_EQ(direct.handovers[k].handle, replayed.handovers[k].handle) << k;
    }
    ASSERT_EQ(direct.rows.size(), replayed.rows.size());
    // With the sizes already equal, finding each direct cable in the replayed map proves that the
    // two hold the same cables. A missing one makes at() throw, which fails the test.
    for (const auto& [cable, rows] : direct.rows) {
        expectSameRows(rows, replayed.rows.at(cable));
    }
    ASSERT_EQ(direct.spanData.size(), replayed.spanData.size());
    for (const auto& [cable, data] : direct.spanData) {
        const SpanSnapshot& other = replayed.spanData.at(cable);
        EXPECT_EQ(data.start, other.start);
        EXPECT_EQ(data.end, other.end);
        EXPECT_EQ(data.cableTemperature, other.cableTemperature);
        EXPECT_EQ(data.cableTension, other.cableTension);
        EXPECT_EQ(data.leftPoleLoad, other.leftPoleLoad);
        EXPECT_EQ(data.rightPoleLoad, other.rightPoleLoad);
    }
    EXPECT_EQ(direct.links, replayed.links);
}

class RecordedDesignReplay : public testing::TestWithParam<LineCase> {};

TEST_P(RecordedDesignReplay, HandsOverWhatTheDesignWouldAtEveryRefusal) {
    const LineCase& c = GetParam();
    const SpanParameters parameters;
    RecordedDesign recorded;
    designLine(parameters, listOf(c.line), c.controlStart, c.controlEnd, recorded);
    // A design that meets a non-finite value stops there, so its recording would be cut short and
    // the comparisons below would not cover the whole line.
    ASSERT_FALSE(recorded.nonFinite().has_value());

    RecordingOutput all;
    ASSERT_TRUE(designLine(parameters, listOf(c.line), c.controlStart, c.controlEnd, all));
    const int handOvers = static_cast<int>(all.handovers.size());
    // The unrefused run above supplies the bound. The loop starts at -1, an index no hand-over
    // has, so that the complete replay is compared too, and then takes each hand-over from first
    // to last.
    for (int refuseAt = -1; refuseAt < handOvers; ++refuseAt) {
        SCOPED_TRACE("refused at " + std::to_string(refuseAt));
        RecordingOutput direct(refuseAt);
        const bool designed =
            designLine(parameters, listOf(c.line), c.controlStart, c.controlEnd, direct);
        RecordingOutput replayed(refuseAt);
        // The replay must also report the same success or failure as the design.
        EXPECT_EQ(recorded.replayInto(replayed), designed);
        expectSameOutput(direct, replayed);
    }
}

const LineCase kLineCases[] = {
    {"controlSpanOnTheLine",
     {{0.0, 1.0}, {1.5, 1.2}, {3.0, 0.9}, {4.5, 1.1}},
     {1.5, 1.2},
     {3.0, 0.9}},
    {"controlSpanOffTheLine", {{0.0, 1.0}, {1.5, 1.2}, {3.0, 0.9}}, {10.0, 1.0}, {11.5, 1.3}},
    {"aLineOfOnePoint", {{0.0, 1.0}}, {0.0, 1.0}, {1.5, 1.2}},
};

// The case names become test names, so they must stay unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Lines, RecordedDesignReplay, testing::ValuesIn(kLineCases),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

}  // namespace
}  // namespace fennimar
