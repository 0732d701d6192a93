// The program on a terminal, as a person uses it: tmux runs it, keys go in with send-keys, and
// the screen is read back with capture-pane.

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/program/program_runner.h"
#include "tests/terminal/tmux_session.h"

namespace fennimar::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class TerminalSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (binaryDir().empty()) {
            GTEST_SKIP() << "FENNIMAR_BINARY_DIR is not set (run the tests with CTest)";
        }
        if (!haveTmux()) {
            GTEST_SKIP() << "tmux is not installed";
        }
        if (!std::filesystem::exists(programPath())) {
            GTEST_SKIP() << "the program is not built";
        }
        folder_ = freshFolder(std::string("terminal-") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Runs the program on a drawing, on a UTF-8 terminal whatever the locale of the tests; its
    // exit code goes to the file "exit-code". With `keepScreen`, the terminal stays a while after
    // the program ends, to be read.
    std::unique_ptr<TmuxSession> start(const std::string& drawing, bool keepScreen = false) {
        auto session = std::make_unique<TmuxSession>(
            folder_, "LC_ALL=C.UTF-8 " + quoted(programPath().string()) + " " + drawing +
                         "; echo $? > exit-code" + (keepScreen ? "; sleep 60" : ""));
        EXPECT_TRUE(session->started());
        EXPECT_TRUE(session->waitFor("Command:")) << session->screen();
        return session;
    }

    [[nodiscard]] std::string exitCode() const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            if (std::filesystem::exists(folder_ / "exit-code")) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return readFile(folder_ / "exit-code");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return "(still running)";
    }

    std::filesystem::path folder_;
};

TEST_F(TerminalSessionTest, TheParametersDialogIsAFormToFillIn) {
    auto terminal = start("line.dxf");

    // The command line edits what is typed: "Sg", back one, "a" gives "Sag".
    terminal->type("Sg");
    terminal->press("Left");
    terminal->type("a");
    ASSERT_TRUE(terminal->waitFor("Command: Sag")) << terminal->screen();
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("Poleline Parameters")) << terminal->screen();

    // The boxes stand beside their labels, with the dialog's default values.
    EXPECT_THAT(terminal->rowWith("Weight per Foot (lbs)"), HasSubstr("[1.2"));
    EXPECT_THAT(terminal->rowWith("Weight per Foot (lbs)"), HasSubstr("220 ] Maximum Temperature"));
    EXPECT_THAT(terminal->rowWith("Maximum Tension"), HasSubstr("[1000"));
    EXPECT_THAT(terminal->rowWith("HELP"), HasSubstr("OK"));

    // The focus starts on OK; Cancel, then the weight box. Typing replaces the box's text.
    terminal->press("Tab Tab");
    terminal->type("0.9");
    ASSERT_TRUE(terminal->waitFor("Weight per Foot (lbs)[0.9 ")) << terminal->screen();

    // The next box gets a text that is not a number; OK shows the framework's message and the
    // dialog stays open.
    terminal->press("Tab");
    terminal->type("abc");
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("Please enter a number.")) << terminal->screen();
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitForNo("Please enter a number.")) << terminal->screen();
    EXPECT_THAT(terminal->screen(), HasSubstr("Poleline Parameters"));

    // The focus is back on that box: F1 shows its help topic.
    terminal->press("F1");
    ASSERT_TRUE(terminal->waitFor("thermal expansion")) << terminal->screen();
    // The pop-up's title names the topic (the label of the box lies under the pop-up).
    EXPECT_THAT(terminal->rowWith("Coefficient of Expansion"), Not(HasSubstr("[")));
    terminal->press("Escape");
    ASSERT_TRUE(terminal->waitForNo("thermal expansion")) << terminal->screen();

    // Mended, and OK: the dialog closes and the picking starts.
    terminal->type("0.0000094");
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("Pick leftmost poleline attachment point:"))
        << terminal->screen();
    EXPECT_THAT(terminal->screen(), Not(HasSubstr("Poleline Parameters")));
    for (const char* point : {"0,2", "1.5,2.5", "3,2", "x", "0,2", "1.5,2.5"}) {
        terminal->type(point);
        terminal->press("Enter");
    }
    // The design's progress lines scroll the picking out of sight; the prompt comes back.
    ASSERT_TRUE(terminal->waitForPrompt("Command:")) << terminal->screen();

    // QUIT asks about the changes; Yes saves them.
    terminal->type("QUIT");
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("Save changes to line.dxf? [Yes/No/Cancel] <Yes>:"))
        << terminal->screen();
    terminal->type("y");
    terminal->press("Enter");
    EXPECT_EQ(exitCode(), "0\n");
    // The two cables are in the drawing: entities "0 / LWPOLYLINE".
    std::istringstream drawing(readFile(folder_ / "line.dxf"));
    std::string code;
    std::string value;
    int cables = 0;
    while (std::getline(drawing, code) && std::getline(drawing, value)) {
        cables += code.find_first_not_of(' ') == code.size() - 1 && code.back() == '0' &&
                  value == "LWPOLYLINE";
    }
    EXPECT_EQ(cables, 2);
}

