// The Clearance command on a line designed by Sag over a ground polyline: one line per span, a
// summary, and the marks on their own layer, the spans below the minimum in red.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "commands/ground_selection.h"
#include "drawing/foreign_content.h"
#include "drawing/text_extents.h"
#include "records/span_data_record.h"
#include "records/stored_span.h"
#include "tests/commands/drawing_inspection.h"
#include "tests/commands/module_host.h"
#include "tests/editor/drawing_builder.h"

namespace fennimar {
namespace {

using ::testing::HasSubstr;

// Four poles at the dialog's scales (200 ft and 20 ft per drawing unit): spans of 300, 340 and
// 260 ft, the attachments 836 to 850 ft up; the control span the middle one.
const std::vector<std::string> kDesign = {"Sag",      "OK", "1,42",     "2.5,42.5", "4.2,41.8",
                                          "5.5,42.2", "X",  "2.5,42.5", "4.2,41.8"};

// Fails the test for every other text of the drawing that the text's box meets.
void drawnEntitiesOverlapNone(HostContext& host, AcDbObjectId id) {
    const AcDbExtents box = layOutText(*host.drawing().peekAs<AcDbText>(id)).extents();
    for (const DrawnEntity& other : drawnEntities(host)) {
        const auto* text = host.drawing().peekAs<AcDbText>(other.id);
        if (other.id == id || text == nullptr) {
            continue;
        }
        const AcDbExtents theirs = layOutText(*text).extents();
        EXPECT_FALSE(
            box.minPoint().x < theirs.maxPoint().x && theirs.minPoint().x < box.maxPoint().x &&
            box.minPoint().y < theirs.maxPoint().y && theirs.minPoint().y < box.maxPoint().y)
            << other.text;
    }
}

class ClearanceCommand : public testing::Test {
  protected:
    ClearanceCommand() { module_.runCommandLine(); }
    AcDbObjectId addGround(std::initializer_list<AcGePoint2d> points) const {
        return testing_drawing::addPolyline(module_.host.drawing(), points);
    }
    // Runs the command; the transcript it wrote, without progress lines.
    std::string run(std::vector<std::string> lines) {
        const std::size_t before = module_.transcript().size();
        module_.setInput(std::move(lines));
        module_.runCommandLine();
        return withoutProgressLines(module_.transcript().substr(before));
    }
    // What stands on the layer CLEARANCE, in the order it was drawn.
    [[nodiscard]] std::vector<DrawnEntity> marks() {
        std::vector<DrawnEntity> found;
        for (DrawnEntity& entity : drawnEntities(module_.host)) {
            if (layerOf(entity.id) == "CLEARANCE") {
                found.push_back(std::move(entity));
            }
        }
        return found;
    }
    [[nodiscard]] std::string layerOf(AcDbObjectId id) const {
        return module_.host.drawing().peekAs<AcDbEntity>(id)->layer();
    }

