// The host's UNDO, REDO and ERASE on the command line: what they take back, make again and erase,
// what they say, and that a command that fails or is cancelled leaves nothing to undo.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "drawing/drawing_database.h"
#include "editor/vector_line_source.h"
#include "host/acap.h"
#include "host/aced.h"
#include "host/acutbuildlist.h"
#include "runtime/command_line.h"
#include "runtime/host_context.h"
#include "tests/editor/drawing_builder.h"

namespace fennimar {
namespace {

using testing_drawing::addPolyline;

// A module's command that draws one line from 0,0 to the point it is given, through the contract.
void drawLine() {
    // Cancelling or pressing Enter here returns before the drawing is touched, so such a run
    // leaves no step to undo.
    ads_point point{};
    if (acedGetPoint(nullptr, "\nTo point:", point) != RTNORM) {
        return;
    }
    AcDbBlockTable* table = nullptr;
    acdbHostApplicationServices()->workingDatabase()->getBlockTable(table, AcDb::kForRead);
    AcDbBlockTableRecord* space = nullptr;
    table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
    // The table is needed only to reach model space, so it is closed as soon as the space is open.
    table->close();
    auto* line = new AcDbPolyline();
    line->addVertexAt(0, AcGePoint2d(0.0, 0.0));
    line->addVertexAt(1, AcGePoint2d(point[0], point[1]));
    AcDbObjectId id;
    // From here on the drawing owns the line, which is why it is closed below and not deleted.
    space->appendAcDbEntity(id, line);
    line->close();
    space->close();
}

// One that draws, then fails.
void drawThenThrow() {
    // The line is complete and each object closed before the throw, so the host finds a real
    // change to take back and nothing left open.
    drawLine();
    throw std::runtime_error("out of paper");
}

// Registers the two commands above and runs them as typed lines. The history belongs to the
// drawing, so steps made in one run() can be undone in the next, although each has a new command
// line.
class UndoEraseTest : public ::testing::Test {
  protected:
    UndoEraseTest() {
        // The second name is the one the messages show, as in "Undone: Draw".
        host_.commandStack().addCommand("Test", "Draw", "Draw", ACRX_CMD_MODAL, drawLine);
        host_.commandStack().addCommand("Test", "Fail", "Fail", ACRX_CMD_MODAL, drawThenThrow);
    }

    // The transcript of a run of these lines alone, on a command line of its own, as each face
    // starts one again when its input ended.
    std::string run(std::vector<std::string> lines) {
        // The transcript grows over the whole test, so its length now marks where the text of this
        // run begins.
        const std::size_t start = host_.transcript().text().size();
        // Kept in the fixture because the host is given only a pointer to it.
        source_ = std::make_unique<VectorLineSource>(std::move(lines), "run.scr");
        host_.setLineSource(source_.get());
        CommandLine commandLine(host_);
        commandLine.run();
        return host_.transcript().text().substr(start);
    }

    // Erased entities are not visited, so the count drops when a drawn line is undone and rises
    // again on REDO.
    [[nodiscard]] std::size_t liveEntities() const {
        std::size_t count = 0;
        drawing().forEachEntity(drawing().modelSpaceId(), [&count](const AcDbEntity&) { ++count; });
        return count;
    }
    [[nodiscard]] DrawingDatabase& drawing() const { return host_.drawing(); }
    // An erased object can still be reached by its id, so this may be asked after ERASE as well as
    // after UNDO.
    [[nodiscard]] bool erased(AcDbObjectId id) const { return drawing().peek(id)->isErased(); }

