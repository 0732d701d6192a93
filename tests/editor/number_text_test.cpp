#include "editor/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "editor/point_input.h"

namespace fennimar {
namespace {

struct Written {
    double value;
    const char* text;
};

TEST(NumberText, TheShortestTextThatReadsBackAsTheSameDouble) {
    const std::vector<Written> cases = {
        {2.8, "2.8"},
        {43.895, "43.895"},                    // 17 significant digits write 43.895000000000003
        {877.9 / 20.0, "43.894999999999996"},  // a neighbour of 43.895: its digits are needed
        {0.1 + 0.2, "0.30000000000000004"},
        {200.0, "200"},
        {-0.5, "-0.5"},
        {0.0, "0"},
        {0.0000103, "0.0000103"},  // plain, as typed, not 1.03e-05
        {1e-7, "0.0000001"},
        {123456789012345.0, "123456789012345"},
        {1e20, "1e+20"},       // large: the exponent
        {1.5e-30, "1.5e-30"},  // too long in plain decimals
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
    };
    for (const Written& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = shortestNumberText(c.value);
        EXPECT_EQ(text, c.text);
        // What the command line reads back from it.
        const std::optional<double> read = parseReal(text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, c.value);
    }
}

TEST(NumberText, APointIsItsTwoCoordinatesWithAComma) {
    EXPECT_EQ(shortestPointText(2.8, 43.895), "2.8,43.895");
    EXPECT_EQ(shortestPointText(-0.0275, 1e-6), "-0.0275,0.000001");
}

}  // namespace
}  // namespace fennimar
