// The stringing chart's file: its heading, its header line naming the state, one line per span
// and row with tension to the pound and sag to the hundredth, the rows outside the design marked;
// and the return-wave times of the crew's stopwatch.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commands/design/stringing_chart.h"

namespace fennimar {
namespace {

// Builds the chart's CSV text from a small hand-made design and compares it line by line, using
// the splitter below to drop the line ends. The expected chart has five heading lines, one header
// line and then a line for each span and row, which is why two spans of two rows give ten lines.
// The wave times and the sag text are also tested directly, apart from the chart that prints them.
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
    // The unrounded time is about 2.992 s, so the fifth return comes to 14.96 s, about 0.04 from
    // 15 and only just inside its tolerance of 0.05. The later returns are plain multiples of the
    // first.
    EXPECT_NEAR(first, 3.0, 0.01);
    EXPECT_NEAR(3.0 * first, 9.0, 0.05);
    EXPECT_NEAR(5.0 * first, 15.0, 0.05);
    // Four times the tension halves the time; four times the weight doubles it.
    EXPECT_DOUBLE_EQ(returnWaveTime(600.0, 20000.0, 1.0), first / 2.0);
    EXPECT_DOUBLE_EQ(returnWaveTime(600.0, 5000.0, 4.0), 2.0 * first);
}

const StringingDesign kDesign{0.657, 0.0000103, 0.0002, 3, 2500.0, 0, 220, "P5-P6", 320.0, ""};

TEST(StringingChart, AHeadingThenOneLinePerSpanAndRowFromLeftToRight) {
    // The two flags after each row choose its remark: a false first flag alone marks the row as
    // outside the design temperatures, and two false flags mean that no tension was found, which
    // blanks the seven value columns. The expected wave times follow from the span's own weight of
    // 1.0, not the 0.657 in the heading.
    const std::vector<StringingSpan> spans = {
        {"P1-P2",
         {1000.0, 850.5},
         {1600.0, 838.25},
         600.0,
         1.0,
         {{{1, 60, 601.234, 5000.4, 9.0126, 9.0112}, true, true},
          {{2, 230, 601.3, 4900.5, 9.2, 9.19}, false, true}}},
        {"",
         {1600.0, 838.25},
         {1900.0, 845.0},
         300.0,
         1.0,
         {{{1, 60, 300.5, 5000.4, 2.25, 2.249}, true, true}, {{2, 230, 0, 0, 0, 0}, false, false}}},
    };
    const std::vector<std::string> lines = linesOf(stringingChartCsv(kDesign, spans));
    ASSERT_EQ(lines.size(), 10U);
    EXPECT_EQ(lines[0], "# Stringing chart, initial (before creep)");
    EXPECT_EQ(lines[1],
              "# Conductor: weightPerFoot 0.657 lb/ft, coeffExpansion 0.0000103 per deg F, "
              "coeff10YearCreep 0.0002");
    EXPECT_EQ(lines[2], "# Number of conductors: 3");
    EXPECT_EQ(lines[3], "# Design tension: 2500 lb at 0 F (design temperatures 0 to 220 F)");
    EXPECT_EQ(lines[4], "# Control span: P5-P6, 320.00 ft");
    EXPECT_EQ(lines[5], stringingChartHeader(SagUnit::feet));
    EXPECT_NE(lines[5].find("Sag (ft) initial (before creep)"), std::string::npos);
    EXPECT_EQ(lines[6],
              "1,P1-P2,1000.00,850.50,1600.00,838.25,600.00,-12.25,60,5000,9.01,9.01,601.234,"
              "2.99,8.98,14.96,");
    // Only the columns up to the temperature and the closing remark are fixed for this row; the
    // figures between them are left open.
    EXPECT_EQ(lines[7].substr(0, 56), "1,P1-P2,1000.00,850.50,1600.00,838.25,600.00,-12.25,230,");
    EXPECT_TRUE(lines[7].ends_with(",outside the design temperatures (0 to 220 F)")) << lines[7];
    EXPECT_EQ(lines[8].substr(0, 54), "2,,1600.00,838.25,1900.00,845.00,300.00,6.75,60,5000,2");
    EXPECT_EQ(lines[9],
              "2,,1600.00,838.25,1900.00,845.00,300.00,6.75,230,,,,,,,,no tension "
              "strings the control span at this temperature");
}

// Inches are rounded to the nearest eighth and the fraction is reduced. Rounding can carry into
// the feet: 0.9999 ft is 11.9988 in, which becomes 1' 0\" and not 0' 12\". The inch mark is a
// quote, so the CSV field is wrapped in quotes and the mark doubled.
TEST(StringingChart, SagsInFeetOrFeetAndInches) {
    const std::vector<std::tuple<double, SagUnit, std::string>> cases = {
        {3.4271, SagUnit::feet, "3.43"},
        {3.4271, SagUnit::feetInches, "\"3' 5-1/8\"\"\""},  // 5.125 in
        {2.0, SagUnit::feetInches, "\"2' 0\"\"\""},
        {0.9999, SagUnit::feetInches, "\"1' 0\"\"\""},
        {10.25, SagUnit::feetInches, "\"10' 3\"\"\""},
        {1.0 + 0.5 / 12.0, SagUnit::feetInches, "\"1' 0-1/2\"\"\""},
    };
    for (const auto& [feet, unit, text] : cases) {
        EXPECT_EQ(sagText(feet, unit), text) << feet;
    }
    EXPECT_NE(stringingChartHeader(SagUnit::feetInches).find("Sag (ft-in) initial (before creep)"),
              std::string::npos);
}

TEST(StringingChart, NoSpansGiveTheHeadingAndHeaderAlone) {
    const std::vector<std::string> lines = linesOf(stringingChartCsv(kDesign, {}));
    ASSERT_EQ(lines.size(), 6U);
    EXPECT_EQ(lines.back(), stringingChartHeader(SagUnit::feet));
}

}  // namespace
}  // namespace fennimar
