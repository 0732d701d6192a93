#pragma once
// The table of a line designed for the weather, as the handbooks print it: one line per weather
// case, with its load and, for each state of the conductor (initial, after creep, after the
// heaviest load), the ruling span's horizontal tension and sag. The same cells are printed on the
// command line and drawn as texts above the line.

#include <span>
#include <string>
#include <vector>

#include "host/acge.h"
#include "output/drawn_marks.h"
#include "output/entity_look.h"
#include "records/weather_design_record.h"

namespace fennimar {

// The table's lines, the heading first: each a list of cells, the case's name first. A state a
// case has no row for shows "-". Cases keep the order of their first row.
[[nodiscard]] std::vector<std::vector<std::string>> weatherTableCells(
    std::span<const WeatherTableRow> rows);

// The cells as fixed-width lines for the command line, each line beginning with a line break.
[[nodiscard]] std::string weatherTableText(std::span<const WeatherTableRow> rows);

// Where the table goes above a line whose attachment points reach from `left` to the right with
// `highest` the largest height: its lower left corner.
[[nodiscard]] AcGePoint2d weatherTableCorner(double left, double highest);

// Draws the title and the cells as texts with their lower left corner at `corner`, the heading
// at the top: the texts drawn, and whether the host refused one (those before it stand).
[[nodiscard]] DrawnMarks drawWeatherTable(const std::string& title,
                                          std::span<const WeatherTableRow> rows, AcGePoint2d corner,
                                          const EntityLook& look);

}  // namespace fennimar