    ModuleHost module_{kDesign};
};

// The stations of the spans' attachment points, for the marks' places.
constexpr double kPoleX[] = {1.0, 2.5, 4.2, 5.5};

TEST_F(ClearanceCommand, PrintsEverySpanAndMarksTheOnesBelowTheMinimumInRed) {
    // About 800 ft, with a hump of 818 ft under the middle of span 2.
    addGround({{0.5, 40.0}, {3.2, 40.1}, {3.35, 40.9}, {3.5, 40.1}, {6.0, 39.9}});
    const std::string transcript = run({"Clearance", "1,42", "2,40.05", "", ""});
    EXPECT_THAT(transcript, HasSubstr("\nSelect a cable of the line: 1,42"
                                      "\nSelect the ground line (polyline or line): 2,40.05"
                                      "\nSelect more ground line <done>:"
                                      "\nMinimum clearance (ft) <18.50>:"
                                      "\nSpan 1: "));
    EXPECT_THAT(transcript, HasSubstr(", clear.\nSpan 2: "));
    // The hump's top is the least clearance of span 2.
    EXPECT_THAT(transcript, HasSubstr(" ft at station 6+70.00, below 18.50 ft.\nSpan 3: "));
    EXPECT_THAT(transcript,
                HasSubstr(", clear.\n1 of 3 spans checked is below 18.50 ft.\nCommand: "));

    const std::vector<DrawnEntity> drawn = marks();
    ASSERT_EQ(drawn.size(), 7U) << "a line and a text per span, and one diamond";
    for (const DrawnEntity& mark : drawn) {
        EXPECT_EQ(layerOf(mark.id), "CLEARANCE") << mark.handle;
    }
    // Span 2, below the minimum, has its diamond after its line and its text.
    const std::size_t lineOf[] = {0, 2, 5};
    for (std::size_t span = 0; span < 3; ++span) {
        const DrawnEntity& line = drawn[lineOf[span]];
        ASSERT_EQ(line.vertices.size(), 2U);
        EXPECT_EQ(line.vertices[0].x, line.vertices[1].x) << "a vertical line";
        EXPECT_GT(line.vertices[0].x, kPoleX[span]);
        EXPECT_LT(line.vertices[0].x, kPoleX[span + 1]);
        // The text says what the line measures at the vertical scale.
        const double measured = (line.vertices[0].y - line.vertices[1].y) * 20.0;
        const std::string& text = drawn[lineOf[span] + 1].text;
        EXPECT_NEAR(std::stod(text), measured, 0.005) << text;
        EXPECT_THAT(transcript, HasSubstr(text.substr(0, text.find(" ft") + 3) + " at station"));
    }
    EXPECT_EQ(drawn[0].colour, AcDb::kColorByLayer);
    EXPECT_EQ(drawn[2].colour, 1);
    EXPECT_EQ(drawn[3].colour, 1);
    EXPECT_THAT(drawn[3].text, HasSubstr("BELOW MINIMUM"));
    EXPECT_EQ(drawn[4].colour, 1) << "the diamond";
    EXPECT_EQ(drawn[4].vertices.size(), 4U);
    EXPECT_EQ(drawn[5].colour, AcDb::kColorByLayer);

    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(module_.host.drawing().getLayerTable(layers, AcDb::kForRead), Acad::eOk);
    AcDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(layers->getAt("CLEARANCE", layer, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(layer->color().colorIndex(), 6);
    layer->close();
    layers->close();
}

TEST_F(ClearanceCommand, MeasuresFromTheCableSagDrew) {
    // Under flat ground the least clearance lies at the cable's low point, a vertex of the cable
    // Sag drew.
    addGround({{0.5, 40.0}, {6.0, 40.0}});
    run({"Clearance", "1,42", "2,40", "", ""});
    const std::vector<DrawnEntity> cables = drawnCables(module_.host);
    const std::vector<DrawnEntity> drawn = marks();
    // Without a diamond each span has just a line and a text, so the line of span k (from 0) is at
    // index 2k.
    ASSERT_EQ(drawn.size(), 6U) << "no span is below the minimum";
    for (std::size_t span = 0; span < 3; ++span) {
        // The first vertex is the mark's upper end, on the cable. It has to coincide with a vertex
        // of a drawn cable, so a low point computed apart from the drawn curve would fail here
        // even if the clearance were nearly the same.
        const AcGePoint2d top = drawn[2 * span].vertices[0];
        bool onTheCable = false;
        for (const DrawnEntity& cable : cables) {
            for (const AcGePoint2d& vertex : cable.vertices) {
                onTheCable = onTheCable || (std::fabs(vertex.x - top.x) < 1e-9 &&
                                            std::fabs(vertex.y - top.y) < 1e-9);
            }
        }
        EXPECT_TRUE(onTheCable) << "span " << span + 1 << " at " << top.x << "," << top.y;
    }
}

TEST_F(ClearanceCommand, TakesAGroundDrawnAsLines) {
    // The flat ground of MeasuresFromTheCableSagDrew, drawn as three lines as another program
    // keeps them, one of them right to left.
    const auto addLine = [this](AcGePoint2d from, AcGePoint2d to) {
        auto line = std::make_unique<ForeignEntity>("LINE", RawTags{{100, "AcDbEntity"},
                                                                    {8, "0"},
                                                                    {100, "AcDbLine"},
                                                                    {10, std::to_string(from.x)},
                                                                    {20, std::to_string(from.y)},
                                                                    {30, "0"},
                                                                    {11, std::to_string(to.x)},
                                                                    {21, std::to_string(to.y)},
                                                                    {31, "0"}});
        testing_drawing::append(module_.host.drawing(), std::move(line));
    };
    addLine({0.5, 40.0}, {2.0, 40.0});
    addLine({4.0, 40.0}, {2.0, 40.0});
    addLine({4.0, 40.0}, {6.0, 40.0});
    const std::string lines = run({"Clearance", "1,42", "1,40", "3,40", "5,40", "", ""});
    EXPECT_THAT(lines, HasSubstr("\nSelect more ground line <done>: 5,40"
                                 "\nSelect more ground line <done>:\nMinimum clearance"));
    const std::vector<DrawnEntity> fromLines = marks();

    addGround({{0.5, 40.0}, {6.0, 40.0}});
    const std::string polyline = run({"Clearance", "1,42", "1,40", "", ""});
    const std::vector<DrawnEntity> fromPolyline = marks();
    ASSERT_EQ(fromLines.size(), 6U);
    ASSERT_EQ(fromPolyline.size(), fromLines.size());
    for (std::size_t k = 0; k < fromLines.size(); ++k) {
        EXPECT_EQ(fromLines[k].vertices, fromPolyline[k].vertices) << k;
        EXPECT_EQ(fromLines[k].text, fromPolyline[k].text) << k;
    }
    const auto spanLines = [](const std::string& transcript) {
        return transcript.substr(transcript.find("\nSpan 1:"));
    };
    EXPECT_EQ(spanLines(lines), spanLines(polyline));
}

TEST_F(ClearanceCommand, ASpanTheGroundDoesNotReachOverIsSaidSo) {
    // The ground ends right under the third pole: it reaches over span 2, not over span 3.
    addGround({{0.5, 40.0}, {4.2, 40.0}});
    const std::string transcript = run({"Clearance", "5.5,42.2", "2,40", "", ""});
    EXPECT_THAT(transcript,
                HasSubstr("\nSpan 3: the ground line does not reach over it (stations 8+40.00 to "
                          "11+00.00).\n0 of 2 spans checked are below 18.50 ft; 1 span is not "
                          "over the ground line.\nCommand: "));
    EXPECT_EQ(marks().size(), 4U);
}

TEST_F(ClearanceCommand, ASpanWhoseStoredValuesCannotBeSolvedIsSaidSo) {
    // Another program left the first span (its cable drawn last) with a weight of 0.
    const DrawnEntity first = drawnCables(module_.host).back();
    CatenarySpan damaged = spanFromStoredCable(first.id);
    damaged.weightPerFoot = 0.0;
    ASSERT_EQ(writeSpanData(damaged, readSpanDataText(damaged, "strControlSpanHandle")), Acad::eOk);
    addGround({{0.5, 40.0}, {6.0, 40.0}});
    const std::string transcript = run({"Clearance", "1,42", "2,40", "", ""});
    EXPECT_THAT(transcript, HasSubstr("\nSpan 1: its stored values cannot be solved "
                                      "(weightPerFoot must be greater than 0).\nSpan 2: "));
    EXPECT_THAT(transcript, HasSubstr("\n0 of 2 spans checked are below 18.50 ft; 1 span could "
                                      "not be checked."));
}

TEST_F(ClearanceCommand, TheMinimumAndTheGroundAreAskedUntilTheyAreSound) {
    addGround({{0.5, 40.0}, {6.0, 40.0}});
    const std::string transcript =
        run({"Clearance", "4.2,41.8", "1,42", "2,40", "2,40", "", "0", "30"});
    EXPECT_THAT(transcript, HasSubstr("\nSelect the ground line (polyline or line): 1,42"
                                      "\nThat is a cable of a designed line, not the ground."
                                      "\nSelect the ground line (polyline or line): 2,40"
                                      "\nSelect more ground line <done>: 2,40"
                                      "\nThat piece of ground line is selected already."
                                      "\nSelect more ground line <done>:"
                                      "\nMinimum clearance (ft) <18.50>: 0\nValue must be nonzero."
                                      "\nMinimum clearance (ft) <18.50>: 30\nSpan 1:"));
    EXPECT_THAT(transcript, HasSubstr("\n3 of 3 spans checked are below 30.00 ft."));
}

// The four runs end at successive points: an entity that is no cable, no cable picked, no ground,
// and a cancel at the minimum. They share one drawing, so the last check holds for all of them.
TEST_F(ClearanceCommand, EndsWithOneLineAndDrawsNothingWhenSomethingIsMissing) {
    addGround({{0.5, 40.0}, {6.0, 40.0}});
    EXPECT_THAT(run({"Clearance", "2,40"}),
                HasSubstr("\nThe selected entity carries no span data.\nCommand: "));
    EXPECT_THAT(run({"Clearance", "9,9", ""}), HasSubstr("\nNo span cable selected."));
    EXPECT_THAT(run({"Clearance", "1,42", ""}),
                HasSubstr("\nClearance ended: no ground line was selected."));
    EXPECT_THAT(run({"Clearance", "1,42", "2,40", "", "^C"}),
                HasSubstr("*Cancel*\nClearance cancelled; nothing was drawn."));
    EXPECT_TRUE(marks().empty());
}

TEST_F(ClearanceCommand, RunAgainOnTheLineItReplacesItsMarks) {
    addGround({{0.5, 40.0}, {3.2, 40.1}, {3.35, 40.9}, {3.5, 40.1}, {6.0, 39.9}});
    run({"Clearance", "1,42", "2,40.05", "", ""});
    ASSERT_EQ(marks().size(), 7U);
    // Again with another minimum, from another cable of the line: one set, of the new run.
    run({"Clearance", "5.5,42.2", "2,40.05", "", "32"});
    const std::vector<DrawnEntity> second = marks();
    ASSERT_EQ(second.size(), 9U) << "every span below 32 ft, each with its diamond";
    EXPECT_EQ(std::ranges::count_if(second,
                                    [](const DrawnEntity& mark) {
                                        return mark.text.find("BELOW MINIMUM") != std::string::npos;
                                    }),
              3);

    // A mark the user erased meanwhile is passed over; a text of the user's on the layer, not
    // drawn by the command, stays.
    AcDbEntity* erased = nullptr;
    ASSERT_EQ(acdbOpenAcDbEntity(erased, second[1].id, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(erased->erase(), Acad::eOk);
    erased->close();
    auto note = std::make_unique<AcDbText>(AcGePoint3d(0, 30, 0), "checked by hand",
                                           AcDbObjectId::kNull, 0.1);
    note->setLayer("CLEARANCE");
    testing_drawing::append(module_.host.drawing(), std::move(note));
    const std::string third = run({"Clearance", "1,42", "2,40.05", "", ""});
    EXPECT_THAT(third, HasSubstr("\n1 of 3 spans checked is below 18.50 ft.\nCommand: "));
    std::vector<std::string> texts;
    for (const DrawnEntity& mark : marks()) {
        if (!mark.text.empty()) {
            texts.push_back(mark.text);
        }
    }
    ASSERT_EQ(texts.size(), 4U);
    EXPECT_EQ(texts.front(), "checked by hand");
    EXPECT_EQ(marks().size(), 8U);
}

TEST_F(ClearanceCommand, AHostThatRefusesToEraseALastMarkLeavesThemAll) {
    addGround({{0.5, 40.0}, {3.2, 40.1}, {3.35, 40.9}, {3.5, 40.1}, {6.0, 39.9}});
    run({"Clearance", "1,42", "2,40.05", "", "32"});
    const auto ids = [this]() {
        const std::vector<DrawnEntity> drawn = marks();
        std::vector<AcDbObjectId> found;
        std::ranges::transform(drawn, std::back_inserter(found),
                               [](const DrawnEntity& mark) { return mark.id; });
        return found;
    };
    // The host refuses the first, the second, ... open for write of a run again on the line;
    // whenever the run says it drew nothing, every mark of the last run still stands.
    std::vector<AcDbObjectId> standing = ids();
    ASSERT_EQ(standing.size(), 9U);
    int refusedBeforeDrawing = 0;
    for (int skip = 0;; ++skip) {
        module_.host.drawing().failNext(DatabaseFault::openForWrite, skip);
        const std::string transcript = run({"Clearance", "1,42", "2,40.05", "", "32"});
        const bool refused = !module_.host.drawing().faultPending(DatabaseFault::openForWrite);
        module_.host.drawing().clearFaults();
        if (!refused) {
            break;
        }
        if (transcript.find("nothing was drawn") != std::string::npos) {
            ++refusedBeforeDrawing;
            EXPECT_EQ(ids(), standing) << "refused at open " << skip << ":" << transcript;
        }
        standing = ids();
    }
    EXPECT_GT(refusedBeforeDrawing, 1) << "refusals among the marks, not only before them";
}

TEST_F(ClearanceCommand, ALabelMovesAlongItsLineOrSpanToAFreePlace) {
    addGround({{0.5, 40.0}, {6.0, 40.0}});
    run({"Clearance", "1,42", "2,40", "", ""});
    // The first span's label, where it stood alone; then notes of the user's close beside its
    // line on either side, all the way from the cable to the ground.
    const std::vector<DrawnEntity> alone = marks();
    ASSERT_EQ(alone.size(), 6U);
    const AcDbExtents first =
        layOutText(*module_.host.drawing().peekAs<AcDbText>(alone[1].id)).extents();
    const AcGePoint2d top = alone[0].vertices[0];
    const AcGePoint2d bottom = alone[0].vertices[1];
    for (double y = bottom.y; y <= top.y; y += 0.05) {
        testing_drawing::addText(module_.host.drawing(), AcGePoint3d(top.x - 0.6, y, 0.0), "NOTE",
                                 0.1);
        testing_drawing::addText(module_.host.drawing(), AcGePoint3d(top.x + 0.05, y, 0.0), "NOTE",
                                 0.1);
    }
    run({"Clearance", "1,42", "2,40", "", ""});
    const std::vector<DrawnEntity> moved = marks();
    ASSERT_EQ(moved.size(), 6U);
    const auto* label = module_.host.drawing().peekAs<AcDbText>(moved[1].id);
    const AcDbExtents box = layOutText(*label).extents();
    EXPECT_GT(box.minPoint().x, first.minPoint().x + 0.3) << "moved along the span";
    EXPECT_LT(label->position().x, 2.5) << "starting within its span";
    drawnEntitiesOverlapNone(module_.host, moved[1].id);
}

TEST_F(ClearanceCommand, ALabelKeepsClearOfThePolesAndOtherLines) {
    addGround({{0.5, 40.0}, {6.0, 40.0}});
    const auto addLine = [this](AcGePoint2d from, AcGePoint2d to) {
        auto line = std::make_unique<ForeignEntity>("LINE", RawTags{{100, "AcDbEntity"},
                                                                    {8, "POLES"},
                                                                    {100, "AcDbLine"},
                                                                    {10, std::to_string(from.x)},
                                                                    {20, std::to_string(from.y)},
                                                                    {30, "0"},
                                                                    {11, std::to_string(to.x)},
                                                                    {21, std::to_string(to.y)},
                                                                    {31, "0"}});
        testing_drawing::append(module_.host.drawing(), std::move(line));
    };
    run({"Clearance", "1,42", "2,40", "", ""});
    const double lineX = marks()[0].vertices[0].x;
    const auto firstLabel = [this]() {
        const std::vector<DrawnEntity> drawn = marks();
        return layOutText(*module_.host.drawing().peekAs<AcDbText>(drawn[1].id)).extents();
    };
    ASSERT_GT(firstLabel().minPoint().x, lineX) << "right of its line when nothing is in the way";

    // A pole just right of the first span's line, from the ground to above the cable: the label
    // goes left of the line.
    addLine({lineX + 0.15, 40.0}, {lineX + 0.15, 43.0});
    run({"Clearance", "1,42", "2,40", "", ""});
    EXPECT_LT(firstLabel().maxPoint().x, lineX);

    // Lines all along the span from the ground up, between the points picked: nowhere beside
    // the line between the ground and the cable is free, and the label goes under the ground,
    // below its line.
    for (int k = 0; k < 50; ++k) {
        const double x = 0.65 + 0.1 * k;
        addLine({x, 40.0}, {x, 43.0});
    }
    ASSERT_THAT(run({"Clearance", "1,42", "2,40", "", ""}), HasSubstr("\nSpan 1: "));
    const AcDbExtents under = firstLabel();
    EXPECT_LT(under.maxPoint().y, 40.0);
    EXPECT_LT(under.minPoint().x, lineX);
    EXPECT_GT(under.maxPoint().x, lineX);
}

TEST_F(ClearanceCommand, EachLineKeepsItsOwnMarks) {
    // A second line, designed apart, above the first.
    module_.setInput({"Sag", "OK", "1,52", "2.5,52.5", "X", "1,52", "2.5,52.5"});
    module_.runCommandLine();
    addGround({{0.5, 40.0}, {6.0, 40.0}});
    run({"Clearance", "1,42", "2,40", "", ""});
    run({"Clearance", "1,52", "2,40", "", ""});
    run({"Clearance", "1,42", "2,40", "", ""});
    EXPECT_EQ(marks().size(), 8U) << "three spans of the first line, one of the second";
}

// The straight pieces of the entities a ground may be drawn with, from their data as the host
// gives it.
TEST(GroundSelection, TakesPolylinesAndLinesButNotArcsOrOtherEntities) {
    // The acdb calls below take no host; they work on the current one, so the scope has to last
    // until the test ends.
    HostContext host;
    const ScopedHostContext current(host);
    DrawingDatabase& drawing = host.drawing();
    auto line = std::make_unique<ForeignEntity>("LINE", RawTags{{100, "AcDbEntity"},
                                                                {8, "0"},
                                                                {100, "AcDbLine"},
                                                                {10, "1"},
                                                                {20, "40"},
                                                                {30, "0"},
                                                                {11, "2"},
                                                                {21, "40.5"},
                                                                {31, "0"}});
    auto closed = std::make_unique<AcDbPolyline>();
    for (const AcGePoint2d& point : {AcGePoint2d(0, 0), AcGePoint2d(1, 0), AcGePoint2d(1, 1)}) {
        closed->addVertexAt(closed->numVerts(), point);
    }
    closed->setClosed(true);
    const AcDbObjectId ids[] = {
        testing_drawing::append(drawing, std::move(line)),
        testing_drawing::append(drawing, std::move(closed)),
        testing_drawing::addPolyline(drawing, {{0, 0}, {1, 1}}, 0.5),
        testing_drawing::addText(drawing, {0, 0, 0}, "Ground", 0.1),
    };
    std::vector<GroundPieces> answers;
    // One vector is passed to every call and each call appends, so the pieces keep the order of
    // ids.
    std::vector<GroundSegment> pieces;
    for (const AcDbObjectId id : ids) {
        ads_name name{};
        ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
        const ResbufChain data(acdbEntGet(name));
        answers.push_back(addGroundPieces(data.get(), pieces));
    }
    EXPECT_EQ(answers, (std::vector<GroundPieces>{GroundPieces::taken, GroundPieces::taken,
                                                  GroundPieces::hasArcs, GroundPieces::notGround}));
    // 1 + 3 + 0 + 0: the polyline with an arc and the text were refused without leaving a piece
    // behind.
    ASSERT_EQ(pieces.size(), 4U) << "the line and the three sides of the closed polyline";
    EXPECT_EQ(pieces[0].start, AcGePoint2d(1, 40));
    EXPECT_EQ(pieces[0].end, AcGePoint2d(2, 40.5));
    // The closing side has no vertex pair of its own in the polyline; it runs from the last vertex
    // back to the first.
    EXPECT_EQ(pieces[3].start, AcGePoint2d(1, 1));
    EXPECT_EQ(pieces[3].end, AcGePoint2d(0, 0));
}

}  // namespace
}  // namespace fennimar
