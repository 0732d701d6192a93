// The host knows the engine's progress lines by their form alone: every line the engine prints,
// at every value its searches can print, is recognised, and nothing else is.

#include "editor/progress_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "editor/progress_runs.h"
#include "engine/catenary_span.h"
#include "engine/progress_lines.h"
#include "tests/engine/progress_values.h"
#include "transcript/print_sink.h"

namespace fennimar {
namespace {

// Each text handed to acutPrintf while it lives.
class PrintedLines {
  public:
    PrintedLines() : scope_([this](std::string_view text) { texts_.emplace_back(text); }) {}
    [[nodiscard]] const std::vector<std::string>& texts() const { return texts_; }
    [[nodiscard]] std::string joined() const {
        std::string all;
        for (const std::string& text : texts_) {
            all += text;
        }
        return all;
    }

  private:
    std::vector<std::string> texts_;
    ScopedPrintSink scope_;
};

// Every progress line starts a line of its own: the host sees the text after the line break.
void expectEveryLineRecognised(const std::vector<std::string>& printed) {
    for (const std::string& text : printed) {
        ASSERT_TRUE(text.starts_with('\n')) << text;
        EXPECT_TRUE(isProgressLine(std::string_view(text).substr(1))) << text;
    }
}

TEST(ProgressLine, EveryLineTheEnginesPrintersMakeIsRecognised) {
    const PrintedLines printed;
    for (const int pass : engine_test::kProgressPasses) {
        for (const double value : engine_test::kProgressValues) {
            progress::printLowPointPass(pass, value);
            progress::printCableLengthDifference(pass, value);
        }
        progress::printTensionPass(pass);
    }
    ASSERT_EQ(printed.texts().size(),
              engine_test::kProgressPasses.size() * (2 * engine_test::kProgressValues.size() + 1));
    expectEveryLineRecognised(printed.texts());
}

// The searches themselves, on spans that print many lines: a low point far beyond the right
// support, and a tension search that runs to its pass limit. Folded, all their lines are one
// status line.
TEST(ProgressLine, TheLinesOfRealSearchesAreRecognisedAndFoldIntoOneStatusLine) {
    const auto makeSpan = [](AcGePoint2d first, AcGePoint2d second, double tension) {
        return CatenarySpan(first, second, 0.0, 0.0000111, 0.0003, tension, 0, 120, 1, 0, 120, 10,
                            1, 1, 1.0, tension);
    };
    const PrintedLines printed;
    CatenarySpan farLowPoint = makeSpan({0, 50}, {100, 0}, 20000.0);
    farLowPoint.solveLowPoint(20000.0);

    CatenarySpan steep = makeSpan({0, 200}, {300, 0}, 1000.0);
    steep.solveLowPoint(1000.0);
    steep.computeArcLengths(1000.0);
    steep.setMinTemperatureCableLength(steep.getTotalCableLength());
    steep.totalCableLength += 0.1;
    steep.solveTensionForLength(1000.0);
    ASSERT_EQ(steep.getTensionSearchResult(), TensionSearchResult::passLimit);

    const std::vector<std::string>& texts = printed.texts();
    ASSERT_GT(texts.size(), 80U);
    expectEveryLineRecognised(texts);
    EXPECT_EQ(foldProgressRuns(printed.joined()),
              "\n[" + std::to_string(texts.size()) + " progress lines] " + texts.back().substr(1));
}

TEST(ProgressLine, LinesOfAnotherFormAreNot) {
    for (const char* line : {
             "",
             "iteration",
             "iteration ",
             "iteration 100 ",
             " iteration 100",
             "iteration 1e5",
             "iteration 100: 0.500000",
             "Iteration 100",
             "Command: iteration 100",
             "Attach point trial height difference at iteration 100: 0.5",
             "Attach point trial height difference at iteration 100: 0.5000000",
             "Attach point trial height difference at iteration 100: .500000",
             "Attach point trial height difference at iteration : 0.500000",
             "Attach point trial height difference at iteration 100:  0.500000",
             "Attach point trial height difference at iteration 100: 0.500000 ft",
             "Attach point trial height difference at iteration 100: infinity",
             "Cable length difference at iteration 2001: 0.100000",
             "Cable length difference at iteration 2001:  --0.100000",
             "Pick next poleline attachment point(eXit): 7,2",
             "[3 progress lines] iteration 300",
         }) {
        EXPECT_FALSE(isProgressLine(line)) << '"' << line << '"';
    }
    for (const char* line : {
             "iteration 100",
             "iteration -7",
             "Attach point trial height difference at iteration 100: 0.500000",
             "Attach point trial height difference at iteration 5100: -nan",
             "Cable length difference at iteration 2001:  -0.100000",
             "Cable length difference at iteration 2001:  inf",
         }) {
        EXPECT_TRUE(isProgressLine(line)) << '"' << line << '"';
    }
}

}  // namespace
}  // namespace fennimar
