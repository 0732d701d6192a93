// Reading a criteria file: the weather cases and their limits, the shipped districts, and every
// bad row refused with its line and column.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "weather/criteria_file.h"
#include "weather/csv_rows.h"

namespace fennimar::weather {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The folder is found through FENNIMAR_SOURCE_DIR. When that is unset the path is relative to the
// working directory, so the shipped files are then found only if the tests run from the source
// root.
std::filesystem::path shippedFolder() {
    const char* const source = std::getenv("FENNIMAR_SOURCE_DIR");
    return std::filesystem::path(source == nullptr ? "." : source) / "resources" / "weather";
}

// One text holds what a file written by hand may contain: a note before the header, a header with
// capitals and spaces after its commas, a blank line and a comma inside quotes. None of these may
// add, drop or split a case, so the four rows must give exactly four cases.
TEST(CriteriaFile, ReadsCasesLimitsAndTheCreepCase) {
    const Result<std::vector<WeatherCase>> cases = readCriteria(
        "# a utility's cases\n"
        "Case, Temperature_F, Ice_in, Wind_psf, K_lb_per_ft, State, Limit, Limit_on, Creep\n"
        "heavy,0,0.5,4,0.30,initial,60%,,\n"
        "\n"
        "\"hot, still\",212,0,0,0,,,,\n"
        "everyday,60,0,0,0,final,6300,horizontal,yes\n"
        "average,30,0,9,0.05,final-load,50%,average,no\n",
        "mine.csv");
    // ASSERT ends the test here, because the lines below dereference the result and index into it.
    ASSERT_TRUE(cases) << cases.error();
    ASSERT_EQ(cases->size(), 4U);
    const WeatherCase& heavy = (*cases)[0];
    EXPECT_EQ(heavy.name, "heavy");
    EXPECT_EQ(heavy.temperatureF, 0.0);
    EXPECT_EQ(heavy.ice, 0.5);
    EXPECT_EQ(heavy.wind, 4.0);
    EXPECT_EQ(heavy.k, 0.30);
    ASSERT_TRUE(heavy.limit);
    EXPECT_EQ(heavy.limit->state, ConductorState::initial);
    // The amount stays in percent, so "60%" is 60.0 and not 0.60; the unit beside it tells how to
    // read the number.
    EXPECT_EQ(heavy.limit->amount, 60.0);
    EXPECT_EQ(heavy.limit->unit, TensionLimit::Unit::percentOfRated);
    // The row leaves limit_on empty, which means the tension at the support.
    EXPECT_EQ(heavy.limit->on, TensionKind::support);
    EXPECT_FALSE(heavy.isCreepCase);

    EXPECT_EQ((*cases)[1].name, "hot, still");
    // Empty state and limit fields leave the optional empty; they do not make a limit of 0.
    EXPECT_FALSE((*cases)[1].limit);

    const WeatherCase& everyday = (*cases)[2];
    ASSERT_TRUE(everyday.limit);
    EXPECT_EQ(everyday.limit->state, ConductorState::final);
    // A limit without a percent sign is a tension in pounds: "6300" here, against "60%" in the
    // first row.
    EXPECT_EQ(everyday.limit->unit, TensionLimit::Unit::pounds);
    EXPECT_EQ(everyday.limit->amount, 6300.0);
    EXPECT_EQ(everyday.limit->on, TensionKind::horizontal);
    EXPECT_TRUE(everyday.isCreepCase);

    ASSERT_TRUE((*cases)[3].limit);
    EXPECT_EQ((*cases)[3].limit->state, ConductorState::finalLoad);
    EXPECT_EQ((*cases)[3].limit->on, TensionKind::average);
    EXPECT_FALSE((*cases)[3].isCreepCase);
}

// The districts of NESC Rule 250B with their constants, the commonly quoted limits and the creep
// taken at 60 F unloaded.
TEST(CriteriaFile, TheShippedDistrictsHoldTheirLoadingAndLimits) {
    // The loading each shipped file must open with, in the units of the file's columns: F, in, psf
    // and lb/ft.
    struct District {
        const char* file;
        double temperature;
        double ice;
        double wind;
        double k;
    };
    for (const District& district : {District{"nesc-light.csv", 30.0, 0.0, 9.0, 0.05},
                                     District{"nesc-medium.csv", 15.0, 0.25, 4.0, 0.20},
                                     District{"nesc-heavy.csv", 0.0, 0.5, 4.0, 0.30}}) {
        SCOPED_TRACE(district.file);
        const std::filesystem::path path = shippedFolder() / district.file;
        const Result<std::string> text = readTextFile(path.string());
        ASSERT_TRUE(text) << text.error();
        const Result<std::vector<WeatherCase>> cases = readCriteria(*text, district.file);
        ASSERT_TRUE(cases) << cases.error();
        // The district's loading case has to be the first row of its file; a row put before it
        // would be compared with these figures instead.
        const WeatherCase& loaded = cases->front();
        EXPECT_EQ(loaded.temperatureF, district.temperature);
        EXPECT_EQ(loaded.ice, district.ice);
        EXPECT_EQ(loaded.wind, district.wind);
        EXPECT_EQ(loaded.k, district.k);
        ASSERT_TRUE(loaded.limit);
        EXPECT_EQ(loaded.limit->amount, 60.0);
        int creepCases = 0;
        std::vector<std::pair<ConductorState, double>> unloadedLimits;
        for (const WeatherCase& weather : *cases) {
            creepCases += weather.isCreepCase ? 1 : 0;
            if (weather.isCreepCase) {
                EXPECT_EQ(weather.temperatureF, 60.0);
                // One sum checks all three: as long as none is negative, it is 0 only when each of
                // them is.
                EXPECT_EQ(weather.ice + weather.wind + weather.k, 0.0);
            }
            // The loading case also has a limit, but at 0, 15 or 30 F, so this temperature keeps
            // its 60 % out of the list.
            if (weather.limit && weather.temperatureF == 60.0) {
                unloadedLimits.emplace_back(weather.limit->state, weather.limit->amount);
            }
        }
        EXPECT_EQ(creepCases, 1);
        // The vectors compare in order, so the initial limit must stand before the final one in
        // the file, and a third limit at 60 F would fail the test too.
        EXPECT_EQ(unloadedLimits,
                  (std::vector<std::pair<ConductorState, double>>{{ConductorState::initial, 33.3},
                                                                  {ConductorState::final, 25.0}}));
    }
    // The example only has to be readable; its figures are not held to anything here.
    const Result<std::string> example =
        readTextFile((shippedFolder() / "example-extreme-wind-and-ice.csv").string());
    ASSERT_TRUE(example) << example.error();
    EXPECT_TRUE(readCriteria(*example, "example.csv"));
}

// One bad file and the refusal it must meet. The error is expected to be the file name, then
// where, then a colon, with what somewhere in the text.
struct Refusal {
    // Becomes part of the test's name, so it must be unique and made of letters and digits,
    // without spaces.
    std::string name;
    std::string rows;  // after the header on line 1
    // Begins with a space because it is joined straight to "c.csv".
    std::string where;
    std::string what;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
// Without it a failing case would be shown as the bytes of the struct.
void PrintTo(const Refusal& refusal, std::ostream* os) {
    *os << refusal.name;
}

class CriteriaRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(CriteriaRefusal, NamesTheLineAndColumn) {
    const Refusal& refusal = GetParam();
    const Result<std::vector<WeatherCase>> cases =
        readCriteria(std::string(kCriteriaHeader) + "\n" + refusal.rows, "c.csv");
    ASSERT_FALSE(cases);
    // The colon closes the position, so a refusal at column 10 cannot pass for one at column 1.
    EXPECT_THAT(cases.error(), StartsWith("c.csv" + refusal.where + ": "));
    EXPECT_THAT(cases.error(), HasSubstr(refusal.what));
}

const Refusal kRefusals[] = {
    {"missingField", "a,60,0,0,0,,,\n", " line 2, column 9 (creep)", "the value is missing"},
    {"oneTooMany", "a,60,0,0,0,,,,,\n", " line 2, column 10", "holds 10 values"},
    {"noName", ",60,0,0,0,,,,\n", " line 2, column 1 (case)", "has no name"},
    {"temperatureNotANumber", "a,6o,0,0,0,,,,\n", " line 2, column 2 (temperature_F)",
     "\"6o\" is not a number"},
    {"temperatureMissing", "a,,0,0,0,,,,\n", " line 2, column 2 (temperature_F)",
     "the value is missing"},
    {"negativeIce", "a,60,-0.5,0,0,,,,\n", " line 2, column 3 (ice_in)",
     "\"-0.5\" lies beyond any weather (0 to 12 in)"},
    {"absurdWind", "a,60,0,1e6,0,,,,\n", " line 2, column 4 (wind_psf)", "beyond any weather"},
    {"notFinite", "a,60,0,0,nan,,,,\n", " line 2, column 5 (k_lb_per_ft)", "is not a number"},
    {"unknownState", "a,60,0,0,0,finale,25%,,\n", " line 2, column 6 (state)",
     "\"finale\" is no state"},
    {"stateWithoutLimit", "a,60,0,0,0,final,,,\n", " line 2, column 7 (limit)",
     "given without a limit"},
    {"limitWithoutState", "a,60,0,0,0,,25%,,\n", " line 2, column 6 (state)",
     "needs the state it holds in"},
    {"limitNotANumber", "a,60,0,0,0,final,25 pct,,\n", " line 2, column 7 (limit)",
     "is not a limit"},
    {"limitOfNoTension", "a,60,0,0,0,final,0,,\n", " line 2, column 7 (limit)", "is no tension"},
    {"limitAboveTheStrength", "a,60,0,0,0,final,120%,,\n", " line 2, column 7 (limit)",
     "is no share of the rated strength"},
    {"unknownLimitOn", "a,60,0,0,0,final,25%,tangent,\n", " line 2, column 8 (limit_on)",
     "\"tangent\" is no tension to limit"},
    {"limitOnWithoutLimit", "a,60,0,0,0,,,support,\n", " line 2, column 8 (limit_on)",
     "without a limit"},
    {"creepNotYes", "a,60,0,0,0,,,,maybe\n", " line 2, column 9 (creep)",
     "\"maybe\" is neither yes nor no"},
    {"twoCreepCases", "a,60,0,0,0,,,,yes\n# next\nb,70,0,0,0,,,,yes\n", " line 4, column 9 (creep)",
     "line 2 names one already"},
    {"caseNamedTwice", "a,60,0,0,0,,,,\nb,70,0,0,0,,,,\na,80,0,0,0,,,,\n",
     " line 4, column 1 (case)", "is named on line 2 already"},
    {"quoteNotClosed", "\"a,60,0,0,0,,,,\n", " line 2", "a quoted value is not closed"},
};

INSTANTIATE_TEST_SUITE_P(Rows, CriteriaRefusal, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& param) {
                             return param.param.name;
                         });

// As a spreadsheet saves it: a byte-order mark, line ends of two characters.
TEST(CriteriaFile, ReadsAFileASpreadsheetSaved) {
    // If the mark were kept it would stand before the first column name and the header would not
    // match. A leftover "\r" would cling to the last column, creep, where an empty value must
    // still read as no.
    const Result<std::vector<WeatherCase>> cases = readCriteria(
        "\xEF\xBB\xBF" + std::string(kCriteriaHeader) + "\r\nhot,212,0,0,0,,,,\r\n", "c.csv");
    ASSERT_TRUE(cases) << cases.error();
    ASSERT_EQ(cases->size(), 1U);
    EXPECT_EQ(cases->front().name, "hot");
    EXPECT_FALSE(cases->front().isCreepCase);
}

TEST(CriteriaFile, AFileOfMoreCasesThanAnyCriteriaIsRefused) {
    std::string rows;
    for (std::size_t k = 0; k <= kMostWeatherCases; ++k) {
        rows += "case " + std::to_string(k) + ",60,0,0,0,,,,\n";
    }
    const std::string text = std::string(kCriteriaHeader) + "\n" + rows;
    EXPECT_THAT(readCriteria(text, "c.csv").error(),
                StartsWith("c.csv line " + std::to_string(kMostWeatherCases + 2) +
                           ", column 1 (case): a criteria file holds 1000 cases at most"));
    // Cutting the text at the last "case " removes the final row and leaves exactly the most
    // allowed, which must still be read. The header has no space after "case", so the search
    // cannot stop there.
    EXPECT_TRUE(readCriteria(text.substr(0, text.rfind("case ")), "c.csv"));
}

TEST(CriteriaFile, AFileWithoutTheHeaderOrCasesIsRefused) {
    EXPECT_EQ(readCriteria("", "c.csv").error(),
              "c.csv: the file is empty; its first line is the header");
    EXPECT_EQ(readCriteria("# notes\ncase,temperature\n", "c.csv").error(),
              "c.csv line 2: the header should be \"" + std::string(kCriteriaHeader) + "\"");
    EXPECT_EQ(readCriteria(std::string(kCriteriaHeader) + "\n", "c.csv").error(),
              "c.csv: the file holds no weather case");
}

}  // namespace
}  // namespace fennimar::weather
