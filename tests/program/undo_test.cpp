// UNDO, REDO and ERASE in the program's scripts, on the example line: the drawing saved after a
// command and its UNDO is the drawing saved before it, by its bytes and as ezdxf reads it; REDO
// gives the drawing of after the command again; a cable erased leaves its line readable by every
// command of the module.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "drawing/drawing_database.h"
#include "dxf/drawing_file.h"
#include "tests/program/program_runner.h"
#include "tests/shell_command.h"

namespace fennimar::testing {
namespace {

using ::testing::HasSubstr;

std::filesystem::path sourcePath(const std::string& relative) {
    const char* const source = std::getenv("FENNIMAR_SOURCE_DIR");
    return std::filesystem::absolute(source == nullptr ? "." : source) / relative;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The example's drawings, made for each test in a folder of its own (CTest runs the tests at
// once, each in a process of its own): the survey's profile, and the line designed on it with
// its clearance checked and its chart drawn.
class UndoInScripts : public ::testing::Test {
  protected:
    void SetUp() override {
        if (binaryDir().empty() || !std::filesystem::exists(programPath())) {
            GTEST_SKIP() << "the program is not built, or FENNIMAR_BINARY_DIR is not set";
        }
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        folder() = freshFolder("UndoInScripts-" + name);
        const ProgramRun profile = runProgram(
            folder(),
            {"profile", sourcePath("examples/survey.csv").string(), "--output", "profile.dxf"});
        ASSERT_EQ(profile.exitCode, 0) << profile.standardError;
        const ProgramRun line = runProgram(
            folder(), {"profile.dxf", "--script",
                       sourcePath("examples/survey-to-crew.scr").string(), "--output", "line.dxf"});
        ASSERT_EQ(line.exitCode, 0) << line.standardError;
    }

    static std::filesystem::path& folder() {
        static std::filesystem::path path;
        return path;
    }

    // Runs the script's lines on the drawing, saving to `output`.
    static ProgramRun script(const std::string& drawing, const std::vector<std::string>& lines,
                             const std::string& output) {
        writeFile(folder() / (output + ".scr"), joined(lines));
        return runProgram(folder(), {drawing, "--script", output + ".scr", "--output", output});
    }

    // What ezdxf finds different between two drawings of the folder (empty when they agree, or
    // when ezdxf is not there).
    static std::string ezdxfDifferences(const std::string& before, const std::string& after) {
        if (!haveEzdxf()) {
            return {};
        }
        std::string output;
        const int status = run("cd " + quoted(folder()) + " && /usr/bin/python3 " +
                                   quoted(sourcePath("tests/program/ezdxf_same_drawing.py")) + " " +
                                   before + " " + after,
                               output);
        return status == 0 ? std::string() : "ezdxf: " + output;
    }
};

struct CommandCase {
    const char* name;
    const char* drawing;  // the drawing it runs on: "profile.dxf" or "line.dxf"
    std::vector<std::string> lines;
    const char* undone;  // what UNDO says: "Undone: Sag", or "Nothing to undo." for no change
};

void PrintTo(const CommandCase& command, std::ostream* out) {
    *out << command.name;
}

class AfterEachCommand : public UndoInScripts, public ::testing::WithParamInterface<CommandCase> {};

// Every command of the module and of the host, as the example runs them; those that change
// nothing (SpanData, a cancelled Sag or Clearance, a Sagtable refused on the ground line, HELP,
// SAVE) leave nothing to undo.
const CommandCase kCommands[] = {
    {"Sag",
     "profile.dxf",
     {"Sag", "weightPerFoot=0.657", "cableTension=2500", "OK", "0,44.495", "1.4,44.06",
      "2.8,43.895", "X", "0,44.495", "1.4,44.06"},
     "Undone: Sag"},
    {"SagCancelled", "profile.dxf", {"Sag", "Cancel"}, "Nothing to undo."},
    {"Sagtension",
     "profile.dxf",
     {"Sagtension", "", "Partridge", "Heavy", "Points", "", "", "", "0,44.495", "1.4,44.06",
      "2.8,43.895", "X"},
     "Undone: Sagtension"},
    {"Poleload", "line.dxf", {"Poleload", "0,44.495"}, "Undone: Poleload"},
    {"Sagtable", "line.dxf", {"Sagtable", "0,44.495"}, "Undone: Sagtable"},
    {"SpanData", "line.dxf", {"SpanData", "0,44.495", "Cancel"}, "Nothing to undo."},
    {"SagtableOnTheGround", "line.dxf", {"Sagtable", "0.5,42.525"}, "Nothing to undo."},
    {"ClearanceCancelled", "line.dxf", {"Clearance", "0,44.495", "^C"}, "Nothing to undo."},
    // The line has its clearance marks and its chart already: these two replace them.
    {"Clearance",
     "line.dxf",
     {"Clearance", "0,44.495", "0.5,42.525", "", "32"},
     "Undone: Clearance"},
    {"Stringchart",
     "line.dxf",
     {"Stringchart", "0,44.495", "", "", "", "", "again.csv", ""},
     "Undone: Stringchart"},
    {"Erase", "line.dxf", {"ERASE", "0,44.495", "13,46", "-1,40", ""}, "Undone: ERASE"},
    {"Help", "line.dxf", {"HELP", "HELP UNDO"}, "Nothing to undo."},
    {"Save", "line.dxf", {"SAVE"}, "Nothing to undo."},
};

TEST_P(AfterEachCommand, UndoSavesTheDrawingOfBeforeAndRedoTheOneOfAfter) {
    const CommandCase& command = GetParam();
    const std::string name = command.name;
    std::vector<std::string> undone = command.lines;
    undone.emplace_back("UNDO");
    const ProgramRun undoing = script(command.drawing, undone, name + "-undone.dxf");
    ASSERT_EQ(undoing.exitCode, 0) << undoing.standardOutput << undoing.standardError;
    EXPECT_THAT(undoing.standardOutput,
                HasSubstr("\nCommand: UNDO\n" + std::string(command.undone)));
    EXPECT_EQ(readFile(folder() / (name + "-undone.dxf")), readFile(folder() / command.drawing));
    EXPECT_EQ(ezdxfDifferences(command.drawing, name + "-undone.dxf"), "");

    const ProgramRun after = script(command.drawing, command.lines, name + "-after.dxf");
    ASSERT_EQ(after.exitCode, 0) << after.standardError;
    std::vector<std::string> redone = undone;
    redone.emplace_back("REDO");
    const ProgramRun redoing = script(command.drawing, redone, name + "-redone.dxf");
    ASSERT_EQ(redoing.exitCode, 0) << redoing.standardError;
    EXPECT_EQ(readFile(folder() / (name + "-redone.dxf")),
              readFile(folder() / (name + "-after.dxf")));
}

INSTANTIATE_TEST_SUITE_P(Commands, AfterEachCommand, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<CommandCase>& param) {
                             return std::string(param.param.name);
                         });

TEST_F(UndoInScripts, UndoNTakesBackSeveralCommandsAcrossASave) {
    const ProgramRun several = script(
        "line.dxf",
        {"Poleload", "0,44.495", "SAVE", "Sagtable", "0,44.495", "Sagtable", "0,44.495", "UNDO 3"},
        "several.dxf");
    ASSERT_EQ(several.exitCode, 0) << several.standardError;
    EXPECT_THAT(
        several.standardOutput,
        HasSubstr("\nCommand: UNDO 3\nUndone: Sagtable\nUndone: Sagtable\nUndone: Poleload"));
    EXPECT_EQ(readFile(folder() / "several.dxf"), readFile(folder() / "line.dxf"));
}

// The midpoint of the cable between two attachment points, as "x,y" read back exactly.
std::optional<std::string> cableMidpoint(const std::filesystem::path& drawingPath,
                                         const AcGePoint2d& from, const AcGePoint2d& to) {
    const auto opened = openDrawing(drawingPath);
    if (!opened) {
        return std::nullopt;
    }
    const DrawingDatabase& drawing = *opened.value();
    std::optional<std::string> midpoint;
    drawing.forEachEntity(drawing.modelSpaceId(), [&](const AcDbEntity& entity) {
        const auto* cable = dynamic_cast<const AcDbPolyline*>(&entity);
        if (cable == nullptr || cable->numVerts() < 3) {
            return;
        }
        const auto& vertices = cable->vertices();
        if (vertices.front().point == from && vertices.back().point == to) {
            const AcGePoint2d middle = vertices[vertices.size() / 2].point;
            std::array<char, 64> text{};
            std::snprintf(text.data(), text.size(), "%.17g,%.17g", middle.x, middle.y);
            midpoint = text.data();
        }
    });
    return midpoint;
}

TEST_F(UndoInScripts, ACableErasedLeavesItsLineReadableByEveryCommandWhichSaysSo) {
    // The cable from P2 to P3, one of the line's spans; and the control cable, P5 to P6.
    for (const auto& [from, to, said] :
         {std::tuple(AcGePoint2d(1.4, 44.06), AcGePoint2d(2.8, 43.895),
                     std::string(" of span link 8 is erased.")),
          std::tuple(AcGePoint2d(5.2, 44.39), AcGePoint2d(6.8, 44.51),
                     std::string(" is erased."))}) {
        const std::optional<std::string> cable = cableMidpoint(folder() / "line.dxf", from, to);
        ASSERT_TRUE(cable);
        const ProgramRun erasing =
            script("line.dxf",
                   {"ERASE", *cable, "", "Poleload", "0,44.495", "Sagtable", "0,44.495", "SpanData",
                    "0,44.495", "Cancel", "Clearance", "0,44.495", "Stringchart", "0,44.495"},
                   "erased.dxf");
        ASSERT_EQ(erasing.exitCode, 0) << erasing.standardOutput << erasing.standardError;
        EXPECT_THAT(erasing.standardOutput, HasSubstr("\n1 erased.\nThe erased "));
        EXPECT_THAT(erasing.standardOutput, HasSubstr("; the commands that follow "));
        for (const std::string command : {"Poleload\nPick span of sag span set: 0,44.495\n",
                                          "Clearance\nSelect a cable of the line: 0,44.495\n",
                                          "Stringchart\nSelect a cable of the line: 0,44.495\n"}) {
            std::string expected = ".*Command: ";
            expected += command;
            expected += "The (control )?span cable [0-9A-F]+";
            expected += said;
            expected += "\n.*";
            EXPECT_THAT(erasing.standardOutput, ::testing::MatchesRegex(expected)) << command;
        }
        if (haveEzdxf()) {
            std::string read;
            EXPECT_EQ(run("cd " + quoted(folder()) +
                              " && /usr/bin/python3 -c \"import ezdxf; "
                              "print(len(ezdxf.readfile('erased.dxf').audit().errors))\"",
                          read),
                      0);
            EXPECT_EQ(read, "0\n");
        }
    }
}

}  // namespace
}  // namespace fennimar::testing
