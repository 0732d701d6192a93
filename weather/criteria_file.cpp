/*
 * Turns the text of a criteria file into a list of weather cases, or into a message about the
 * first row it refuses. The text is split into rows and its header compared before a field is
 * looked at, since fields are then taken by position. A reader walks the rows in file order,
 * points its current row at each and fills one case from it; the loop itself keeps the rules that
 * span rows: the number of cases, names used once and a single creep case. The reading steps
 * return an empty string for success and a complete message otherwise, which the loop hands on as
 * the failure.
 */
#include "weather/criteria_file.h"

#include <array>
#include <string>
#include <unordered_map>

#include "weather/csv_rows.h"

namespace fennimar::weather {

namespace {

// Positions count from 0 in the order of kCriteriaHeader, so a change to one needs the same change
// to the other. kColumns is the number of fields, 9.
enum Column : std::size_t {
    kCase,
    kTemperature,
    kIce,
    kWind,
    kK,
    kState,
    kLimit,
    kLimitOn,
    kCreep,
    kColumns
};

struct Bounds {
    double low;
    double high;
    std::string_view unit;
};

// Ordered as the columns from kTemperature to kK, since readBounded finds its entry by column -
// kTemperature: for kWind that is 3 - 1 = 2, the psf entry.
constexpr std::array<Bounds, 4> kBounds{{
    {-100.0, 500.0, "F"},  // a conductor's temperature
    {0.0, 12.0, "in"},     // radial ice
    {0.0, 200.0, "psf"},   // wind pressure
    {0.0, 10.0, "lb/ft"},  // the constant added to the load
}};

class CaseReader {
  public:
    explicit CaseReader(const CsvTable& table) : table_(table) {}

    Result<std::vector<WeatherCase>> read() {
        std::vector<WeatherCase> cases;
        std::unordered_map<std::string, int> lines;  // of each case read, by its name
        int creepLine = 0;
        for (const CsvRow& row : table_.rows) {
            row_ = &row;
            // Tested before the row is read, so 1000 cases pass and the row that would be the
            // 1001st is refused.
            if (cases.size() == kMostWeatherCases) {
                return Failure{at(kCase) + "a criteria file holds " +
                               std::to_string(kMostWeatherCases) + " cases at most"};
            }
            WeatherCase weather;
            if (std::string problem = readCase(weather); !problem.empty()) {
                return Failure{std::move(problem)};
            }
            // emplace copies the name and leaves an existing entry alone, so on a duplicate `same`
            // still holds the line of the first use. Names are compared exactly: "Ice" and "ice"
            // are two cases.
            if (const auto [same, added] = lines.emplace(weather.name, row.line); !added) {
                return Failure{at(kCase) + "the case " + inQuotes(weather.name) +
                               " is named on line " + std::to_string(same->second) +
                               " already; give each case a name of its own"};
            }
            if (weather.isCreepCase && creepLine != 0) {
                return Failure{at(kCreep) + "the ten-year creep is taken at one case only; line " +
                               std::to_string(creepLine) + " names one already"};
            }
            if (weather.isCreepCase) {
                creepLine = row.line;
            }
            cases.push_back(std::move(weather));
        }
        if (cases.empty()) {
            return Failure{table_.fileName + ": the file holds no weather case"};
        }
        return cases;
    }

  private:
    [[nodiscard]] std::string at(std::size_t column) const {
        return fieldPlace(table_, *row_, column);
    }
    [[nodiscard]] const std::string& field(std::size_t column) const {
        return row_->fields[column];
    }

    std::string readBounded(std::size_t column, double& value) const {
        const Bounds& bounds = kBounds.at(column - kTemperature);
        const std::optional<double> number = parseNumber(field(column));
        if (!number) {
            return at(column) + (field(column).empty()
                                     ? std::string("the value is missing")
                                     : inQuotes(field(column)) + " is not a number");
        }
        // Both ends are allowed: 500 F passes, 500.1 F does not. parseNumber has refused NaN
        // already, which would slip through these two comparisons.
        if (*number < bounds.low || *number > bounds.high) {
            return at(column) + inQuotes(field(column)) + " lies beyond any weather (" +
                   shownNumber(bounds.low) + " to " + shownNumber(bounds.high) + " " +
                   std::string(bounds.unit) + ")";
        }
        value = *number;
        return {};
    }

