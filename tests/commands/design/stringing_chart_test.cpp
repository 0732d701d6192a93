// The stringing chart's rows and the return-wave times of the crew's stopwatch.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commands/design/stringing_chart.h"

namespace fennimar {
namespace {

// getline drops the line ends, and a final newline yields no extra empty line, so the size is the
// number of CSV lines.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(StringingChart, ReturnWavesOfA600FootSpanAt5000Pounds) {
    // sqrt(5000 * 32.174 / 1) = 401.1 ft/s: 1200 ft there and back take 2.99 s.
    const double first = returnWaveTime(600.0, 5000.0, 1.0);
    EXPECT_NEAR(first, 3.0, 0.01);
    // The third and fifth return take 3 and 5 times as long, 8.98 and 14.96 s, which lies within
    // the tolerance of the rounded 9 and 15.
    EXPECT_NEAR(3.0 * first, 9.0, 0.05);
    EXPECT_NEAR(5.0 * first, 15.0, 0.05);
    // Four times the tension halves the time; four times the weight doubles it.
    EXPECT_DOUBLE_EQ(returnWaveTime(600.0, 20000.0, 1.0), first / 2.0);
    EXPECT_DOUBLE_EQ(returnWaveTime(600.0, 5000.0, 4.0), 2.0 * first);
}

TEST(StringingChart, OneLinePerSpanAndRowFromLeftToRight) {
    const std::vector<StringingSpan> spans = {
        {{1000.0, 850.5},
         {1600.0, 838.25},
         600.0,
         1.0,
         {{1, 60, 601.234, 5000.0, 9.0126, 9.0112}, {2, 64, 601.3, 4900.5, 9.2, 9.19}}},
        {{1600.0, 838.25},
         {1900.0, 845.0},
         300.0,
         1.0,
         {{1, 60, 300.5, 5000.0, 2.25, 2.249}, {2, 64, 300.55, 4900.5, 2.3, 2.299}}},
    };
    const std::vector<std::string> lines = linesOf(stringingChartCsv(spans));
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0], kStringingChartHeader);
    // The height difference is right minus left, 838.25 - 850.50 = -12.25. The wave times are
    // rounded after multiplying: 3 * 2.9919 gives 8.98, where 3 * 2.99 would give 8.97.
    EXPECT_EQ(lines[1],
              "1,1000.00,850.50,1600.00,838.25,600.00,-12.25,60,5000.000,9.013,9.011,601.234,"
              "2.99,8.98,14.96");
    EXPECT_EQ(lines[2].substr(0, 44), "1,1000.00,850.50,1600.00,838.25,600.00,-12.2");
    EXPECT_EQ(lines[3].substr(0, 57), "2,1600.00,838.25,1900.00,845.00,300.00,6.75,60,5000.000,2");
    // The last three fields of span 2, row 2: sqrt(4900.5 * 32.174) = 397.1 ft/s, so 600 ft take
    // 1.511 s, and five returns 7.56 s.
    EXPECT_EQ(lines[4].substr(lines[4].size() - 14), "1.51,4.53,7.56");
}

TEST(StringingChart, NoSpansGiveTheHeaderAlone) {
    EXPECT_EQ(stringingChartCsv({}), std::string(kStringingChartHeader) + "\n");
}

}  // namespace
}  // namespace fennimar
