#pragma once
// The stringing chart for the crew: every span of a line from left to right at every temperature
// of its sag table, with the stopwatch times of the return waves, as comma-separated values.
//
// A pulse struck on a cable runs along it at sqrt(H g / w) feet per second (H the horizontal
// tension in lb, w the weight in lb/ft, g the standard gravity in ft/s^2). The crew strikes the
// cable at one pole and times the pulse's returns from the far pole: the n-th return comes after
// n times 2 L / sqrt(H g / w) seconds, L the span length in feet. Counting three or five returns
// and dividing the time evens out the watch's start and stop.

#include <span>
#include <string>
#include <vector>

#include "commands/design/result_row.h"
#include "host/acge.h"

namespace fennimar {

inline constexpr double kStandardGravity = 32.174;  // ft/s^2

// The time in seconds for a pulse to run to the far pole and back (the first return).
[[nodiscard]] double returnWaveTime(double spanLength, double tension, double weightPerFoot);

// One span as the chart needs it, all in feet: the attachment points as (station, height).
struct StringingSpan {
    AcGePoint2d left;
    AcGePoint2d right;
    double spanLength = 0.0;      // ft, horizontal
    double weightPerFoot = 0.0;   // lb/ft
    std::vector<ResultRow> rows;  // in row order
};

// The chart's header line, the column names of the rows.
inline constexpr const char* kStringingChartHeader =
    "Span,Left station (ft),Left height (ft),Right station (ft),Right height (ft),"
    "Span length (ft),Height difference (ft),Temperature (F),Horizontal tension (lb),Sag (ft),"
    "Apparent sag (ft),Cable length (ft),First return (s),Third return (s),Fifth return (s)";

// The whole chart: the header, then one line per span and row, spans numbered from 1 in the
// order given (left to right). The height difference is the right height less the left one.
[[nodiscard]] std::string stringingChartCsv(std::span<const StringingSpan> spans);

}  // namespace fennimar
