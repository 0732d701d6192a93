// Saving fails: the file cannot be created, the writing stops half-way, the data cannot be flushed
// or the new file cannot be put in place. The save says why in one line, the drawing file on disk
// is the one that was there, no half-written file is left beside it, and the next save that works
// loses nothing of the drawing that another program wrote. The same from the program's SAVE
// command, with the system refusing to let the file grow past a size.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <ostream>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <string>
#include <vector>

#include "dxf/drawing_file.h"
#include "tests/hardening/foreign_drawing.h"
#include "tests/hardening/hardening_host.h"

namespace fennimar::hardening {
namespace {

namespace fs = std::filesystem;

struct SaveFailure {
    const char* name;
    SaveStep step;
    const char* why;  // what the message says
};

// Names the case in test listings.
void PrintTo(const SaveFailure& c, std::ostream* os) {
    *os << c.name;
}

class FailedSave : public ::testing::TestWithParam<SaveFailure> {};

TEST_P(FailedSave, SaysWhyKeepsTheFileAndLeavesNothingBeside) {
    if (!ezdxfPresent()) {
        GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
    }
    const SaveFailure& failure = GetParam();
    const fs::path folder = freshFolder(std::string("save-") + failure.name);
    const fs::path file = folder / "line.dxf";
    fs::copy_file(foreignDrawing(), file);
    const std::string before = readBytes(file);

    HardeningHost host(readDrawing(file));
    host.run(designLines());
    SaveOptions options;
    options.allowStep = [&failure](SaveStep step) { return step != failure.step; };
    const Result<void> failed = saveDrawing(host.drawing(), file, options);

    EXPECT_FALSE(failed);
    EXPECT_TRUE(failed.error().starts_with("cannot save \"" + file.string() + "\": "))
        << failed.error();
    EXPECT_NE(failed.error().find(failure.why), std::string::npos) << failed.error();
    EXPECT_EQ(failed.error().find('\n'), std::string::npos) << "one line: " << failed.error();
    EXPECT_TRUE(readBytes(file) == before) << "the drawing file changed";
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"line.dxf"});
    EXPECT_TRUE(host.drawing().openObjects().empty());

    // Saved again when the system lets it: the drawing ezdxf wrote is all there, with the line.
    const Result<void> saved = saveDrawing(host.drawing(), file);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(losses(host.drawing(), *readDrawing(file)), std::vector<std::string>{});
    EXPECT_EQ(ezdxfLosses(foreignDrawing(), file), "");
}

const SaveFailure kSaveFailures[] = {
    {"NoFileCanBeCreated", SaveStep::create, "cannot create a file in"},
    {"WritingFails", SaveStep::write, "writing failed"},
    {"DataCannotBeFlushed", SaveStep::sync, "could not be flushed to disk"},
    {"FileCannotBePutInPlace", SaveStep::rename, "could not be put in place"},
};

INSTANTIATE_TEST_SUITE_P(Steps, FailedSave, ::testing::ValuesIn(kSaveFailures),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The system lets the new file grow to half the drawing's size and then refuses (as a full disk
// does): the save stops half-way through the writing.
TEST(HalfWaySave, KeepsTheFileAndLeavesNothingBeside) {
    if (!ezdxfPresent()) {
        GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
    }
    const fs::path folder = freshFolder("save-half-way");
    const fs::path file = folder / "line.dxf";
    fs::copy_file(foreignDrawing(), file);
    const std::string before = readBytes(file);
    HardeningHost host(readDrawing(file));
    host.run(designLines());

    std::array<int, 2> pipeEnds{};
    ASSERT_EQ(::pipe(pipeEnds.data()), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const rlim_t half = before.size() / 2;
        const rlimit limit{half, half};
        std::signal(SIGXFSZ, SIG_IGN);
        std::string message = "the limit could not be set";
        if (::setrlimit(RLIMIT_FSIZE, &limit) == 0) {
            const Result<void> saved = saveDrawing(host.drawing(), file);
            message = saved ? std::string("saved") : saved.error();
        }
        const ssize_t written = ::write(pipeEnds[1], message.data(), message.size());
        ::_exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string message;
    std::array<char, 1024> buffer{};
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer.data(), buffer.size())) > 0) {
        message.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    EXPECT_EQ(message, "cannot save \"" + file.string() + "\": writing failed: File too large");
    EXPECT_TRUE(readBytes(file) == before) << "the drawing file changed";
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"line.dxf"});
    const Result<void> saved = saveDrawing(host.drawing(), file);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(losses(host.drawing(), *readDrawing(file)), std::vector<std::string>{});
    EXPECT_EQ(ezdxfLosses(foreignDrawing(), file), "");
}

struct ProgramRun {
    int exitCode = -1;
    std::string output;  // standard output and standard error together
};

// Runs the fennimar program in the folder with the arguments, the system refusing to let any
// file it writes grow past maxFileBytes (a write beyond fails as on a full disk).
ProgramRun runProgramWithFileLimit(const fs::path& folder,
                                   const std::vector<std::string>& arguments, rlim_t maxFileBytes) {
    const std::string program = (binaryDir() / "bin" / "fennimar").string();
    std::array<int, 2> pipeEnds{};
    if (::pipe(pipeEnds.data()) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        const int input = ::open("/dev/null", O_RDONLY);
        const rlimit limit{maxFileBytes, maxFileBytes};
        if (::chdir(folder.c_str()) != 0 || input < 0 || ::dup2(input, 0) < 0 ||
            ::dup2(pipeEnds[1], 1) < 0 || ::dup2(pipeEnds[1], 2) < 0 ||
            ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(127);
        }
        // The write past the limit then fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));  // NOLINT: exec wants char*
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));  // NOLINT
        }
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    ProgramRun run;
    std::array<char, 4096> buffer{};
    ssize_t got = 0;
    while ((got = ::read(pipeEnds[0], buffer.data(), buffer.size())) > 0) {
        run.output.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    return run;
}

TEST(ProgramSave, AFileThatCannotGrowIsKeptAndTheRunSaysSo) {
    if (!ezdxfPresent()) {
        GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
    }
    if (!fs::exists(binaryDir() / "bin" / "fennimar")) {
        GTEST_SKIP() << "the fennimar program is not built";
    }
    const fs::path folder = freshFolder("program-save");
    fs::copy_file(foreignDrawing(), folder / "line.dxf");
    const std::string before = readBytes(folder / "line.dxf");
    std::string script;
    for (const std::string& line : designLines()) {
        script += line + "\n";
    }
    writeBytes(folder / "design.scr", script + "SAVE\n");

    // The designed drawing is larger than the file ezdxf wrote, which is larger than the limit.
    const rlim_t limit = before.size() / 2;
    const ProgramRun run =
        runProgramWithFileLimit(folder, {"line.dxf", "--script", "design.scr"}, limit);

    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::string why = "cannot save \"line.dxf\": writing failed: File too large";
    EXPECT_EQ(occurrences(run.output, "\nCommand: SAVE\n" + why), 1U) << run.output;
    EXPECT_NE(run.output.find("the drawing could not be saved to line.dxf"), std::string::npos)
        << run.output;
    EXPECT_TRUE(readBytes(folder / "line.dxf") == before) << "the drawing file changed";
    EXPECT_EQ(filesIn(folder), (std::vector<std::string>{"design.scr", "line.dxf"}));
}

}  // namespace
}  // namespace fennimar::hardening
