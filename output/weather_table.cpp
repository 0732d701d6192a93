/*
 * Turns weather design rows into a grid of text cells and outputs that grid as padded lines or as
 * drawn texts. weatherTableCells groups the rows by case, and both outputs size their columns from
 * the same cells with columnWidths, so their contents agree. Drawing goes title first, then line
 * by line, and stops at the first text the host refuses; what was drawn until then is returned.
 */
#include "output/weather_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "output/text_label.h"

namespace fennimar {

namespace {

// These are matched exactly against a row's state, and their order must follow the pairs of
// tension and sag columns in heading().
constexpr std::array<std::string_view, 3> kStates = {"initial", "final-creep", "final-load"};

constexpr std::size_t kNumberBufferSize = 64;
// Drawing units: the table's room above the line, its row pitch and the width of a character of
// the labels' height, by which the columns are spaced.
constexpr double kRoomAboveTheLine = 1.6;
constexpr double kRowPitch = 0.1675;
// An estimate per character rather than a measured width, so columns are spaced without asking the
// host for extents.
constexpr double kCharacterWidth = 0.075;
constexpr std::size_t kColumnGap = 2;

// snprintf cuts a longer result to the buffer, keeping the terminating null, so at most 63
// characters come back.
std::string number(const char* format, double value) {
    std::array<char, kNumberBufferSize> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, value);
    return buffer.data();
}

// Twelve headings: six for the case and two for each of the three states. A column added here
// needs its cell in weatherTableCells too.
std::vector<std::string> heading() {
    return {"Case",         "Temp (F)",       "Ice (in)",       "Wind (psf)",
            "K (lb/ft)",    "Load (lb/ft)",   "Initial H (lb)", "Initial sag (ft)",
            "Creep H (lb)", "Creep sag (ft)", "Load H (lb)",    "Load sag (ft)"};
}

// When a case has several rows for one state, the first one wins. The pointer refers into the
// caller's rows.
const WeatherTableRow* findRow(std::span<const WeatherTableRow> rows, std::string_view caseName,
                               std::string_view state) {
    const auto found = std::ranges::find_if(rows, [&](const WeatherTableRow& row) {
        return row.caseName == caseName && row.state == state;
    });
    return found == rows.end() ? nullptr : &*found;
}

std::vector<std::size_t> columnWidths(const std::vector<std::vector<std::string>>& cells) {
    std::vector<std::size_t> widths;
    for (const std::vector<std::string>& line : cells) {
        // Grows to the longest line seen so far, with new columns starting at width 0.
        widths.resize(std::max(widths.size(), line.size()), 0);
        for (std::size_t column = 0; column < line.size(); ++column) {
            widths[column] = std::max(widths[column], line[column].size());
        }
    }
    return widths;
}

}  // namespace

std::vector<std::vector<std::string>> weatherTableCells(std::span<const WeatherTableRow> rows) {
    std::vector<std::vector<std::string>> cells{heading()};
    // Views into the rows' own strings, valid because the rows outlive this call. The search
    // before each insert keeps a case once, in order of first appearance.
    std::vector<std::string_view> cases;
    for (const WeatherTableRow& row : rows) {
        if (std::ranges::find(cases, row.caseName) == cases.end()) {
            cases.push_back(row.caseName);
        }
    }
    for (const std::string_view caseName : cases) {
        // Always found, as every case name was taken from these rows. Temperature, ice, wind,
        // constant and load are read from this row alone; differing values in the case's later
        // rows do not show.
        const WeatherTableRow& first = *std::ranges::find_if(
            rows, [&](const WeatherTableRow& row) { return row.caseName == caseName; });
        std::vector<std::string> line = {
            std::string(caseName),          number("%.0f", first.temperature),
            number("%.2f", first.ice),      number("%.1f", first.wind),
            number("%.2f", first.constant), number("%.3f", first.load)};
        for (const std::string_view state : kStates) {
            if (const WeatherTableRow* row = findRow(rows, caseName, state)) {
                line.push_back(number("%.0f", row->horizontal));
                line.push_back(number("%.2f", row->sag));
            } else {
                // Both cells are filled, so that the states after a missing one stay under their
                // own headings.
                line.emplace_back("-");
                line.emplace_back("-");
            }
        }
        cells.push_back(std::move(line));
    }
    return cells;
}

std::string weatherTableText(std::span<const WeatherTableRow> rows) {
    const std::vector<std::vector<std::string>> cells = weatherTableCells(rows);
    const std::vector<std::size_t> widths = columnWidths(cells);
    std::string text;
    for (const std::vector<std::string>& line : cells) {
        std::string printed;
        for (std::size_t column = 0; column < line.size(); ++column) {
            const std::string& cell = line[column];
            // Cannot wrap below zero: the width is the largest cell size in this column.
            const std::size_t pad = widths[column] - cell.size();
            // The case's name to the left, the numbers to the right of their columns.
            printed += column == 0 ? cell + std::string(pad, ' ') : std::string(pad, ' ') + cell;
            printed += column + 1 < line.size() ? std::string(kColumnGap, ' ') : std::string();
        }
        text += "\n" + printed;
    }
    return text;
}

// The corner is the lowest baseline of the table, which grows upwards from it, so further cases
// never bring it nearer to the line. A highest point of 5.0 puts the corner at 6.6.
AcGePoint2d weatherTableCorner(double left, double highest) {
    return {left, highest + kRoomAboveTheLine};
}

DrawnMarks drawWeatherTable(const std::string& title, std::span<const WeatherTableRow> rows,
                            AcGePoint2d corner, const EntityLook& look) {
    const std::vector<std::vector<std::string>> cells = weatherTableCells(rows);
    const std::vector<std::size_t> widths = columnWidths(cells);
    DrawnMarks drawn;
    // Draws one text and records the outcome in drawn: the id on success, the refused flag
    // otherwise. Its result tells the loops whether to go on.
    const auto place = [&](const std::string& text, AcGePoint2d point, AcDb::TextHorzMode mode) {
        const std::optional<AcDbObjectId> id =
            placeTextEntity({text, point, mode, AcDb::kTextBase, 0.0}, look);
        if (id) {
            drawn.ids.push_back(*id);
        }
        drawn.refused = !id;
        return id.has_value();
    };
    // Row 0 (the heading) at the top, the title above it.
    const double top = corner.y + static_cast<double>(cells.size()) * kRowPitch;
    if (!place(title, {corner.x, top}, AcDb::kTextLeft)) {
        return drawn;
    }
    for (std::size_t line = 0; line < cells.size(); ++line) {
        const double y = top - static_cast<double>(line + 1) * kRowPitch;
        double x = corner.x;
        for (std::size_t column = 0; column < cells[line].size(); ++column) {
            // A column of 8 characters is 0.6 wide, and the next one starts 0.15 after its right
            // edge.
            const double width = static_cast<double>(widths[column]) * kCharacterWidth;
            // Numbers end at their column's right edge, the case's name starts at the left.
            const bool right = column > 0;
            // The point given is the right end of a number but the left end of a case name, so
            // point and mode have to change together.
            if (!place(cells[line][column], {right ? x + width : x, y},
                       right ? AcDb::kTextRight : AcDb::kTextLeft)) {
                return drawn;
            }
            x += width + static_cast<double>(kColumnGap) * kCharacterWidth;
        }
    }
    return drawn;
}

}  // namespace fennimar
