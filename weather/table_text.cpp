#include "weather/table_text.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace fennimar::weather {

namespace {

constexpr std::array<ConductorState, 3> kStates{ConductorState::initial, ConductorState::finalCreep,
                                                ConductorState::finalLoad};

template <class... Values>
std::string formatted(const char* format, Values... values) {
    std::array<char, 512> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, values...);
    return buffer.data();
}

std::string shortFigure(double value) {
    return formatted("%g", value);
}

std::string limitAmount(const TensionLimit& limit) {
    return limit.unit == TensionLimit::Unit::percentOfRated ? shortFigure(limit.amount) + "%"
                                                            : shortFigure(limit.amount) + " lb";
}

// CSV quoting: a field with a comma, quote or line break is quoted, its quotes doubled.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

}  // namespace

std::vector<std::string> sagTensionTableLines(const TensionDesign& design) {
    const SagTensionTable& table = design.table;
    int nameWidth = 4;
    for (const WeatherCase& weather : table.cases) {
        nameWidth = std::max(nameWidth, static_cast<int>(weather.name.size()));
    }
    std::vector<std::string> lines;
    lines.push_back(formatted("%-*s %6s %5s %5s %5s %6s  %-16s %-16s %-16s", nameWidth, "", "temp",
                              "ice", "wind", "K", "load", "initial", "final-creep", "final-load"));
    lines.push_back(formatted("%-*s %6s %5s %5s %5s %6s  %7s %8s %7s %8s %7s %8s  %s", nameWidth,
                              "case", "F", "in", "psf", "lb/ft", "lb/ft", "H lb", "sag ft", "H lb",
                              "sag ft", "H lb", "sag ft", "limit"));
    for (std::size_t index = 0; index < table.cases.size(); ++index) {
        const WeatherCase& weather = table.cases[index];
        const TableRow& initial = table.row(index, ConductorState::initial);
        const TableRow& creep = table.row(index, ConductorState::finalCreep);
        const TableRow& load = table.row(index, ConductorState::finalLoad);
        std::string line = formatted(
            "%-*s %6g %5.2f %5g %5.2f %6.3f  %7.0f %8.2f %7.0f %8.2f %7.0f %8.2f", nameWidth,
            weather.name.c_str(), weather.temperatureF, weather.ice, weather.wind, weather.k,
            initial.loadPerFoot, initial.horizontalTension, initial.sag, creep.horizontalTension,
            creep.sag, load.horizontalTension, load.sag);
        if (weather.limit) {
            const TableRow& limited = table.row(index, weather.limit->state);
            line += formatted("  %s %s: %.1f%%", limitAmount(*weather.limit).c_str(),
                              std::string(conductorStateName(weather.limit->state)).c_str(),
                              limited.percentOfRated);
            if (index == design.governingCase) {
                line += " <- governs";
            }
        }
        lines.push_back(std::move(line));
    }
    for (std::string& line : lines) {
        line.erase(line.find_last_not_of(' ') + 1);
    }
    return lines;
}

std::string governingLimitText(const TensionDesign& design, const Conductor& conductor) {
    const SagTensionTable& table = design.table;
    const WeatherCase& governing = table.cases.at(design.governingCase);
    const TensionLimit& limit = *governing.limit;
    const std::string amount = limit.unit == TensionLimit::Unit::percentOfRated
                                   ? limitAmount(limit) + " of the rated strength " +
                                         shortFigure(conductor.ratedStrength) + " lb (" +
                                         formatted("%.0f", design.governingLimit) + " lb)"
                                   : limitAmount(limit);
    std::string creepCase = "the conductor bare at 60 F";
    for (const WeatherCase& weather : table.cases) {
        if (weather.isCreepCase) {
            creepCase = "\"" + weather.name + "\"";
        }
    }
    return "The limit of \"" + governing.name + "\" governs: " + amount + ", " +
           std::string(conductorStateName(limit.state)) + ", on the " +
           std::string(tensionKindName(limit.on)) + " tension.\nEveryday tension " +
           formatted("%.0f", table.everydayTension) + " lb (initial, horizontal, at " + creepCase +
           ").";
}

std::string sagTensionCsv(const SagTensionTable& table) {
    std::string text = std::string(kSagTensionCsvHeader) + "\n";
    for (std::size_t index = 0; index < table.cases.size(); ++index) {
        const WeatherCase& weather = table.cases[index];
        for (const ConductorState state : kStates) {
            const TableRow& row = table.row(index, state);
            text += csvField(weather.name) +
                    formatted(",%g,%g,%g,%g,%.4f,%s,%.1f,%.1f,%.3f,%.2f\n", weather.temperatureF,
                              weather.ice, weather.wind, weather.k, row.loadPerFoot,
                              std::string(conductorStateName(state)).c_str(), row.horizontalTension,
                              row.supportTension, row.sag, row.percentOfRated);
        }
    }
    return text;
}

}  // namespace fennimar::weather
