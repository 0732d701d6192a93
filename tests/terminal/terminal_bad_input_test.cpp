// Absurd points typed on the terminal: each ends Sag with its message, and the drawing is left
// as it was (QUIT then ends at once, with nothing to save).

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/program/program_runner.h"
#include "tests/terminal/tmux_session.h"

namespace fennimar::testing {
namespace {

// Types three series of unusable points into Sag in one tmux session, and expects the matching
// message and a fresh command prompt after each. The cases share one drawing, so the single QUIT
// at the end checks them together: a change left by one of them would make it ask about saving.
TEST(TerminalBadInput, AbsurdPointsEndSagWithAMessageAndChangeNothing) {
    if (binaryDir().empty() || !haveTmux() || !std::filesystem::exists(programPath())) {
        GTEST_SKIP() << "needs CTest's build tree, tmux and the program";
    }
    struct Case {
        std::vector<std::string> picks;
        std::string message;
    };
    // In each series "x" ends the attachment points, and the points after it give the control
    // span. 1e308 still fits a double; it is the span length that is reported as not finite.
    const std::vector<Case> cases = {
        {{"0,0", "x", "0,0", "1e308,0"},
         "Sag ended: the control span's spanLength is not a finite"},
        {{"0,0", "1,0", "5e12,1", "x", "0,0", "1,0"},
         "Sag ended: the leftArcLength of the span from poleline attachment point 2 to 3"},
        {{"1,1", "1,1", "x", "1,1", "2,1"}, "Sag ended: two neighbouring poleline attachment"},
    };
    const std::filesystem::path folder = freshFolder("terminal-bad-input");
    // The echo must follow the program directly to catch its exit code; the sleep keeps the screen
    // readable afterwards.
    TmuxSession terminal(folder, "LC_ALL=C.UTF-8 " + quoted(programPath().string()) +
                                     " line.dxf; echo $? > exit-code; sleep 60");
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.waitFor("Command:")) << terminal.screen();
    for (const Case& c : cases) {
        terminal.type("Sag");
        terminal.press("Enter");
        ASSERT_TRUE(terminal.waitFor("Poleline Parameters")) << terminal.screen();
        terminal.press("Enter");
        for (const std::string& point : c.picks) {
            // Waiting for the prompt first keeps a point from being typed before Sag asks for it.
            ASSERT_TRUE(terminal.waitForPrompt("Pick ")) << terminal.screen();
            terminal.type(point);
            terminal.press("Enter");
        }
        ASSERT_TRUE(terminal.waitFor(c.message)) << terminal.screen();
        ASSERT_TRUE(terminal.waitForPrompt("Command:")) << terminal.screen();
    }
    // Nothing was drawn: QUIT does not ask.
    terminal.type("QUIT");
    terminal.press("Enter");
    // The limit keeps a QUIT that stops at a question from hanging the test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(folder / "exit-code") &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The shell creates the file before echo fills it, so its text gets a moment to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(readFile(folder / "exit-code"), "0\n") << terminal.screen();
}

}  // namespace
}  // namespace fennimar::testing
