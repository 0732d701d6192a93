// The sag-tension table as text: a line per case with its states and limit, the governing limit
// said, and the CSV of every case in every state, the same in any locale.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <sstream>
#include <string>
#include <vector>

#include "tests/weather/conductors.h"
#include "weather/csv_rows.h"
#include "weather/table_text.h"

namespace fennimar::weather {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// getline drops the newline and yields no empty line after a final one, so the number of lines is
// the number of rows. It splits inside quoted cells too, so the case names must hold no newline.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Drake at 600 ft under the heavy district's load, with a case whose name needs quoting in CSV.
TensionDesign drakeDesign() {
    std::vector<WeatherCase> cases{weather_test::weatherCase("NESC heavy", 0.0, 0.5, 4.0, 0.30),
                                   weather_test::weatherCase("hot, still", 212.0),
                                   weather_test::weatherCase("60 F \"final\"", 60.0)};
    // Of Drake's 31,500 lb rated strength, 60 % is 18,900 lb, held against the tension at the
    // support.
    cases[0].limit = TensionLimit{ConductorState::initial, 60.0, TensionLimit::Unit::percentOfRated,
                                  TensionKind::support};
    cases[2].limit = TensionLimit{ConductorState::final, 5000.0, TensionLimit::Unit::pounds,
                                  TensionKind::horizontal};
    // The everyday tension is the initial one at this case, which is why governingLimitText must
    // name it.
    cases[2].isCreepCase = true;
    Result<TensionDesign> design =
        designTension(weather_test::drake(), SpanRun{{{600.0, 0.0}}}, cases);
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function has one to
    // return. A refused design is reported here and comes back empty.
    EXPECT_TRUE(design) << (design ? "" : design.error());
    return design ? std::move(design).value() : TensionDesign{};
}

TEST(TableText, ALinePerCaseWithItsLimitAndTheOneThatGoverns) {
    const TensionDesign design = drakeDesign();
    const std::vector<std::string> lines = sagTensionTableLines(design);
    // Two heading lines, then a line per case, so case i stands at lines[i + 2].
    ASSERT_EQ(lines.size(), 2U + 3U);
    EXPECT_THAT(lines[0], HasSubstr("initial"));
    EXPECT_THAT(lines[0], HasSubstr("final-creep"));
    EXPECT_THAT(lines[0], HasSubstr("final-load"));
    EXPECT_THAT(lines[1], StartsWith("case"));
    EXPECT_THAT(lines[2], StartsWith("NESC heavy"));
    EXPECT_THAT(lines[2], HasSubstr("  60% initial: "));
    EXPECT_THAT(lines[3], StartsWith("hot, still"));
    EXPECT_THAT(lines[4], HasSubstr("  5000 lb final: "));
    int governing = 0;
    for (std::size_t k = 2; k < lines.size(); ++k) {
        const bool marked = lines[k].find("<- governs") != std::string::npos;
        EXPECT_EQ(marked, k - 2 == design.governingCase) << lines[k];
        governing += marked ? 1 : 0;
        // The 212 F case has no limit, so padding left for an empty last column would show here.
        EXPECT_EQ(lines[k].back() == ' ', false) << lines[k];
    }
    // Not implied by the loop: a governingCase past the last case would match no line, every
    // comparison would hold, and no line would be marked.
    EXPECT_EQ(governing, 1);
    // The figures of the initial state at 212 F, as the table rounds them.
    const TableRow& hot = design.table.row(1, ConductorState::initial);
    // The sag is set to the right in eight columns after the tension and a blank: a sag of 5
    // characters gets 3 more blanks before it.
    EXPECT_THAT(lines[3], HasSubstr(fixedNumber(hot.horizontalTension, 0) + " " +
                                    std::string(8 - fixedNumber(hot.sag, 2).size(), ' ') +
                                    fixedNumber(hot.sag, 2)));

    const std::string said = governingLimitText(design, weather_test::drake());
    EXPECT_THAT(said, StartsWith("The limit of \"" + design.table.cases[design.governingCase].name +
                                 "\" governs: "));
    // Plain text keeps the quotes of the name as they are, where the CSV doubles them.
    EXPECT_THAT(said,
                HasSubstr("\nEveryday tension " + fixedNumber(design.table.everydayTension, 0) +
                          " lb (initial, horizontal, at \"60 F \"final\"\")."));
}

TEST(TableText, TheCsvHasARowPerCaseAndStateWithItsFigures) {
    const TensionDesign design = drakeDesign();
    const std::vector<std::string> rows = linesOf(sagTensionCsv(design.table));
    // Three states per case: `final` is the slacker of the two final states and has no row of its
    // own. State s of case c is at rows[1 + 3c + s], so rows[5] is the second case after creep.
    ASSERT_EQ(rows.size(), 1U + 3U * 3U);
    EXPECT_EQ(rows[0], kSagTensionCsvHeader);
    // The case's own figures are written without trailing zeros, 0.30 as 0.3, while the computed
    // ones have a fixed number of decimals.
    EXPECT_THAT(rows[1], StartsWith("NESC heavy,0,0.5,4,0.3,"));
    EXPECT_THAT(rows[1], HasSubstr(",initial,"));
    EXPECT_THAT(rows[2], HasSubstr(",final-creep,"));
    EXPECT_THAT(rows[3], HasSubstr(",final-load,"));
    EXPECT_THAT(rows[4], StartsWith("\"hot, still\",212,0,0,0,"));
    EXPECT_THAT(rows[7], StartsWith("\"60 F \"\"final\"\"\",60,"));
    const TableRow& creep = design.table.row(1, ConductorState::finalCreep);
    EXPECT_EQ(rows[5], "\"hot, still\",212,0,0,0," + fixedNumber(creep.loadPerFoot, 4) +
                           ",final-creep," + fixedNumber(creep.horizontalTension, 1) + "," +
                           fixedNumber(creep.supportTension, 1) + "," + fixedNumber(creep.sag, 3) +
                           "," + fixedNumber(creep.percentOfRated, 2));
}

// A host that runs in a locale of decimal commas gets the same text.
TEST(TableText, IsTheSameInALocaleOfDecimalCommas) {
    // The design and both reference texts are made before the locale changes, so only the
    // formatting differs between the two passes.
    const TensionDesign design = drakeDesign();
    const std::string csv = sagTensionCsv(design.table);
    const std::vector<std::string> lines = sagTensionTableLines(design);
    // A null locale only asks for the current one. The name is copied because a later setlocale
    // may overwrite the string it points to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A null result leaves the locale as it was, so the skip has nothing to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale on this machine";
    }
    const std::string germanCsv = sagTensionCsv(design.table);
    const std::vector<std::string> germanLines = sagTensionTableLines(design);
    // The locale belongs to the whole process, so it is put back before the comparisons and before
    // any other test runs.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(germanCsv, csv);
    EXPECT_EQ(germanLines, lines);
}

}  // namespace
}  // namespace fennimar::weather
