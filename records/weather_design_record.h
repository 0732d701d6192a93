#pragma once
// The records of a line designed for the weather, beside the span data, rows and links that every
// designed cable carries (and which keep their keys and meanings):
//   "FennimarWeatherDesign" on every cable of the line: the conductor, the criteria, the ruling
//     span, the governing case, and the case and state the cable is drawn in with its horizontal
//     tension, load per foot and sag;
//   "FennimarWeatherRow" + k on the cable that carries the line's span links: row k of the ruling
//     span's table, one per weather case and conductor state, numbered from 1 without gaps.
// Texts are group 5, reals group 140, after the node encoding of the other records.

#include <optional>
#include <string>
#include <string_view>

#include "host/acadstrc.h"
#include "host/acdb_ids.h"
#include "records/read_refusals.h"

namespace fennimar {

inline constexpr std::string_view kWeatherDesignEntryName = "FennimarWeatherDesign";
inline constexpr std::string_view kWeatherRowEntryPrefix = "FennimarWeatherRow";
// The texts of the table drawn above the line, kept as the marks of Clearance and Stringchart are
// (records/drawn_marks_record.h), so that a design that replaces the line takes them away.
inline constexpr std::string_view kWeatherTableMarksEntryName = "FennimarWeatherTableMarks";

struct WeatherDesignRecord {
    std::string conductor;          // the catalogue's code word
    std::string criteria;           // a district keyword ("heavy"), or the criteria file's name
    std::string governingCase;      // the case whose limit set the tension
    double rulingSpan = 0.0;        // ft
    std::string drawnCase;          // the case the cable is drawn in: its largest final sag
    std::string drawnState;         // "final-creep" or "final-load"
    double drawnTension = 0.0;      // lb, horizontal
    double drawnLoad = 0.0;         // lb/ft, the resultant load of the drawn case
    double drawnSag = 0.0;          // ft, of this span
    double drawnTemperature = 0.0;  // deg F
    // The cases the pole loads of the span data come from: the vertical loads from the heaviest
    // load, the horizontal (transverse) ones from the strongest wind; empty when calm.
    std::string verticalLoadCase;
    std::string transverseLoadCase;
};

// One row of the ruling span's table: a weather case in one state of the conductor.
struct WeatherTableRow {
    std::string caseName;
    double temperature = 0.0;   // deg F
    double ice = 0.0;           // in, radial
    double wind = 0.0;          // lb/ft^2
    double constant = 0.0;      // lb/ft, the K added to the load
    double load = 0.0;          // lb/ft, resultant
    std::string state;          // "initial", "final-creep" or "final-load"
    double horizontal = 0.0;    // lb
    double support = 0.0;       // lb, at the higher support
    double sag = 0.0;           // ft
    double percentRated = 0.0;  // of the rated strength, at the support
};

// "FennimarWeatherRow" followed by the row number in decimal: "FennimarWeatherRow12".
[[nodiscard]] std::string weatherRowEntryName(int rowNumber);

// Writes (or replaces) the record. eOk, or the status of the host operation that refused.
Acad::ErrorStatus writeWeatherDesign(AcDbObjectId cable, const WeatherDesignRecord& record);
Acad::ErrorStatus writeWeatherRow(AcDbObjectId cable, int rowNumber, const WeatherTableRow& row);

// The record as stored; nothing when the cable has none or a value is missing or of another kind
// (a drawing is outside input), or when the host refused to open it (noted in `refusals`).
[[nodiscard]] std::optional<WeatherDesignRecord> readWeatherDesign(
    AcDbObjectId cable, ReadRefusals* refusals = nullptr);
[[nodiscard]] std::optional<WeatherTableRow> readWeatherRow(AcDbObjectId cable, int rowNumber,
                                                            ReadRefusals* refusals = nullptr);

}  // namespace fennimar