    HostContext host_;
    std::unique_ptr<VectorLineSource> source_;
};

TEST_F(UndoEraseTest, UndoTakesBackCommandsLastFirstAndRedoMakesAgainWhatEachUndoTook) {
    const std::string drawn = run({"Draw", "1,1", "Draw", "2,2", "Draw", "3,3"});
    ASSERT_EQ(liveEntities(), 3U) << drawn;
    EXPECT_EQ(run({"UNDO"}), "\nCommand: UNDO\nUndone: Draw\nCommand: ");
    EXPECT_EQ(liveEntities(), 2U);
    // Five are asked for and two are left: both are taken back, and then the command says there is
    // no more. With nothing at all to take back the message is "Nothing to undo.", as the next run
    // shows.
    EXPECT_EQ(run({"u 5"}),
              "\nCommand: u 5\nUndone: Draw\nUndone: Draw\nNothing more to undo.\nCommand: ");
    EXPECT_EQ(liveEntities(), 0U);
    EXPECT_EQ(run({"undo"}), "\nCommand: undo\nNothing to undo.\nCommand: ");

    // The second UNDO took two: REDO makes both again, the next REDO the first UNDO's one.
    EXPECT_EQ(run({"REDO"}), "\nCommand: REDO\nRedone: Draw\nRedone: Draw\nCommand: ");
    EXPECT_EQ(liveEntities(), 2U);
    // The first makes again the single line of the first UNDO, which brings the count to three and
    // leaves nothing for the second.
    EXPECT_EQ(run({"REDO", "REDO"}),
              "\nCommand: REDO\nRedone: Draw\nCommand: REDO\nNothing to redo.\nCommand: ");
    EXPECT_EQ(liveEntities(), 3U);
}

// Enter repeats the command but not its number. Of four lines, UNDO 2 leaves two and the repeat
// takes one more, so one is left.
TEST_F(UndoEraseTest, EnterAfterUndoNRepeatsUndoOfOne) {
    run({"Draw", "1,1", "Draw", "2,2", "Draw", "3,3", "Draw", "4,4"});
    EXPECT_EQ(run({"UNDO 2", ""}),
              "\nCommand: UNDO 2\nUndone: Draw\nUndone: Draw\nCommand: \nUndone: Draw\nCommand: ");
    EXPECT_EQ(liveEntities(), 1U);
}

TEST_F(UndoEraseTest, ANewCommandEndsWhatRedoCanMakeAgain) {
    // Two lines are undone and could be made again until the third Draw changes the drawing. That
    // drops both, and only the line to 5,5 remains.
    run({"Draw", "1,1", "Draw", "2,2", "UNDO 2", "Draw", "5,5"});
    EXPECT_EQ(run({"REDO"}), "\nCommand: REDO\nNothing to redo.\nCommand: ");
    EXPECT_EQ(liveEntities(), 1U);
}

TEST_F(UndoEraseTest, TheHistoryKeepsTheLastCommandsUpToItsBoundTheOldestDroppedFirst) {
    const std::size_t bound = DrawingDatabase::kDefaultHistoryLimit;
    std::vector<std::string> lines;
    // Runs from 0 to the bound inclusive, one command more than the history keeps. Each line ends
    // at its own x, from 1 up, so a survivor can be told by its end point.
    for (std::size_t k = 0; k <= bound; ++k) {
        lines.emplace_back("Draw");
        lines.push_back(std::to_string(k + 1) + ",1");
    }
    run(lines);
    // Dropping the oldest step only forgets how to undo it; its line stays in the drawing.
    ASSERT_EQ(liveEntities(), bound + 1);
    // Asks for as many steps as there were commands, one more than were kept, so the request has
    // to run dry.
    const std::string undone = run({"UNDO " + std::to_string(bound + 1)});
    EXPECT_NE(undone.find("\nNothing more to undo."), std::string::npos) << undone;
    // The first line drawn stays: its step was dropped.
    EXPECT_EQ(liveEntities(), 1U);
    // All later lines are undone, so the last entity is the first one drawn, the one that ends at
    // 1,1.
    const auto* first = drawing().peekAs<AcDbPolyline>(drawing().lastEntity());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->vertices().back().point, AcGePoint2d(1.0, 1.0));
}

TEST_F(UndoEraseTest, AnUndoCountThatIsNoWholeNumberFromOneIsRefusedAndTakesNothingBack) {
    run({"Draw", "1,1"});
    // Zero, signs, words, fractions and trailing letters are all refused. The refusal quotes the
    // text as it was typed, and the line must still be there after each try.
    for (const std::string count : {"0", "-1", "two", "1.5", "+2", "3x"}) {
        std::string refusal = "\nCommand: UNDO ";
        refusal += count;
        refusal +=
            "\nUNDO takes the number of commands to take back, a whole number from 1, not \"";
        refusal += count;
        refusal += "\".\nCommand: ";
        EXPECT_EQ(run({"UNDO " + count}), refusal);
        EXPECT_EQ(liveEntities(), 1U) << count;
    }
    // A count beyond any history takes back all there is.
    EXPECT_EQ(run({"UNDO 99999999999999999999999"}),
              "\nCommand: UNDO 99999999999999999999999\nUndone: Draw\nNothing more to undo."
              "\nCommand: ");
}

TEST_F(UndoEraseTest, CommandsThatChangeNothingFailOrAreCancelledLeaveNothingToUndo) {
    run({"Draw", "1,1"});
    // The command draws its line to 2,2 before it fails, so there is a change for the host to take
    // back.
    const std::string failed = run({"Fail", "2,2"});
    EXPECT_NE(failed.find("\nError: the command \"Fail\" failed: out of paper"
                          "\nWhat it had changed in the drawing is taken back."),
              std::string::npos)
        << failed;
    // Draw is cancelled at its prompt. The first ERASE is cancelled after picking the line at its
    // end, 1,1. HELP changes nothing, and the last ERASE gets Enter at once with nothing picked.
    run({"Draw", "^C", "ERASE", "1,1", "^C", "HELP UNDO", "ERASE", ""});
    EXPECT_EQ(liveEntities(), 1U);
    // Only the first Draw counts as a step. Had any of the others left one, even an empty one,
    // UNDO would seem to do nothing.
    EXPECT_EQ(drawing().undoSteps(), 1U);
    EXPECT_EQ(drawing().undoName(), "Draw");
}

TEST_F(UndoEraseTest, EraseTakesPicksAndWindowsUntilEnterAndUndoBringsThemBack) {
    const AcDbObjectId left = addPolyline(drawing(), {{0.0, 0.0}, {1.0, 0.0}});
    const AcDbObjectId right = addPolyline(drawing(), {{3.0, 0.0}, {4.0, 0.0}});
    const AcDbObjectId across = addPolyline(drawing(), {{0.5, 1.0}, {3.5, 1.0}});
    // The first pick takes the left line and the second finds it selected already. Nothing lies at
    // 2,-1, so that point becomes a window's first corner. The window spans x 2 to 5 and y -1 to
    // 0.5, which holds the right line and not the one at y = 1.
    const std::string erasing = run({"E", "0.5,0", "0.5,0", "2,-1", "5,0.5", ""});
    EXPECT_EQ(erasing,
              "\nCommand: E"
              "\nSelect objects: 0.5,0\n1 found, 1 total"
              "\nSelect objects: 0.5,0\n1 found (1 already selected), 1 total"
              // A window from left to right takes only what lies wholly inside it.
              "\nSelect objects: 2,-1\nSpecify opposite corner: 5,0.5\n1 found, 2 total"
              "\nSelect objects: \n2 erased."
              "\nCommand: ");
    EXPECT_TRUE(erased(left));
    EXPECT_TRUE(erased(right));
    EXPECT_FALSE(erased(across));
    // The whole ERASE is one step, so a single UNDO brings back both lines.
    run({"UNDO"});
    EXPECT_FALSE(erased(left));
    EXPECT_FALSE(erased(right));
}

TEST_F(UndoEraseTest, AWindowFromRightToLeftAlsoTakesWhatCrossesItsEdges) {
    // The window used below goes from 2,2 to -1,-1. This line lies wholly inside, the next leaves
    // through the edge at x = 2 and is taken as well, and the last is far away.
    const AcDbObjectId left = addPolyline(drawing(), {{0.0, 0.0}, {1.0, 0.0}});
    const AcDbObjectId across = addPolyline(drawing(), {{0.5, 1.0}, {3.5, 1.0}});
    const AcDbObjectId outside = addPolyline(drawing(), {{10.0, 10.0}, {11.0, 10.0}});
    // Enter at the opposite corner goes back to picking, with nothing added.
    run({"ERASE", "2,2", "", "2,2", "-1,-1", ""});
    EXPECT_TRUE(erased(left));
    EXPECT_TRUE(erased(across));
    EXPECT_FALSE(erased(outside));
}

TEST_F(UndoEraseTest, EraseNamesTheRecordsThatStillNameWhatItErased) {
    const AcDbObjectId cable = addPolyline(drawing(), {{0.0, 0.0}, {1.0, 0.0}});
    const AcDbObjectId control = addPolyline(drawing(), {{5.0, 0.0}, {6.0, 0.0}});
    // Read while the cable still stands, since the message after the erase has to name it.
    const std::string cableHandle = drawing().handleOf(cable).text();
    {
        // The control cable links to the cable, as a designed line's control cable does.
        AcDbEntity* entity = nullptr;
        ASSERT_EQ(drawing().openAs(entity, control, AcDb::kForWrite), Acad::eOk);
        // The dictionary has to exist before its id can be read, and the control cable is closed
        // again before the dictionary itself is opened.
        entity->createExtensionDictionary();
        const AcDbObjectId dictionaryId = entity->extensionDictionary();
        entity->close();
        AcDbDictionary* dictionary = nullptr;
        ASSERT_EQ(drawing().openAs(dictionary, dictionaryId, AcDb::kForWrite), Acad::eOk);
        auto* link = new AcDbXrecord();
        // A list of one node: group 5 with the handle as text, ended by the 0. The caller has to
        // release it, which is done once the record is filled.
        resbuf* chain = acutBuildList(5, cableHandle.c_str(), 0);
        link->setFromRbChain(*chain);
        acutRelRb(chain);
        AcDbObjectId linkId;
        // The dictionary owns the record from here on, so it is closed and not deleted.
        dictionary->setAt("SpanLink1", link, linkId);
        link->close();
        dictionary->close();
    }
    // The pick hits only the cable. The control cable stays, and its record now names an erased
    // entity, which is what the message has to report.
    const std::string erasing = run({"ERASE", "0.5,0", ""});
    EXPECT_NE(erasing.find("\n1 erased.\nThe erased " + cableHandle +
                           " is still named by the record SpanLink1 of " +
                           drawing().handleOf(control).text() +
                           "; the commands that follow it will say so. UNDO brings " + cableHandle +
                           " back."),
              std::string::npos)
        << erasing;
}

TEST_F(UndoEraseTest, HelpListsTheCommandsWithTheirShortNamesAndShowsTheirTopics) {
    const std::string help = run({"HELP", "HELP U", "HELP erase"});
    // The blank after the short name makes sure the name column ends there and no longer name
    // follows.
    EXPECT_NE(help.find("\n  UNDO, U "), std::string::npos) << help;
    EXPECT_NE(help.find("\n  ERASE, E "), std::string::npos) << help;
    // The short name leads to the same topic as the full one, and the heading shows both.
    EXPECT_NE(help.find("\nCommand: HELP U\nUNDO, U: Takes back the last command"),
              std::string::npos)
        << help;
    // The number is taken from the constant, so the help text has to state the bound the drawing
    // really uses.
    EXPECT_NE(help.find("keeps the last " + std::to_string(DrawingDatabase::kDefaultHistoryLimit) +
                        " commands"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("\nCommand: HELP erase\nERASE, E: Erases the entities you pick"),
              std::string::npos)
        << help;
}

}  // namespace
}  // namespace fennimar
