// A signal while the program runs on a terminal with unsaved changes, at QUIT's question or by
// the terminal closing: the drawing goes to the recovery file beside it, and the program says
// where.

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/program/program_runner.h"
#include "tests/terminal/tmux_session.h"

namespace fennimar::testing {
namespace {

using ::testing::HasSubstr;

struct TerminalSignalCase {
    std::string name;
    bool quitFirst;  // QUIT asks whether to save when the signal comes
    int signal;      // 0: the terminal is closed
    std::string signalName;
};

void PrintTo(const TerminalSignalCase& c, std::ostream* os) {
    *os << c.name;
}

bool waitForFile(const std::filesystem::path& path) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
        if (std::filesystem::exists(path) && !readFile(path).empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

class TerminalSignal : public ::testing::TestWithParam<TerminalSignalCase> {};

TEST_P(TerminalSignal, KeepsTheUnsavedDrawingInTheRecoveryFile) {
    if (binaryDir().empty() || !haveTmux() || !std::filesystem::exists(programPath())) {
        GTEST_SKIP() << "needs CTest's build tree, tmux and the program";
    }
    const TerminalSignalCase& c = GetParam();
    const std::filesystem::path folder = freshFolder("terminal-signal-" + c.name);
    // The shell leaves the program's id in "pid" and becomes the program.
    TmuxSession terminal(folder, "sh -c 'echo $$ > pid; exec env LC_ALL=C.UTF-8 " +
                                     programPath().string() +
                                     " line.dxf 2> errors.txt'; echo $? > exit-code; sleep 60");
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.waitFor("Command:")) << terminal.screen();
    terminal.type("Sag");
    terminal.press("Enter");
    ASSERT_TRUE(terminal.waitFor("Poleline Parameters")) << terminal.screen();
    terminal.press("Enter");
    for (const char* point : {"0,2", "1.5,2.5", "x", "0,2", "1.5,2.5"}) {
        ASSERT_TRUE(terminal.waitForPrompt("Pick ")) << terminal.screen();
        terminal.type(point);
        terminal.press("Enter");
    }
    ASSERT_TRUE(terminal.waitForPrompt("Command:")) << terminal.screen();
    if (c.quitFirst) {
        terminal.type("QUIT");
        terminal.press("Enter");
        ASSERT_TRUE(terminal.waitFor("Save changes to line.dxf?")) << terminal.screen();
    }
    ASSERT_TRUE(waitForFile(folder / "pid"));
    if (c.signal != 0) {
        kill(std::stoi(readFile(folder / "pid")), c.signal);
        ASSERT_TRUE(waitForFile(folder / "exit-code")) << terminal.screen();
        EXPECT_EQ(readFile(folder / "exit-code"), "1\n");
    } else {
        terminal.close();
    }

    ASSERT_TRUE(waitForFile(folder / "errors.txt"));
    // A closed terminal ends the input and hangs up; either may reach the program first.
    const std::string stopped =
        c.signal != 0 ? "fennimar: stopped by " + c.signalName : std::string("fennimar: ");
    EXPECT_THAT(readFile(folder / "errors.txt"), HasSubstr(stopped));
    EXPECT_THAT(readFile(folder / "errors.txt"),
                HasSubstr("with unsaved changes; the drawing was written to line-recovered.dxf."));
    EXPECT_THAT(readFile(folder / "line-recovered.dxf"), HasSubstr("QuorvaneSpanData"));
    EXPECT_FALSE(std::filesystem::exists(folder / "line.dxf"));
}

const TerminalSignalCase kTerminalSignalCases[] = {
    {"TermWhileQuitAsks", true, SIGTERM, "SIGTERM"},
    {"IntAtTheCommandPrompt", false, SIGINT, "SIGINT"},
    {"TerminalClosed", false, 0, "SIGHUP"},
};

INSTANTIATE_TEST_SUITE_P(Signals, TerminalSignal, ::testing::ValuesIn(kTerminalSignalCases),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

}  // namespace
}  // namespace fennimar::testing
