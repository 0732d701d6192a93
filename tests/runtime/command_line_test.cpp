/*
 * Runs scripted input lines through a CommandLine and compares the transcript and the RunResult
 * with what a user at the prompt would see. The commands are plain functions registered on the
 * host's command stack, and they reach the host through its free functions while the run is in
 * progress. Some of them leave objects open, handles pushed or an input setting pending, which the
 * command line has to clean up before the next prompt. The remaining tests cover how a run ends:
 * at the end of the input, on a stop, or on a line the source refuses.
 */
#include "runtime/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "drawing/drawing_database.h"
#include "editor/script_line_source.h"
#include "editor/vector_line_source.h"
#include "host/acap.h"
#include "host/aced.h"
#include "host/acutprintf.h"
#include "runtime/host_context.h"
#include "tests/editor/drawing_builder.h"

namespace fennimar {
namespace {

// Commands as a module writes them: plain functions on the host contract.
void sayHello() {
    // Messages begin with a newline and do not end with one, so the expected transcripts below
    // have their breaks in front of each piece.
    acutPrintf("\nHello.");
}

// The results of both questions are ignored, so the command prints "Done." even when the input has
// ended. The test of the end of input expects that line.
void askTwoPoints() {
    ads_point point{};
    acedGetPoint(nullptr, "\nFirst point:", point);
    // The first answer serves as the base point and is then overwritten by the second: after 1,1
    // the answer @2,2 gives 3,3.
    acedGetPoint(point, "\nSecond point:", point);
    acutPrintf("\nDone.");
}

// Needs a drawing with at least one entity for acdbEntLast to find. Neither of the two opens is
// followed by a close.
void leaveAnEntityOpen() {
    ads_name name{};
    acdbEntLast(name);
    AcDbObjectId id;
    acdbGetObjectId(id, name);
    AcDbEntity* entity = nullptr;
    acdbOpenAcDbEntity(entity, id, AcDb::kForRead);
    acdbOpenAcDbEntity(entity, id, AcDb::kForRead);  // and a second reader
}

// Leaves one entry on the document manager's resource stack, which the run has to pop.
void pushWithoutPop() {
    acDocManagerPtr()->pushResourceHandle(nullptr);
}

// Sets the rules for a next question but asks none, so they are still pending when the command
// returns.
void initGetOnly() {
    acedInitGet(RSG_NONULL, "eXit");
}

// commandLine_ is built from host_ and so has to be declared after it. No context is made current
// here; that is left to the run.
class CommandLineTest : public testing::Test {
  protected:
    CommandLineTest() {
        CommandStack& stack = host_.commandStack();
        stack.addCommand("Test", "Hello", "Hello", ACRX_CMD_MODAL, sayHello);
        stack.addCommand("Test", "Ask", "Ask", ACRX_CMD_MODAL, askTwoPoints);
        stack.addCommand("Test", "Leave", "Leave", ACRX_CMD_MODAL, leaveAnEntityOpen);
        stack.addCommand("Test", "Push", "Push", ACRX_CMD_MODAL, pushWithoutPop);
        stack.addCommand("Test", "InitGet", "InitGet", ACRX_CMD_MODAL, initGetOnly);
    }
    RunResult run(std::vector<std::string> lines) {
        // Kept in the fixture because the host receives only a bare pointer, and because a test
        // looks at the lines left over after the run.
        source_ = std::make_unique<VectorLineSource>(std::move(lines), "run.scr");
        host_.setLineSource(source_.get());
        return commandLine_.run();
    }