TEST_F(TerminalSessionTest, EscCancelsEnterRepeatsAndHelpShowsTheContents) {
    auto terminal = start("line.dxf");
    terminal->type("Sag");
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("Poleline Parameters")) << terminal->screen();

    // Shift-Tab goes backwards from OK: the y scale, the x scale, then the HELP button.
    terminal->press("BTab BTab BTab Enter");
    ASSERT_TRUE(terminal->waitFor("Poleline Parameters Help")) << terminal->screen();
    terminal->press("Escape");
    ASSERT_TRUE(terminal->waitForNo("Poleline Parameters Help")) << terminal->screen();

    // Esc cancels the dialog: nothing is drawn, the command line is back.
    terminal->press("Escape");
    ASSERT_TRUE(terminal->waitForNo("Poleline Parameters")) << terminal->screen();
    ASSERT_TRUE(terminal->waitFor("Command:")) << terminal->screen();

    // Enter at the prompt repeats the last command.
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("Poleline Parameters")) << terminal->screen();
    terminal->press("C-c");
    ASSERT_TRUE(terminal->waitForNo("Poleline Parameters")) << terminal->screen();

    // Esc cancels a prompt too; Up brings back the last input.
    terminal->type("Sagtable");
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("Select span cable:")) << terminal->screen();
    terminal->press("Escape");
    ASSERT_TRUE(terminal->waitFor("Select span cable: *Cancel*")) << terminal->screen();
    terminal->press("Up");
    ASSERT_TRUE(terminal->waitFor("Command: Sagtable")) << terminal->screen();
    terminal->press("C-u");
    // Nothing was drawn: QUIT ends at once.
    terminal->type("quit");
    terminal->press("Enter");
    EXPECT_EQ(exitCode(), "0\n");
    EXPECT_FALSE(std::filesystem::exists(folder_ / "line.dxf"));
}

// The rows of the screen that start with the text.
int rowsStartingWith(const std::string& screen, const std::string& text) {
    std::istringstream rows(screen);
    std::string row;
    int count = 0;
    while (std::getline(rows, row)) {
        count += row.starts_with(text) ? 1 : 0;
    }
    return count;
}

TEST_F(TerminalSessionTest, ProgressIsOneStatusLineHelpIsAtF1AndTheHistoryScrolls) {
    auto terminal = start("line.dxf", true);
    terminal->type("Sag");
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("Poleline Parameters")) << terminal->screen();
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("Pick leftmost poleline attachment point:"))
        << terminal->screen();
    for (const char* point : {"0,2", "2,3", "3.8,2.5", "5.5,3.2", "x", "2,3", "3.8,2.5"}) {
        terminal->type(point);
        terminal->press("Enter");
    }
    ASSERT_TRUE(terminal->waitForPrompt("Command:")) << terminal->screen();

    // The design's progress lines are one status line; the picking stays in view above it.
    const std::string designed = terminal->screen();
    EXPECT_THAT(terminal->rowWith("progress lines] "),
                ::testing::MatchesRegex("\\[[0-9]+ progress lines\\] Attach point trial height "
                                        "difference at iteration 100: [0-9.]+ *"))
        << designed;
    EXPECT_EQ(rowsStartingWith(designed, "Attach point trial"), 0) << designed;
    EXPECT_THAT(designed, HasSubstr("Pick leftmost poleline attachment point: 0,2\n"));
    EXPECT_THAT(designed, HasSubstr("Pick next control span attachment point: 3.8,2.5\n["));

    // F1 at an empty prompt is HELP; after a command name, the help on that command.
    terminal->press("F1");
    ASSERT_TRUE(terminal->waitFor("Command: HELP\nCommands (type one at")) << terminal->screen();
    terminal->type("Sagtable");
    terminal->press("F1");
    ASSERT_TRUE(terminal->waitFor("Command: HELP Sagtable\nSagtable (help file poleline)"))
        << terminal->screen();
    terminal->press("F1");
    ASSERT_TRUE(terminal->waitForNo("Pick leftmost poleline")) << terminal->screen();

    // Page Up brings the picking back into view, Page Down returns; so does the mouse wheel
    // (an xterm wheel report: button 64, up, or 65, down), and typing returns to the newest line.
    terminal->press("PageUp");
    ASSERT_TRUE(terminal->waitFor("Pick leftmost poleline attachment point: 0,2"))
        << terminal->screen();
    EXPECT_THAT(terminal->rowWith("fennimar"), HasSubstr("rows back (Page Down)"));
    terminal->press("PageDown");
    ASSERT_TRUE(terminal->waitForNo("rows back")) << terminal->screen();
    terminal->type("\x1b[M`!!");
    ASSERT_TRUE(terminal->waitFor("3 rows back")) << terminal->screen();
    terminal->type("\x1b[Ma!!");
    ASSERT_TRUE(terminal->waitForNo("rows back")) << terminal->screen();
    terminal->press("PageUp");
    ASSERT_TRUE(terminal->waitFor("rows back")) << terminal->screen();
    terminal->type("QUIT");
    ASSERT_TRUE(terminal->waitForNo("rows back")) << terminal->screen();

    // After QUIT the command line's text stays on the terminal, the progress folded.
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("Save changes to line.dxf?")) << terminal->screen();
    terminal->type("n");
    terminal->press("Enter");
    EXPECT_EQ(exitCode(), "0\n");
    const std::string left = terminal->screen();
    EXPECT_THAT(left, HasSubstr("Pick next control span attachment point: 3.8,2.5\n["));
    EXPECT_THAT(left, HasSubstr("\nCommand: QUIT\nSave changes to line.dxf? [Yes/No/Cancel] "
                                "<Yes>: n\nThe changes were not saved."));
    EXPECT_EQ(rowsStartingWith(left, "Attach point trial"), 0) << left;
}

