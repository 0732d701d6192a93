// The progress lines are built without printf; they must read exactly as printf would print
// them, for every value a search can print.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/progress_lines.h"
#include "tests/engine/span_fixtures.h"

namespace {

std::string printfLine(const char* format, int pass, double value) {
    std::array<char, 512> line{};
    std::snprintf(line.data(), line.size(), format, pass, value);
    return line.data();
}

TEST(ProgressLines, ReadAsPrintfPrintsThem) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const std::array values{0.0,
                            -0.0,
                            1e-7,
                            5e-7,
                            0.0000005000000001,
                            0.1234565,
                            2.5e-6,
                            -0.796135,
                            123456.789,
                            1e300,
                            -1.7e308,
                            kInfinity,
                            -kInfinity,
                            std::numeric_limits<double>::quiet_NaN(),
                            -std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::denorm_min()};
    const std::array passes{
        0, 1, 100, 5100, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    for (const int pass : passes) {
        for (const double value : values) {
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
            EXPECT_EQ(printed.calls()[2], printfLine("\niteration %i", pass, 0.0)) << pass;
        }
    }
}

}  // namespace