    HostContext host_;
    CommandLine commandLine_{host_};
    std::unique_ptr<VectorLineSource> source_;
};

TEST_F(CommandLineTest, RunsCommandsAsTheTranscriptShows) {
    // The empty line repeats hello, the unknown name is reported in capitals, and ^C cancels at
    // the prompt. None of these ends the run or counts as leaving state. The last prompt in the
    // transcript is the one that met the end of the input.
    const RunResult result = run({"hello", "", "nosuch", "^C", "ASK", "1,1", "@2,2"});
    EXPECT_EQ(result.status, RunStatus::completed);
    EXPECT_EQ(result.commandsLeavingState, 0);
    EXPECT_EQ(host_.transcript().text(),
              "\nCommand: hello\nHello."
              "\nCommand: \nHello."
              "\nCommand: nosuch\nUnknown command \"NOSUCH\".  Press F1 for help."
              "\nCommand: *Cancel*"
              "\nCommand: ASK\nFirst point: 1,1\nSecond point: @2,2\nDone."
              "\nCommand: ");
    EXPECT_EQ(host_.input().lastPoint(), AcGePoint3d(3, 3, 0));
}

TEST_F(CommandLineTest, EnterBeforeAnyCommandDoesNothing) {
    // With nothing to repeat, an empty line and a line of blanks each bring up a new prompt. The
    // third prompt finds the input at its end.
    run({"", "  "});
    EXPECT_EQ(host_.transcript().text(), "\nCommand: \nCommand: \nCommand: ");
}

TEST_F(CommandLineTest, TheEndOfInputInsideACommandIsReportedWithItsPlace) {
    const RunResult result = run({"Ask", "1,1"});
    EXPECT_EQ(result.status, RunStatus::endedInsideCommand);
    EXPECT_EQ(result.message, "run.scr:2: the input ended while the command \"Ask\" was asking.");
    EXPECT_EQ(host_.transcript().text(),
              "\nCommand: Ask\nFirst point: 1,1\nSecond point:\nDone."
              "\nrun.scr:2: the input ended while the command \"Ask\" was asking.");
}

TEST_F(CommandLineTest, ObjectsLeftOpenAreReportedByHandleAndClosed) {
    // Gives the Leave command the last entity it opens.
    const AcDbObjectId cable = testing_drawing::addPolyline(host_.drawing(), {{0, 0}, {1, 0}});
    const std::string handle = host_.drawing().handleOf(cable).text();
    const RunResult result = run({"Leave", "Hello"});
    // The count is of commands, not of opens: the entity was opened twice, yet the result is 1 and
    // the message shows its handle once.
    EXPECT_EQ(result.commandsLeavingState, 1);
    EXPECT_EQ(host_.drawing().openObjectCount(), 0U);
    EXPECT_EQ(host_.transcript().text(),
              "\nCommand: Leave\nError: the command \"Leave\" left objects open (handles " +
                  handle + "); they are closed.\nCommand: Hello\nHello.\nCommand: ");
}

TEST_F(CommandLineTest, ResourceHandlesLeftPushedArePopped) {
    // The pushed handle is null and still counts as one that must be popped.
    const RunResult result = run({"Push"});
    EXPECT_EQ(result.commandsLeavingState, 1);
    EXPECT_EQ(host_.documentManager().resourceDepth(), 0U);
    EXPECT_NE(host_.transcript().text().find(
                  "\nError: the command \"Push\" left 1 resource handle(s) pushed; they are "
                  "popped."),
              std::string::npos);
}

TEST_F(CommandLineTest, APendingInitGetDoesNotOutliveItsCommand) {
    // With the command's RSG_NONULL still pending, the Enter would be refused.
    host_.commandStack().addCommand("Test", "Point", "Point", 0, [] {
        ads_point point{};
        acutPrintf(acedGetPoint(nullptr, "\nPoint:", point) == RTNONE ? "\nNone." : "\nOther.");
    });
    // The empty line is read at Point's own question, so it is an Enter given as an answer and not
    // a repeat of the last command.
    run({"InitGet", "Point", ""});
    EXPECT_EQ(host_.transcript().text(),
              "\nCommand: InitGet\nCommand: Point\nPoint:\nNone.\nCommand: ");
}

TEST_F(CommandLineTest, HostCommandsComeFirstAndMayStopTheRun) {
    int saves = 0;
    // The same name as the module's Hello in another case. The host command runs in its place, so
    // the transcript has no "Hello." line.
    commandLine_.addHostCommand("HELLO", [&saves](CommandLine&) { ++saves; });
    // stop() lets the current command finish and then ends the run before another prompt is
    // printed. The result counts as completed, not as a failure.
    commandLine_.addHostCommand("QUIT", [](CommandLine& line) { line.stop(); });
    const RunResult result = run({"Hello", "quit", "Hello"});
    EXPECT_EQ(result.status, RunStatus::completed);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(source_->linesLeft(), 1U) << "nothing is read after QUIT";
    EXPECT_EQ(host_.transcript().text(), "\nCommand: Hello\nCommand: quit");
}

TEST_F(CommandLineTest, AFailingCommandIsReportedAndTheRunGoesOn) {
    // The exception must not leave run(). It is turned into an error line with the name as it was
    // typed, and the next command runs normally.
    commandLine_.addHostCommand("SAVE",
                                [](CommandLine&) { throw std::runtime_error("disk full"); });
    run({"save", "Hello"});
    EXPECT_EQ(host_.transcript().text(),
              "\nCommand: save\nError: the command \"save\" failed: disk full"
              "\nCommand: Hello\nHello.\nCommand: ");
}

TEST_F(CommandLineTest, ARefusedScriptLineEndsTheRunAsFailed) {
    // The second line is one character over the limit. The source refuses it instead of cutting it
    // short, and the Hello behind it does not run.
    std::istringstream text("Hello\n" + std::string(kMaxScriptLineLength + 1, '1') + "\nHello\n");
    ScriptLineSource script(text, "long.scr");
    host_.setLineSource(&script);
    const RunResult result = commandLine_.run();
    EXPECT_EQ(result.status, RunStatus::inputFailed);
    EXPECT_EQ(result.message,
              "long.scr:2: the line is longer than 4096 characters; the script stops here.");
    // The prompt is already printed when the line is refused, so the message starts on a line
    // after an empty "Command:".
    EXPECT_EQ(host_.transcript().text(), "\nCommand: Hello\nHello.\nCommand: \n" + result.message);
}

TEST_F(CommandLineTest, ARefusedLineInsideACommandEndsTheRunAsFailed) {
    std::istringstream text("Ask\n" + std::string(kMaxScriptLineLength + 1, '1') + "\n");
    ScriptLineSource script(text, "long.scr");
    host_.setLineSource(&script);
    const RunResult result = commandLine_.run();
    // A refused line counts as failed input even while a command is asking. It is not reported as
    // endedInsideCommand, which stands for input that simply ran out.
    EXPECT_EQ(result.status, RunStatus::inputFailed);
    // rfind with position 0 tests for a prefix, so only the place is checked and not the wording
    // after it.
    EXPECT_EQ(result.message.rfind("long.scr:2: ", 0), 0U) << result.message;
}

TEST_F(CommandLineTest, AGroupRemovedByItsOwnCommandIsNoLongerFound) {
    // The command removes its own registration while it is running. The command line must not
    // depend on that entry after the function returns, and the function still has to be able to
    // print.
    host_.commandStack().addCommand("Gone", "Unload", "Unload", 0, [] {
        dynamic_cast<AcEdCommandStack*>(acrxSysRegistry()->at(ACRX_COMMAND_DOCK))
            ->removeGroup("Gone");
        acutPrintf("\nUnloaded.");
    });
    run({"Unload", "Unload"});
    EXPECT_EQ(host_.transcript().text(),
              "\nCommand: Unload\nUnloaded.\nCommand: Unload\nUnknown command \"UNLOAD\".  "
              "Press F1 for help.\nCommand: ");
}

}  // namespace
}  // namespace fennimar