// SpanData shows the values a cable was designed with in boxes that take no typing: the form draws
// them without the underline, and a key typed into one is refused in a pop-up.
TEST_F(TerminalSessionTest, SpanDataShowsTheEnteredTensionInBoxesThatRefuseTyping) {
    writeFile(folder_ / "design.scr",
              "Sag\ncableTension=2000\nOK\n0,2\n1.5,2.5\n3,2\nx\n0,2\n1.5,2.5\n");
    const ProgramRun design = runProgram(folder_, {"line.dxf", "--script", "design.scr"});
    ASSERT_EQ(design.exitCode, 0) << design.standardError;
    auto terminal = start("line.dxf");

    terminal->type("SpanData");
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("Select span cable:")) << terminal->screen();
    terminal->type("0,2");
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("Poleline Parameters")) << terminal->screen();
    EXPECT_THAT(terminal->rowWith("Maximum Tension"), HasSubstr("[2000"));

    // OK, Cancel, then the weight box, which the form's border names read-only: the key typed is
    // refused, the box keeps its value.
    terminal->press("Tab Tab");
    ASSERT_TRUE(terminal->waitFor("Read-only box")) << terminal->screen();
    terminal->type("9");
    ASSERT_TRUE(terminal->waitFor("is read-only")) << terminal->screen();
    EXPECT_THAT(terminal->screen(),
                HasSubstr("Weight per Foot (lbs) is read-only: its value cannot be"));
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitForNo("is read-only")) << terminal->screen();
    EXPECT_THAT(terminal->rowWith("Weight per Foot (lbs)"), HasSubstr("[1.2 "));

    terminal->press("Escape");
    ASSERT_TRUE(terminal->waitForNo("Poleline Parameters")) << terminal->screen();
    terminal->type("QUIT");
    terminal->press("Enter");
    EXPECT_EQ(exitCode(), "0\n");
}

// ERASE and UNDO on the terminal: a cable erased by typing its point, taken back, and the drawing
// then unchanged, so that QUIT ends without asking.
TEST_F(TerminalSessionTest, EraseThenUndoLeavesTheDrawingUnchanged) {
    writeFile(folder_ / "design.scr", "Sag\nOK\n0,2\n1.5,2.5\n3,2\nx\n0,2\n1.5,2.5\n");
    const ProgramRun design = runProgram(folder_, {"line.dxf", "--script", "design.scr"});
    ASSERT_EQ(design.exitCode, 0) << design.standardError;
    auto terminal = start("line.dxf");

    terminal->type("E");
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("Select objects:")) << terminal->screen();
    terminal->type("0,2");
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("1 found, 1 total")) << terminal->screen();
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("1 erased.")) << terminal->screen();
    terminal->type("U");
    terminal->press("Enter");
    ASSERT_TRUE(terminal->waitFor("Undone: ERASE")) << terminal->screen();
    terminal->type("QUIT");
    terminal->press("Enter");
    EXPECT_EQ(exitCode(), "0\n");
    EXPECT_THAT(terminal->screen(), Not(HasSubstr("Save changes")));
}

}  // namespace
}  // namespace fennimar::testing
