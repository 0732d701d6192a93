/*
 * Builds the crew's chart as one CSV string from spans whose rows are already solved; the only
 * thing it computes for itself is the time of the return waves. stringingChartCsv puts the "#"
 * heading first, then the column names, then one line for each row of each span, adding fields one
 * after another with appendField. The column names and the fields are written in separate
 * functions, so a column added, dropped or moved in one must be changed in the other too. Both
 * come to 17 columns, for solved and unsolved rows alike.
 */
#include "commands/design/stringing_chart.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "commands/design/number_text.h"

namespace fennimar {

namespace {

// The returns a crew counts.
constexpr std::array<int, 3> kCountedReturns = {1, 3, 5};
constexpr double kInchesPerFoot = 12.0;
constexpr double kEighthsPerInch = 8.0;

// Room for any double in fixed notation.
constexpr std::size_t kNumberBufferSize = 400;

// The largest double has 309 digits before the point; with a sign, the point and the three
// decimals used at most here, it still fits the buffer.
std::string fixed(double value, int decimals) {
    std::array<char, kNumberBufferSize> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    return buffer.data();
}

// The comma goes before the field, so the line must already hold its first one. The text goes in
// as given, with no quoting: sagText brings its own quotes.
void appendField(std::string& line, const std::string& field) {
    line += ',';
    line += field;
}

// An unsolved row says only that, even when it is also outside the design temperatures. The empty
// text for an ordinary row still makes a field, so its line ends in a comma.
std::string rowNote(const StringingRow& row, const StringingDesign& design) {
    if (!row.solved) {
        return "no tension strings the control span at this temperature";
    }
    if (!row.withinDesign) {
        return "outside the design temperatures (" + std::to_string(design.cableMinTemperature) +
               " to " + std::to_string(design.cableMaxTemperature) + " F)";
    }
    return {};
}

std::string heading(const StringingDesign& design) {
    const std::string control =
        (design.controlPoles.empty() ? std::string() : design.controlPoles + ", ") +
        fixed(design.controlSpanLength, 2) + " ft";
    // The weather heading has to end with its own newline, because the column names are joined
    // straight onto whatever this returns.
    if (!design.weatherHeading.empty()) {
        return "# Stringing chart, " + std::string(kStringingState) + "\n" + design.weatherHeading;
    }
    return "# Stringing chart, " + std::string(kStringingState) + "\n" +
           "# Conductor: weightPerFoot " + shortestText(design.weightPerFoot) +
           " lb/ft, coeffExpansion " + shortestText(design.coeffExpansion) +
           " per deg F, coeff10YearCreep " + shortestText(design.coeff10YearCreep) + "\n" +
           "# Number of conductors: " + std::to_string(design.noConductors) + "\n" +
           "# Design tension: " + shortestText(design.cableTension) + " lb at " +
           std::to_string(design.cableMinTemperature) + " F (design temperatures " +
           std::to_string(design.cableMinTemperature) + " to " +
           std::to_string(design.cableMaxTemperature) + " F)\n" + "# Control span: " + control +
           "\n";
}

}  // namespace

double returnWaveTime(double spanLength, double tension, double weightPerFoot) {
    return 2.0 * spanLength / std::sqrt(tension * kStandardGravity / weightPerFoot);
}

std::string stringingChartHeader(SagUnit unit) {
    const std::string state = std::string(" ") + kStringingState;
    const char* const sagUnit = unit == SagUnit::feet ? " (ft)" : " (ft-in)";
    return "Span,Poles,Left station (ft),Left height (ft),Right station (ft),Right height (ft),"
           "Span length (ft),Height difference (ft),Temperature (F),Horizontal tension (lb)" +
           state + ",Sag" + sagUnit + state + ",Apparent sag" + sagUnit + state +
           ",Cable length (ft)" + state +
           ",First return (s),Third return (s),Fifth return (s),Note";
}

std::string sagText(double feet, SagUnit unit) {
    if (unit == SagUnit::feet) {
        return fixed(feet, 2);
    }
    // Rounding once, to whole eighths, before splitting lets a carry reach the feet: 3.999 ft is
    // 383.9 eighths, rounds to 384 and reads 4' 0", not 3' 12". For 3.44 ft, 330 eighths leave 42
    // after 3 ft, which is 5 inches and 2 eighths, written 3' 5-1/4".
    const double eighths = std::round(std::fabs(feet) * kInchesPerFoot * kEighthsPerInch);
    const double perFoot = kInchesPerFoot * kEighthsPerInch;
    const double wholeFeet = std::floor(eighths / perFoot);
    const double restEighths = eighths - wholeFeet * perFoot;
    const double inches = std::floor(restEighths / kEighthsPerInch);
    auto fraction = static_cast<int>(restEighths - inches * kEighthsPerInch);
    int denominator = static_cast<int>(kEighthsPerInch);
    // Reduces to lowest terms, 6/8 to 3/4 and 4/8 to 1/2. Zero is kept out because it stays even
    // when halved and the loop would not end.
    while (fraction != 0 && fraction % 2 == 0) {
        fraction /= 2;
        denominator /= 2;
    }
    // The sign is written only if something is left after rounding, so -0.001 ft reads 0' 0"
    // without a minus.
    std::string text =
        (feet < 0.0 && eighths > 0.0 ? "-" : "") + fixed(wholeFeet, 0) + "' " + fixed(inches, 0);
    if (fraction != 0) {
        text += "-" + std::to_string(fraction) + "/" + std::to_string(denominator);
    }
    // Quoted, the inch sign doubled within the quotes.
    return '"' + text + R"("")" + '"';
}

std::string stringingChartCsv(const StringingDesign& design, std::span<const StringingSpan> spans,
                              SagUnit unit) {
    std::string csv = heading(design) + stringingChartHeader(unit) + "\n";
    int number = 0;
    for (const StringingSpan& span : spans) {
        // Counted per span, before its rows, so a span without rows still uses up its number.
        ++number;
        for (const StringingRow& stringing : span.rows) {
            const ResultRow& row = stringing.row;
            std::string line = std::to_string(number);
            appendField(line, span.poles);
            appendField(line, fixed(span.left.x, 2));
            appendField(line, fixed(span.left.y, 2));
            appendField(line, fixed(span.right.x, 2));
            appendField(line, fixed(span.right.y, 2));
            appendField(line, fixed(span.spanLength, 2));
            appendField(line, fixed(span.right.y - span.left.y, 2));
            appendField(line, std::to_string(row.cableTemperature));
            if (stringing.solved) {
                appendField(line, fixed(row.cableTension, 0));
                appendField(line, sagText(row.spanSag, unit));
                appendField(line, sagText(row.spanApparentSag, unit));
                appendField(line, fixed(row.totalCableLength, 3));
                // Kept unrounded until each multiple is written: three times 2.3653 s gives 7.10,
                // where three times the printed 2.37 would give 7.11.
                const double firstReturn =
                    returnWaveTime(span.spanLength, row.cableTension, span.weightPerFoot);
                for (const int returns : kCountedReturns) {
                    appendField(line, fixed(returns * firstReturn, 2));
                }
            } else {
                // Seven empty fields stand for tension, two sags, cable length and three returns,
                // which keeps the note in the last column.
                line += ",,,,,,,";
            }
            appendField(line, rowNote(stringing, design));
            csv += line;
            csv += '\n';
        }
    }
    return csv;
}

}  // namespace fennimar
