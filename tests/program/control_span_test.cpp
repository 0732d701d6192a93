// The control span picked at every place of the table, through the fennimar program: the saved
// drawing, read back by ezdxf, holds every span of the line once with its own end points, one
// link per span in walk order and the control span's rows on every cable; the command says in
// one line when the control span lies off the line.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/commands/design/control_span_cases.h"
#include "tests/program/program_runner.h"
#include "tests/shell_command.h"

namespace fennimar::testing {
namespace {

// Each case becomes a script of typed answers, which the built program runs in an empty folder of
// its own to save line.dxf. A Python reader then prints the cables of that drawing as plain words,
// and these are parsed back into records. The one parameterised test compares the records with the
// ends, the count and the links that the case itself works out. Without the built program or ezdxf
// the cases are skipped, not failed.
constexpr const char* kOffTheLineMessage =
    "\nThe control span is not a span of this line: every span of the line is drawn, and the "
    "control cable apart from them.";

struct SavedCable {
    std::string handle;
    int colour = 0;
    AcGePoint2d start;
    AcGePoint2d end;
    std::string links;
    std::string rows;
};

std::string pointText(AcGePoint2d point) {
    char text[64];
    std::snprintf(text, sizeof text, "%g,%g", point.x, point.y);
    return text;
}

std::string sagScript(const ControlSpanCase& row) {
    std::string script = "Sag\nOK\n";
    for (const AcGePoint2d point : row.line) {
        script += pointText(point) + "\n";
    }
    // The X ends the picking of poles, so the two points after it answer the questions for the
    // control span.
    return script + "X\n" + pointText(row.first) + "\n" + pointText(row.second) + "\n";
}

std::vector<SavedCable> savedCables(const std::filesystem::path& drawing, std::string& output) {
    const std::filesystem::path reader = std::filesystem::path(std::getenv("FENNIMAR_SOURCE_DIR")) /
                                         "tests" / "program" / "ezdxf_cables.py";
    std::vector<SavedCable> cables;
    // A failed reader gives an empty list, and the caller shows what is in output to say why.
    if (run("/usr/bin/python3 " + quoted(reader) + " " + quoted(drawing), output) != 0) {
        return cables;
    }
    std::istringstream lines(output);
    std::string word;
    // Each cable is eight words, parted by blanks, in the order of the fields. An empty field
    // would shift all that follow, so a cable without links has "-" in that place.
    while (lines >> word) {
        SavedCable cable;
        lines >> cable.handle >> cable.colour >> cable.start.x >> cable.start.y >> cable.end.x >>
            cable.end.y >> cable.links >> cable.rows;
        cables.push_back(cable);
    }
    return cables;
}

class ControlSpanInTheProgram : public ::testing::TestWithParam<ControlSpanCase> {
  protected:
    void SetUp() override {
        if (binaryDir().empty() || !std::filesystem::exists(programPath())) {
            GTEST_SKIP() << "the program is not built, or FENNIMAR_BINARY_DIR is not set";
        }
        if (!haveEzdxf()) {
            GTEST_SKIP() << "ezdxf is not installed";
        }
    }
};

TEST_P(ControlSpanInTheProgram, TheSavedLineHasEverySpanOnceLinkedInWalkOrder) {
    const ControlSpanCase& row = GetParam();
    const std::filesystem::path folder = freshFolder("control-span-" + row.name);
    writeFile(folder / "design.scr", sagScript(row));
    const ProgramRun design = runProgram(folder, {"line.dxf", "--script", "design.scr"});
    ASSERT_EQ(design.exitCode, 0) << design.standardOutput << design.standardError;
    const bool saysOffTheLine = design.standardOutput.find(kOffTheLineMessage) != std::string::npos;
    // The message is due only when the line has spans for the control span to lie apart from; a
    // case with no spans must not print it.
    EXPECT_EQ(saysOffTheLine, row.offTheLine() && row.spans() > 0) << design.standardOutput;

    std::string read;
    const std::vector<SavedCable> cables = savedCables(folder / "line.dxf", read);
    ASSERT_FALSE(cables.empty()) << read;
    // The checks take the first cable the reader lists as the control span, and its colour and
    // ends confirm that.
    const SavedCable& control = cables.front();
    EXPECT_EQ(control.colour, 1);
    EXPECT_EQ(control.start, row.controlLeft());
    EXPECT_EQ(control.end, row.controlRight());
    // A control span on the line is one of its spans and adds no cable: a line of three spans
    // gives 3 cables, or 4 with the control span off the line.
    EXPECT_EQ(cables.size(), static_cast<std::size_t>(row.spans()) + (row.offTheLine() ? 1 : 0));

    std::string expectedLinks;
    for (int j = 1; j <= row.spans(); ++j) {
        // The word stays in the expected links when no cable has this span's ends, so the
        // comparison of links fails as well.
        std::string handle = "none";
        int drawnWithTheseEnds = 0;
        for (const SavedCable& cable : cables) {
            if (cable.start == row.spanLeft(j) && cable.end == row.spanRight(j)) {
                handle = cable.handle;
                ++drawnWithTheseEnds;
            }
        }
        EXPECT_EQ(drawnWithTheseEnds, 1) << "span " << j;
        // The control cable must be the span numbered controlLink, counting from 1, and no other.
        EXPECT_EQ(handle == control.handle, j == row.controlLink) << "span " << j;
        expectedLinks += (j == 1 ? "" : ",") + handle;
    }
    EXPECT_EQ(control.links, row.spans() > 0 ? expectedLinks : "-");
    for (const SavedCable& cable : cables) {
        EXPECT_EQ(cable.rows, control.rows) << cable.handle;
        // Compared by address, as control refers to an element of this same list; the other cables
        // must hold no links.
        if (&cable != &control) {
            EXPECT_EQ(cable.links, "-") << cable.handle;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FourPoleLine, ControlSpanInTheProgram,
                         ::testing::ValuesIn(kControlSpanCases),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

}  // namespace
}  // namespace fennimar::testing
