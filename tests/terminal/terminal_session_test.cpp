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
    // exit code goes to the file "exit-code".
    std::unique_ptr<TmuxSession> start(const std::string& drawing) {
        auto session = std::make_unique<TmuxSession>(
            folder_, "LC_ALL=C.UTF-8 " + quoted(programPath().string()) + " " + drawing +
                         "; echo $? > exit-code");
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

}  // namespace
}  // namespace fennimar::testing
