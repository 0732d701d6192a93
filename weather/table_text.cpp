/*
 * Lays out a finished tension design as fixed-width lines, a short summary and CSV rows, taking
 * its tensions and sags from the table and solving nothing. The widths in kColumns serve the
 * heading lines and the case lines alike, so a change there moves them together. The text table
 * and the CSV take the three states in the same order but round differently: sag has 2 decimals in
 * the one and 3 in the other.
 */
#include "weather/table_text.h"

#include <algorithm>
#include <array>

#include "weather/csv_rows.h"

namespace fennimar::weather {

namespace {

// This order is also that of the tension and sag pairs in kColumns and of the cells in
// sagTensionTableLines, so the three must change together. ConductorState::final is left out
// because it stands for one of the two finals.
constexpr std::array<ConductorState, 3> kStates{ConductorState::initial, ConductorState::finalCreep,
                                                ConductorState::finalLoad};

// The numbers are written without the C library's formatting, which follows the process's
// locale: a host in a locale of decimal commas gets the same table and the same CSV.
std::string right(const std::string& text, std::size_t width) {
    // Text wider than its column is kept whole and pushes the rest of the line to the right. The
    // test comes first because the sizes are unsigned, and a negative difference would wrap to a
    // huge count.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string left(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Gives the limit as it was set, in its own unit; turning a percentage into pounds is left to the
// caller.
std::string limitAmount(const TensionLimit& limit) {
    return shownNumber(limit.amount) +
           (limit.unit == TensionLimit::Unit::percentOfRated ? "%" : " lb");
}

// CSV quoting: a field with a comma, quote or line break is quoted, its quotes doubled.
std::string csvField(const std::string& text) {
    // A name such as 6" ice, heavy becomes "6"" ice, heavy"; a name with none of these four
    // characters passes unchanged.
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// The columns after the case's name: its weather, then tension and sag in each state.
// cppcheck sees no use of the members, read through kColumns.at(k).
struct Column {
    // Counts the cell's text alone; tableLine puts one more space before each column.
    std::size_t width;    // cppcheck-suppress unusedStructMember
    const char* heading;  // cppcheck-suppress unusedStructMember
    const char* unit;     // cppcheck-suppress unusedStructMember
};
// The first five entries are the weather and load. From there 5 + 2 * state is a state's tension
// and 6 + 2 * state its sag; their headings are empty because the state's name is written across
// both.
constexpr std::array<Column, 12> kColumns{{{6, "temp", "F"},
                                           {5, "ice", "in"},
                                           {5, "wind", "psf"},
                                           {5, "K", "lb/ft"},
                                           {6, "load", "lb/ft"},
                                           {9, "", "H lb"},
                                           {8, "", "sag ft"},
                                           {8, "", "H lb"},
                                           {8, "", "sag ft"},
                                           {8, "", "H lb"},
                                           {8, "", "sag ft"},
                                           {0, "", ""}}};

std::string tableLine(const std::string& name, std::size_t nameWidth,
                      const std::array<std::string, 11>& cells, const std::string& limit) {
    std::string line = left(name, nameWidth);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        line += " " + right(cells.at(k), kColumns.at(k).width);
    }
    line += limit.empty() ? "" : "  " + limit;
    // For a line of spaces alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the line
    // becomes empty. Otherwise the erasure starts just past the last visible character.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

}  // namespace

std::vector<std::string> sagTensionTableLines(const TensionDesign& design) {
    const SagTensionTable& table = design.table;
    // Four is the length of the heading "case", the least width the column can have.
    std::size_t nameWidth = 4;
    for (const WeatherCase& weather : table.cases) {
        nameWidth = std::max(nameWidth, weather.name.size());
    }
    std::array<std::string, 11> headings;
    std::array<std::string, 11> units;
    for (std::size_t k = 0; k < units.size(); ++k) {
        headings.at(k) = kColumns.at(k).heading;
        units.at(k) = kColumns.at(k).unit;
    }
    // The weather's headings, then each state's name over its two columns, tension and sag.
    std::string heading = left("", nameWidth);
    for (std::size_t k = 0; k < 5; ++k) {
        heading += " " + right(headings.at(k), kColumns.at(k).width);
    }
    for (std::size_t state = 0; state < kStates.size(); ++state) {
        // The two columns and the space between them: 9 + 1 + 8 = 18 for the initial state, 8 + 1
        // + 8 = 17 for each of the finals.
        const std::size_t width =
            kColumns.at(5 + 2 * state).width + 1 + kColumns.at(6 + 2 * state).width;
        const std::string name(conductorStateName(kStates.at(state)));
        // Centres the name by putting half the spare room after it and the rest before: "initial",
        // 7 letters in 18, gets (18 - 7) / 2 = 5 spaces after and 6 before. A name must not be
        // longer than the width, as the difference is unsigned; "final-creep" has 11 letters
        // against 17.
        heading += " " + right(left(name, name.size() + (width - name.size()) / 2), width);
    }
    heading.erase(heading.find_last_not_of(' ') + 1);
    std::vector<std::string> lines{heading, tableLine("case", nameWidth, units, "limit")};
    for (std::size_t index = 0; index < table.cases.size(); ++index) {
        const WeatherCase& weather = table.cases[index];
        const TableRow& initial = table.row(index, ConductorState::initial);
        const TableRow& creep = table.row(index, ConductorState::finalCreep);
        const TableRow& load = table.row(index, ConductorState::finalLoad);
        // The cells must stand in the order of kColumns. The single load column is filled from the
        // initial row, while the CSV writes the load of each row.
        const std::array<std::string, 11> cells{shownNumber(weather.temperatureF),
                                                fixedNumber(weather.ice, 2),
                                                shownNumber(weather.wind),
                                                fixedNumber(weather.k, 2),
                                                fixedNumber(initial.loadPerFoot, 3),
                                                fixedNumber(initial.horizontalTension, 0),
                                                fixedNumber(initial.sag, 2),
                                                fixedNumber(creep.horizontalTension, 0),
                                                fixedNumber(creep.sag, 2),
                                                fixedNumber(load.horizontalTension, 0),
                                                fixedNumber(load.sag, 2)};
        std::string limit;
        if (weather.limit) {
            // The limit may be set on `final`, which is none of the three rows above, so its row
            // is looked up by the limit's own state.
            const TableRow& limited = table.row(index, weather.limit->state);
            // The figure after the colon is the row's percentOfRated even where the limit is in
            // pounds, so the two compare directly only for a limit in percent.
            limit = limitAmount(*weather.limit) + " " +
                    std::string(conductorStateName(weather.limit->state)) + ": " +
                    fixedNumber(limited.percentOfRated, 1) + "%" +
                    (index == design.governingCase ? " <- governs" : "");
        }
        lines.push_back(tableLine(weather.name, nameWidth, cells, limit));
    }
    return lines;
}

std::string governingLimitText(const TensionDesign& design, const Conductor& conductor) {
    const SagTensionTable& table = design.table;
    const WeatherCase& governing = table.cases.at(design.governingCase);
    // The limit is read without a test, so the governing case must have one; designTension reads
    // the same limit before it returns a design.
    const TensionLimit& limit = *governing.limit;
    // A percentage is also given in pounds: 25% of a rated strength of 31500 lb shows as 7875 lb.
    const std::string amount = limit.unit == TensionLimit::Unit::percentOfRated
                                   ? limitAmount(limit) + " of the rated strength " +
                                         shownNumber(conductor.ratedStrength) + " lb (" +
                                         fixedNumber(design.governingLimit, 0) + " lb)"
                                   : limitAmount(limit);
    // This wording stands when no case has isCreepCase set.
    std::string creepCase = "the conductor bare at 60 F";
    for (const WeatherCase& weather : table.cases) {
        if (weather.isCreepCase) {
            creepCase = "\"" + weather.name + "\"";
        }
    }
    return "The limit of \"" + governing.name + "\" governs: " + amount + ", " +
           std::string(conductorStateName(limit.state)) + ", on the " +
           std::string(tensionKindName(limit.on)) + " tension.\nEveryday tension " +
           fixedNumber(table.everydayTension, 0) + " lb (initial, horizontal, at " + creepCase +
           ").";
}

std::string sagTensionCsv(const SagTensionTable& table) {
    std::string text = std::string(kSagTensionCsvHeader) + "\n";
    for (std::size_t index = 0; index < table.cases.size(); ++index) {
        const WeatherCase& weather = table.cases[index];
        // A case's three rows share these fields, so they are built once. Only the name goes
        // through csvField, being the one free text in a row; the rest are numbers and fixed state
        // names.
        const std::string caseFields = csvField(weather.name) + "," +
                                       shownNumber(weather.temperatureF) + "," +
                                       shownNumber(weather.ice) + "," + shownNumber(weather.wind) +
                                       "," + shownNumber(weather.k);
        for (const ConductorState state : kStates) {
            const TableRow& row = table.row(index, state);
            text += caseFields + "," + fixedNumber(row.loadPerFoot, 4) + "," +
                    std::string(conductorStateName(state)) + "," +
                    fixedNumber(row.horizontalTension, 1) + "," +
                    fixedNumber(row.supportTension, 1) + "," + fixedNumber(row.sag, 3) + "," +
                    fixedNumber(row.percentOfRated, 2) + "\n";
        }
    }
    return text;
}

}  // namespace fennimar::weather
