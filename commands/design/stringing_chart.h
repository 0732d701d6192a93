#pragma once
// The stringing chart for the crew: every span of a line from left to right at every stringing
// temperature, initial (before creep), with the stopwatch times of the return waves, as
// comma-separated values under a heading of comment lines.
//
// A pulse struck on a cable runs along it at sqrt(H g / w) feet per second (H the horizontal
// tension in lb, w the weight in lb/ft, g the standard gravity in ft/s^2). The crew strikes the
// cable at one pole and times the pulse's returns from the far pole: the n-th return comes after
// n times 2 L / sqrt(H g / w) seconds, L the span length in feet. Counting three or five returns
// and dividing the time evens out the watch's start and stop.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "commands/design/stringing_rows.h"
#include "host/acge.h"

namespace fennimar {

// The standard acceleration of gravity, 9.80665 m/s^2 (CGPM 1901), in ft/s^2.
inline constexpr double kStandardGravity = 32.174;

// The state the chart's rows give, as the chart and its file name it.
inline constexpr const char* kStringingState = "initial (before creep)";

// The time in seconds for a pulse to run to the far pole and back (the first return).
[[nodiscard]] double returnWaveTime(double spanLength, double tension, double weightPerFoot);

// One span as the chart needs it, all in feet: the attachment points as (station, height).
struct StringingSpan {
    std::string poles;  // "P1-P2" when the drawing labels the poles; else empty
    AcGePoint2d left;
    AcGePoint2d right;
    double spanLength = 0.0;     // ft, horizontal
    double weightPerFoot = 0.0;  // lb/ft
    std::vector<StringingRow> rows;
};

// What the heading block says of the design: the conductor as entered, and the control span.
struct StringingDesign {
    double weightPerFoot = 0.0;     // lb/ft
    double coeffExpansion = 0.0;    // per deg F
    double coeff10YearCreep = 0.0;  // fraction of length
    std::int32_t noConductors = 0;
    double cableTension = 0.0;  // lb, the maximum, at the minimum design temperature
    std::int32_t cableMinTemperature = 0;
    std::int32_t cableMaxTemperature = 0;
    std::string controlPoles;  // "P5-P6", or empty
    double controlSpanLength = 0.0;
    // A line designed for the weather: its heading lines ("# Conductor: ..."), which stand in
    // for those of the conductor, the design tension and the control span; empty for others.
    std::string weatherHeading;
};

// How sags are written: feet to the hundredth ("3.42"), or feet and inches to the eighth of an
// inch ("3' 5-1/8\"", in a quoted field).
enum class SagUnit { feet, feetInches };

// The chart's header line, the column names of the rows.
[[nodiscard]] std::string stringingChartHeader(SagUnit unit);

// A sag as the chart writes it.
[[nodiscard]] std::string sagText(double feet, SagUnit unit);

// The whole chart: the heading block (lines beginning with "#"), the header line, then one line
// per span and row, spans numbered from 1 in the order given (left to right). The height
// difference is the right height less the left one. Tension to 1 lb. A row outside the design
// temperatures, or one that could not be solved, says so in its last field.
[[nodiscard]] std::string stringingChartCsv(const StringingDesign& design,
                                            std::span<const StringingSpan> spans,
                                            SagUnit unit = SagUnit::feet);

}  // namespace fennimar
