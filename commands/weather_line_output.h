#pragma once
// A line designed for the weather, drawn and stored in the working drawing: each span's cable at
// its largest final sag with its span data, sag-table rows and weather design; on the leftmost
// cable the span links of the line (span 1 the rightmost, as the Sag command numbers them), the
// ruling span's table and the conductor with the everyday tension; the table drawn above the line.
// A refused host operation stops there with one line saying what could not be done; what was drawn
// before it stays.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "commands/design/weather_line_design.h"
#include "host/acdb_ids.h"
#include "records/weather_design_record.h"

namespace fennimar {

// What the line's records say of the design beside the figures.
struct WeatherLineNames {
    std::string conductor;  // the code word
    std::string criteria;   // the district keyword or the criteria file
    std::int32_t noConductors = 1;
};

// The ruling span's table as the records store it, case by case, each in its three states.
[[nodiscard]] std::vector<WeatherTableRow> weatherTableRows(const WeatherLine& line);

// The cables drawn, left to right; nothing when the host refused (after the message).
[[nodiscard]] std::optional<std::vector<AcDbObjectId>> drawWeatherLine(
    const weather::Conductor& conductor, const WeatherLine& line, const WeatherLineNames& names,
    double xScaleFeetperInch, double yScaleFeetperInch);

}  // namespace fennimar
