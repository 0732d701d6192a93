// A signal (SIGINT, SIGTERM, SIGHUP) while a script from standard input waits: the script is not
// saved over its drawing, the unsaved changes go to the recovery file beside it, and the program
// says where and ends with status 1; without changes nothing is written.

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/program/program_runner.h"

namespace fennimar::testing {
namespace {

using ::testing::HasSubstr;

struct SignalCase {
    std::string name;
    int signal;
    std::string lines;    // written to the program's standard input, which then stays open
    std::string waitFor;  // in standard output when the signal is sent, the program reading
    bool changed;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kDesign = "Sag\nOK\n0,2\n1.5,2.5\n3,2\nX\n0,2\n1.5,2.5\n";

// Whether the program is waiting in a read of its standard input.
bool readsStandardInput(pid_t process) {
    const std::string call = readFile("/proc/" + std::to_string(process) + "/syscall");
    return call.starts_with(std::to_string(SYS_read) + " 0x0 ");
}

// The program reading its script from a pipe that the test holds open.
class WaitingScript {
  public:
    WaitingScript(const std::filesystem::path& folder, const std::string& lines) {
        int input[2] = {-1, -1};
        if (pipe(input) != 0) {
            return;
        }
        const std::string program = programPath().string();
        const std::filesystem::path out = folder / "stdout.txt";
        const std::filesystem::path err = folder / "stderr.txt";
        child_ = fork();
        if (child_ == 0) {
            const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (chdir(folder.c_str()) != 0 || outFd < 0 || errFd < 0 || dup2(input[0], 0) < 0 ||
                dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) {
                _exit(127);
            }
            close(input[1]);
            execl(program.c_str(), program.c_str(), "line.dxf", "--script", "-", nullptr);
            _exit(127);
        }
        close(input[0]);
        input_ = input[1];
        static_cast<void>(write(input_, lines.data(), lines.size()));
    }
    ~WaitingScript() {
        if (input_ >= 0) {
            close(input_);
        }
        if (child_ > 0 && exitCode_ == kRunning) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
    }
    WaitingScript(const WaitingScript&) = delete;
    WaitingScript& operator=(const WaitingScript&) = delete;
    WaitingScript(WaitingScript&&) = delete;
    WaitingScript& operator=(WaitingScript&&) = delete;

    // Waits (bounded) until standard output holds the text and the program waits for input.
    [[nodiscard]] bool waitFor(const std::filesystem::path& output, const std::string& text) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            if (readFile(output).find(text) != std::string::npos && readsStandardInput(child_)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Sends the signal and waits (bounded) for the end; the exit status, or -1.
    int stop(int signal) {
        kill(child_, signal);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(child_, &status, WNOHANG) == child_) {
                exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return exitCode_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

  private:
    static constexpr int kRunning = -2;
    pid_t child_ = -1;
    int input_ = -1;
    int exitCode_ = kRunning;
};

class StopSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(StopSignal, KeepsTheUnsavedScriptInTheRecoveryFileAndSaysWhere) {
    if (binaryDir().empty() || !std::filesystem::exists(programPath())) {
        GTEST_SKIP() << "the program is not built (run the tests with CTest)";
    }
    const SignalCase& c = GetParam();
    const std::filesystem::path folder = freshFolder("stop-signal-" + c.name);
    int exitCode = -1;
    {
        WaitingScript script(folder, c.lines);
        ASSERT_TRUE(script.waitFor(folder / "stdout.txt", c.waitFor))
            << readFile(folder / "stdout.txt");
        exitCode = script.stop(c.signal);
    }
    const std::string errors = readFile(folder / "stderr.txt");
    EXPECT_EQ(exitCode, 1) << errors;
    EXPECT_FALSE(std::filesystem::exists(folder / "line.dxf"))
        << "the script's drawing is not saved";
    EXPECT_THAT(errors, HasSubstr("the script did not run to its end; nothing was saved."));
    const std::filesystem::path recovery = folder / "line-recovered.dxf";
    EXPECT_EQ(std::filesystem::exists(recovery), c.changed) << errors;
    if (c.changed) {
        EXPECT_THAT(errors,
                    HasSubstr("fennimar: stopped by SIG" + std::string(sigabbrev_np(c.signal)) +
                              " with unsaved changes; the drawing was written to "
                              "line-recovered.dxf."));
        // The recovery file opens, with the two cables.
        EXPECT_THAT(readFile(recovery), HasSubstr("QuorvaneSpanData"));
    }
}

const SignalCase kSignalCases[] = {
    {"TermAtTheCommandPrompt", SIGTERM, kDesign, "control span attachment point: 1.5,2.5", true},
    {"IntWhileQuitAsks", SIGINT, kDesign + "QUIT\n", "Command: QUIT", true},
    {"HangUpInsideADialog", SIGHUP, kDesign + "Sag\n", "[yScaleFeetperInch]: 20", true},
    {"TermWithoutChanges", SIGTERM, "", "New drawing line.dxf.", false},
};

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal, ::testing::ValuesIn(kSignalCases),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

}  // namespace
}  // namespace fennimar::testing