    std::string readLimit(TensionLimit& limit) const {
        // Works on a copy, so that the messages can quote the field with its "%". For "60%" the
        // number parsed is "60"; "60 %" leaves "60 ", which parseNumber refuses for the blank.
        std::string text = field(kLimit);
        const bool percent = !text.empty() && text.back() == '%';
        if (percent) {
            text.pop_back();
        }
        const std::optional<double> amount = parseNumber(text);
        if (!amount) {
            return at(kLimit) + inQuotes(field(kLimit)) +
                   " is not a limit; give a percentage of the rated strength (\"60%\") or a "
                   "tension in pounds (\"6300\")";
        }
        if (!(*amount > 0.0) || (percent && *amount > 100.0)) {
            return at(kLimit) + inQuotes(field(kLimit)) +
                   (percent ? " is no share of the rated strength; give more than 0% and 100% "
                              "at most"
                            : " is no tension; give more than 0 lb");
        }
        // A percentage is kept as written, 60 for "60%" and not 0.6; the unit tells the two kinds
        // apart.
        limit.amount = *amount;
        limit.unit = percent ? TensionLimit::Unit::percentOfRated : TensionLimit::Unit::pounds;
        return {};
    }

    std::string readCase(WeatherCase& weather) const {
        const std::vector<std::string>& fields = row_->fields;
        // The number of fields is settled first, because field() indexes the row without a check
        // of its own.
        if (fields.size() > kColumns) {
            return at(kColumns) + "the row holds " + std::to_string(fields.size()) +
                   " values; a criteria row has " + std::to_string(kColumns);
        }
        // The first absent column has the index fields.size(): with 8 values the message points at
        // column 9, creep.
        if (fields.size() < kColumns) {
            return at(fields.size()) + "the value is missing; a criteria row has " +
                   std::to_string(kColumns) + " (give empty ones as \",,\")";
        }
        weather.name = field(kCase);
        if (weather.name.empty()) {
            return at(kCase) + "the case has no name";
        }
        // Same order as the columns from kTemperature on, so that index k pairs a target with its
        // column and its bounds.
        const std::array<double*, 4> values{&weather.temperatureF, &weather.ice, &weather.wind,
                                            &weather.k};
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (std::string problem = readBounded(kTemperature + k, *values.at(k));
                !problem.empty()) {
                return problem;
            }
        }
        // State and limit must come together, or both be empty for a case only reported; limit_on
        // is accepted only beside them.
        const bool hasState = !field(kState).empty();
        const bool hasLimit = !field(kLimit).empty();
        if (hasState) {
            const std::optional<ConductorState> state = conductorStateNamed(field(kState));
            if (!state) {
                return at(kState) + inQuotes(field(kState)) +
                       " is no state; give initial, final-creep, final-load or final (or "
                       "nothing for a case only reported)";
            }
            if (!hasLimit) {
                return at(kLimit) + "the state " + inQuotes(field(kState)) +
                       " is given without a limit";
            }
            TensionLimit limit;
            limit.state = *state;
            if (std::string problem = readLimit(limit); !problem.empty()) {
                return problem;
            }
            if (!field(kLimitOn).empty()) {
                const std::optional<TensionKind> on = tensionKindNamed(field(kLimitOn));
                if (!on) {
                    return at(kLimitOn) + inQuotes(field(kLimitOn)) +
                           " is no tension to limit; give support, horizontal or average";
                }
                limit.on = *on;
            }
            weather.limit = limit;
        } else if (hasLimit) {
            return at(kState) + "the limit " + inQuotes(field(kLimit)) +
                   " needs the state it holds in (initial, final-creep, final-load or final)";
        } else if (!field(kLimitOn).empty()) {
            return at(kLimitOn) + "limit_on is given for a case without a limit";
        }
        const std::string& creep = field(kCreep);
        if (!creep.empty() && creep != "yes" && creep != "no") {
            return at(kCreep) + inQuotes(creep) +
                   " is neither yes nor no (or empty); \"yes\" marks the case of the ten-year "
                   "creep";
        }
        // An empty field and "no" both give false. The match is exact, so "Yes" has been refused
        // above.
        weather.isCreepCase = creep == "yes";
        return {};
    }

    const CsvTable& table_;
    // Set by read() before a helper runs; at() and field() dereference it unchecked.
    const CsvRow* row_ = nullptr;
};

}  // namespace

Result<std::vector<WeatherCase>> readCriteria(std::string_view text, std::string_view fileName) {
    Result<CsvTable> table = splitCsv(text, fileName);
    if (!table) {
        return Failure{table.error()};
    }
    if (!headerIs(table->header, kCriteriaHeader)) {
        return Failure{table->fileName + " line " + std::to_string(table->headerLine) +
                       ": the header should be \"" + std::string(kCriteriaHeader) + "\""};
    }
    return CaseReader(*table).read();
}

}  // namespace fennimar::weather
