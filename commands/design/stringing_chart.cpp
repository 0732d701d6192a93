/*
 * Writes the sag-table rows of the given spans as CSV text, one line per row, with the return
 * times worked out from that row's tension. The columns must stay in the order of
 * kStringingChartHeader.
 */
#include "commands/design/stringing_chart.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace fennimar {

namespace {

// The returns a crew counts.
constexpr std::array<int, 3> kCountedReturns = {1, 3, 5};

// Room for any double in fixed notation.
constexpr std::size_t kNumberBufferSize = 400;

// Puts the comma before the value, so the line must already hold its first column.
void appendFixed(std::string& line, double value, int decimals) {
    std::array<char, kNumberBufferSize> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    line += ',';
    line += buffer.data();
}

}  // namespace

double returnWaveTime(double spanLength, double tension, double weightPerFoot) {
    // A 300 ft span at 1000 lb and 1 lb/ft gives a wave speed of about 179.37 ft/s and a time of
    // about 3.345 s.
    return 2.0 * spanLength / std::sqrt(tension * kStandardGravity / weightPerFoot);
}

std::string stringingChartCsv(std::span<const StringingSpan> spans) {
    std::string csv = kStringingChartHeader;
    csv += '\n';
    int number = 0;
    for (const StringingSpan& span : spans) {
        // Counted for each span, so one without rows still uses up its number.
        ++number;
        for (const ResultRow& row : span.rows) {
            std::string line = std::to_string(number);
            appendFixed(line, span.left.x, 2);
            appendFixed(line, span.left.y, 2);
            appendFixed(line, span.right.x, 2);
            appendFixed(line, span.right.y, 2);
            appendFixed(line, span.spanLength, 2);
            appendFixed(line, span.right.y - span.left.y, 2);
            line += ',' + std::to_string(row.cableTemperature);
            appendFixed(line, row.cableTension, 3);
            appendFixed(line, row.spanSag, 3);
            appendFixed(line, row.spanApparentSag, 3);
            appendFixed(line, row.totalCableLength, 3);
            const double firstReturn =
                returnWaveTime(span.spanLength, row.cableTension, span.weightPerFoot);
            // The unrounded first return is multiplied and only the product rounded: 3.34502 s
            // prints as 3.35 and its third return as 10.04, not 10.05.
            for (const int returns : kCountedReturns) {
                appendFixed(line, returns * firstReturn, 2);
            }
            csv += line;
            csv += '\n';
        }
    }
    return csv;
}

}  // namespace fennimar
