// The progress lines are built without printf; they must read exactly as printf would print
// them, for every value a search can print.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

#include "engine/progress_lines.h"
#include "tests/engine/progress_values.h"
#include "tests/engine/span_fixtures.h"

namespace {

// The buffer has to hold the longest value: %f writes -1.7e308 with 309 digits before the decimal
// point, and a truncated line would no longer be a valid reference.
std::string printfLine(const char* format, int pass, double value) {
    std::array<char, 512> line{};
    std::snprintf(line.data(), line.size(), format, pass, value);
    return line.data();
}

TEST(ProgressLines, ReadAsPrintfPrintsThem) {
    for (const int pass : engine_test::kProgressPasses) {
        for (const double value : engine_test::kProgressValues) {
            // A new capture for each pair keeps the indices below at 0 to 2, in the order of the
            // three calls.
            const engine_test::PrintCalls printed;
            fennimar::progress::printLowPointPass(pass, value);
            fennimar::progress::printCableLengthDifference(pass, value);
            fennimar::progress::printTensionPass(pass);
            ASSERT_EQ(printed.calls().size(), 3U);
            EXPECT_EQ(printed.calls()[0],
                      printfLine("\nAttach point trial height difference at iteration %i: %f", pass,
                                 value))
                << pass << " " << value;
            EXPECT_EQ(printed.calls()[1],
                      printfLine("\nCable length difference at iteration %i:  %f", pass, value))
                << pass << " " << value;
            // This format has no place for a value; printf evaluates the surplus argument and
            // ignores it, so 0.0 is only a filler.
            EXPECT_EQ(printed.calls()[2], printfLine("\niteration %i", pass, 0.0)) << pass;
        }
    }
}

}  // namespace
