// The weather table's cells: one line per case in the order of its first row, a state without a
// row shown as "-", and the printed lines in columns.

#include "output/weather_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace fennimar {
namespace {

WeatherTableRow row(const char* caseName, const char* state, double horizontal, double sag) {
    return {caseName, 32, 0.5, 4, 0.3, 1.508, state, horizontal, horizontal + 20, sag, 16.3};
}

TEST(WeatherTable, OneLinePerCaseWithEachStatesTensionAndSag) {
    const std::vector<WeatherTableRow> rows = {
        row("ice", "initial", 5130.4, 2.961), row("hot", "final-load", 1104.6, 3.3449),
        row("ice", "final-creep", 4855, 3.12), row("hot", "initial", 1277, 2.89)};
    const std::vector<std::vector<std::string>> cells = weatherTableCells(rows);
    ASSERT_EQ(cells.size(), 3U);
    EXPECT_EQ(cells[0].front(), "Case");
    EXPECT_EQ(cells[1], (std::vector<std::string>{"ice", "32", "0.50", "4.0", "0.30", "1.508",
                                                  "5130", "2.96", "4855", "3.12", "-", "-"}));
    EXPECT_EQ(cells[2], (std::vector<std::string>{"hot", "32", "0.50", "4.0", "0.30", "1.508",
                                                  "1277", "2.89", "-", "-", "1105", "3.34"}));
}

TEST(WeatherTable, PrintsEveryLineInColumnsOfOneWidth) {
    const std::vector<WeatherTableRow> rows = {row("NESC heavy", "initial", 11361, 13.55),
                                               row("-20 F", "initial", 8824, 7.6)};
    const std::string text = weatherTableText(rows);
    ASSERT_EQ(text.front(), '\n');
    std::istringstream lines(text.substr(1));
    std::vector<std::string> printed;
    for (std::string line; std::getline(lines, line);) {
        printed.push_back(line);
    }
    ASSERT_EQ(printed.size(), 3U);
    EXPECT_EQ(printed[1].size(), printed[0].size());
    EXPECT_EQ(printed[2].size(), printed[0].size());
    // The names to the left, the numbers to the right of their columns.
    EXPECT_EQ(printed[2].rfind("-20 F     ", 0), 0U) << printed[2];
    EXPECT_EQ(printed[1].substr(printed[0].find("Initial H (lb)"), 14), "         11361");
}

}  // namespace
}  // namespace fennimar
