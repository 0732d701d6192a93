#pragma once
// What Clearance says: a line per span, the text of its mark and the summary of the line.
//
// The minimum is written with the digits the user gave it (the shortest text that reads back as
// the same number, with at least two decimals: "18.50", "18.0915"), and a clearance with as many
// decimals as the minimum has, and more where fewer would show a clearance below the minimum as
// equal to it. Stations are written as the profile writes them, always to the hundredth
// ("12+00.00"). A cable under the ground is said so, not given as a negative clearance.

#include <string>

#include "commands/design/ground_clearance.h"
#include "commands/design/number_text.h"

namespace fennimar {

enum class ClearanceVerdict {
    clear,         // at or above the minimum
    belowMinimum,  // above the ground, below the minimum
    belowGround,   // the cable lies under the ground there
};

[[nodiscard]] ClearanceVerdict verdictOf(const SpanClearance& clearance, double minimum);

// "Span 5: 18.09 ft at station 12+00.00, below 18.50 ft." and its kin, without the line break.
[[nodiscard]] std::string clearanceLine(int span, const SpanClearance& clearance, double minimum);

// The text written beside the mark: "31.66 ft", "18.09 ft BELOW MINIMUM",
// "CABLE 43.89 ft BELOW GROUND".
[[nodiscard]] std::string clearanceLabel(const SpanClearance& clearance, double minimum);

// "Span 3: the ground line does not reach over it (stations 8+40.00 to 11+00.00)."
[[nodiscard]] std::string notOverLine(int span, double leftStation, double rightStation);

struct ClearanceCounts {
    int below = 0;     // of those checked: below the minimum or under the ground
    int checked = 0;   // spans the ground line reaches over, wholly or in part
    int notOver = 0;   // spans the ground line does not reach over
    int unsolved = 0;  // spans whose stored values give no cable to check
};

// "1 of 9 spans checked is below 18.50 ft; 3 spans are not over the ground line."
[[nodiscard]] std::string clearanceSummary(const ClearanceCounts& counts, double minimum);

}  // namespace fennimar
