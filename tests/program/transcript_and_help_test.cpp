// What the command line shows, as the program hands it on: standard output with every line or
// with the progress runs folded (--fold-progress), the whole transcript in a file (--transcript),
// and the HELP command with the module's help on its commands.

#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "editor/progress_runs.h"
#include "tests/program/program_runner.h"

namespace fennimar::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The demo's line of six poles with the control span on it, then Poleload on it.
constexpr const char* kDesignScript =
    "Sag\ncableTension=2000\nOK\n0,2.25\n2.3,3.25\n3.8,2.75\n6.1,4\n7.6,3.5\n9.1,3\nX\n"
    "3.8,2.75\n6.1,4\nPoleload\n0,2.25\n";

class TranscriptAndHelp : public ::testing::Test {
  protected:
    void SetUp() override {
        if (binaryDir().empty() || !std::filesystem::exists(programPath())) {
            GTEST_SKIP() << "the program is not built, or FENNIMAR_BINARY_DIR is not set";
        }
        folder_ = freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        writeFile(folder_ / "design.scr", kDesignScript);
    }
    ProgramRun run(const std::vector<std::string>& arguments) {
        return runProgram(folder_, arguments);
    }

    std::filesystem::path folder_;
};

// Standard output folded is the full output folded, line for line, and the transcript file
// holds every line of it.
TEST_F(TranscriptAndHelp, FoldProgressFoldsStandardOutputAndTheTranscriptFileKeepsEveryLine) {
    const ProgramRun full = run({"line.dxf", "--script", "design.scr"});
    ASSERT_EQ(full.exitCode, 0) << full.standardError;
    std::filesystem::remove(folder_ / "line.dxf");
    const ProgramRun folded = run({"line.dxf", "--script", "design.scr", "--fold-progress",
                                   "--transcript", "transcript.txt"});
    ASSERT_EQ(folded.exitCode, 0) << folded.standardError;

    ASSERT_THAT(full.standardOutput,
                HasSubstr("\nAttach point trial height difference at iteration 100: "));
    EXPECT_EQ(folded.standardOutput, foldProgressRuns(full.standardOutput));
    EXPECT_THAT(folded.standardOutput,
                HasSubstr("Pick next control span attachment point: 6.1,4\n["));
    EXPECT_THAT(folded.standardOutput, Not(HasSubstr("\nAttach point trial")));
    EXPECT_EQ(readFile(folder_ / "transcript.txt"), full.standardOutput);
}

TEST_F(TranscriptAndHelp, ATranscriptFileThatWouldOverwriteAnotherFileOfTheRunIsRefused) {
    writeFile(folder_ / "line.dxf", "");
    for (const auto& [arguments, named] :
         std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"line.dxf", "--script", "design.scr", "--transcript", "line.dxf"}, "DRAWING"},
             {{"line.dxf", "--script", "design.scr", "--transcript", "./design.scr"}, "--script"},
             {{"--output", "new.dxf", "--transcript", "new.dxf"}, "--output"},
             {{"a.dxf", "--svg", "a.svg", "--transcript", "a.svg"}, "--svg"}}) {
        const ProgramRun refused = run(arguments);
        EXPECT_EQ(refused.exitCode, 2) << named;
        EXPECT_THAT(refused.standardError,
                    HasSubstr("--transcript names the same file as " + named +
                              "; give it a "
                              "file of its own."));
    }
    EXPECT_EQ(readFile(folder_ / "design.scr"), kDesignScript);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "new.dxf"));
}

// A file that cannot be created ends the run before it starts.
TEST_F(TranscriptAndHelp, ATranscriptFileThatCannotBeWrittenIsSaid) {
    const ProgramRun refused =
        run({"line.dxf", "--script", "design.scr", "--transcript", "no-such-folder/t.txt"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.standardError,
                HasSubstr("cannot write the transcript to no-such-folder/t.txt: "));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "line.dxf"));

    // A full disk: the run goes on and saves, and says at the end that the file is not whole.
    if (std::filesystem::exists("/dev/full")) {
        const ProgramRun full =
            run({"line.dxf", "--script", "design.scr", "--transcript", "/dev/full"});
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_THAT(full.standardError,
                    HasSubstr("the transcript could not be written whole to /dev/full."));
        EXPECT_THAT(full.standardOutput, HasSubstr("Saved line.dxf."));
    }
}

// The module's commands get their line from the module's help file; the host's own are there
// too; HELP NAME shows a command's topic; an unknown command still says where help is.
TEST_F(TranscriptAndHelp, HelpListsTheCommandsAndShowsATopic) {
    writeFile(folder_ / "help.scr", "HELP\n? poleload\n");
    const ProgramRun help = run({"line.dxf", "--script", "help.scr"});
    ASSERT_EQ(help.exitCode, 0) << help.standardOutput << help.standardError;
    const std::string& shown = help.standardOutput;
    EXPECT_THAT(shown, HasSubstr("\nCommand: HELP\nCommands (type one at \"Command:\", in any "
                                 "case):\n  Sag           Designs every cable of a pole line"));
    EXPECT_THAT(shown, HasSubstr("\n  SpanData      Shows the parameters a picked cable was "
                                 "designed with, read-only.\n"));
    EXPECT_THAT(shown, HasSubstr("\n  Stringchart   Writes the stringing chart of a line for the "
                                 "crew, and draws its sag curves.\n"));
    EXPECT_THAT(shown, HasSubstr("\n  QUIT          Ends the program"));
    EXPECT_THAT(shown, HasSubstr("\n  SAVE          Saves the drawing.\n"));
    EXPECT_THAT(shown, HasSubstr("\nHELP poleline lists the topics of the help file poleline."));
    EXPECT_THAT(shown, HasSubstr("\nCommand: ? poleload\nPoleload (help file poleline)\n  Writes "
                                 "the loads on every pole"));
    EXPECT_THAT(shown, HasSubstr("\"<\" and \">\" point down the pole"));

    writeFile(folder_ / "typo.scr", "Poleloads\n");
    const ProgramRun typo = run({"line.dxf", "--script", "typo.scr"});
    EXPECT_EQ(typo.exitCode, 1);
    EXPECT_THAT(typo.standardOutput,
                HasSubstr("\nUnknown command \"POLELOADS\".  Press F1 for help."));
}

}  // namespace
}  // namespace fennimar::testing
