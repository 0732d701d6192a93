/*
 * Puts measured clearances into the sentences and labels the user reads. verdictOf sorts a
 * clearance into one of three cases, and both the printed line and the mark's label switch on it,
 * so the two agree for the same span and minimum. Their numbers go through clearanceText, which
 * chooses the decimals so that the text does not contradict the verdict. The functions share no
 * state.
 */
#include "commands/design/clearance_report.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "commands/design/station_text.h"

namespace fennimar {

namespace {

// Beyond this a clearance is not written closer to the minimum: it is a float's noise.
constexpr int kMostDecimals = 6;
// The largest double has 309 digits before the point, which leaves room for a sign, the point and
// over 80 decimals. snprintf cuts a longer text instead of writing past the end.
constexpr std::size_t kBufferSize = 400;

std::string fixed(double value, int decimals) {
    std::array<char, kBufferSize> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    return buffer.data();
}

// Counts the characters after the point: "18.0915" gives 4, a text without a point 0.
int decimalsOf(const std::string& text) {
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// A clearance, in feet, with the minimum's decimals, or more where the shown number would not
// be below the minimum it is below.
std::string clearanceText(double clearance, double minimum) {
    // With a minimum of 18.50 a clearance of 18.4996 starts as "18.50", which reads back as not
    // below the minimum; "18.500" fails the same way and "18.4996" ends the loop. A clearance at
    // or above the minimum keeps the first text.
    int decimals = decimalsOf(typedNumberText(minimum));
    std::string text = fixed(clearance, decimals);
    while (clearance < minimum && std::stod(text) >= minimum && decimals < kMostDecimals) {
        text = fixed(clearance, ++decimals);
    }
    return text + " ft";
}

std::string station(double feet) {
    return stationText(feet, StationDecimals::always);
}

std::string spans(int count) {
    return std::to_string(count) + (count == 1 ? " span" : " spans");
}

std::string isAre(int count) {
    return count == 1 ? "is" : "are";
}

// ", over the part the ground line reaches (stations 8+40.00 to 9+50.00)" for a span the ground
// covers in part.
std::string coverNote(const SpanClearance& clearance) {
    if (clearance.coversWholeSpan) {
        return {};
    }
    std::string note = ", over the part the ground line reaches (stations ";
    // Ground with a gap gives several stretches, which are joined by commas inside the one pair of
    // brackets.
    bool first = true;
    for (const Stretch& stretch : clearance.covered) {
        note += (first ? "" : ", ") + station(stretch.from) + " to " + station(stretch.to);
        first = false;
    }
    return note + ")";
}

}  // namespace

// The test for below ground comes first, so a cable under the ground gets that verdict whatever
// the minimum is. A clearance of exactly 0 is not below ground, and one equal to the minimum is
// clear.
ClearanceVerdict verdictOf(const SpanClearance& clearance, double minimum) {
    if (clearance.clearance < 0.0) {
        return ClearanceVerdict::belowGround;
    }
    return clearance.clearance < minimum ? ClearanceVerdict::belowMinimum : ClearanceVerdict::clear;
}

std::string clearanceLine(int span, const SpanClearance& clearance, double minimum) {
    const std::string head = "Span " + std::to_string(span) + ": ";
    const std::string where = " at station " + station(clearance.station);
    switch (verdictOf(clearance, minimum)) {
        case ClearanceVerdict::belowGround:
            // The sign is turned so that the depth reads as a positive number. Against a minimum
            // of 0.0 a positive depth is never below it, so the text keeps the decimals of the
            // written zero.
            return head + "the cable is " + clearanceText(-clearance.clearance, 0.0) +
                   " below the ground" + where + coverNote(clearance) + ".";
        case ClearanceVerdict::belowMinimum:
            return head + clearanceText(clearance.clearance, minimum) + where + ", below " +
                   typedNumberText(minimum) + " ft" + coverNote(clearance) + ".";
        case ClearanceVerdict::clear:
            break;
    }
    // The clear case is answered after the switch, which has no default, so a compiler can warn
    // when a new verdict is left out.
    return head + clearanceText(clearance.clearance, minimum) + where + ", clear" +
           coverNote(clearance) + ".";
}

std::string clearanceLabel(const SpanClearance& clearance, double minimum) {
    switch (verdictOf(clearance, minimum)) {
        case ClearanceVerdict::belowGround:
            return "CABLE " + clearanceText(-clearance.clearance, 0.0) + " BELOW GROUND";
        case ClearanceVerdict::belowMinimum:
            return clearanceText(clearance.clearance, minimum) + " BELOW MINIMUM";
        case ClearanceVerdict::clear:
            break;
    }
    return clearanceText(clearance.clearance, minimum);
}

std::string notOverLine(int span, double leftStation, double rightStation) {
    return "Span " + std::to_string(span) + ": the ground line does not reach over it (stations " +
           station(leftStation) + " to " + station(rightStation) + ").";
}

std::string clearanceSummary(const ClearanceCounts& counts, double minimum) {
    // The verb follows the count below the minimum, except when a single span was checked: "0 of 9
    // spans checked are", but "0 of 1 span checked is". With nothing checked the minimum is not
    // mentioned.
    std::string summary = counts.checked == 0
                              ? std::string("No span was checked")
                              : std::to_string(counts.below) + " of " + spans(counts.checked) +
                                    " checked " + isAre(counts.checked == 1 ? 1 : counts.below) +
                                    " below " + typedNumberText(minimum) + " ft";
    // These parts are added only for counts above zero, so a line without such spans gets the
    // first part alone.
    if (counts.notOver > 0) {
        summary += "; " + spans(counts.notOver) + " " + isAre(counts.notOver) +
                   " not over the ground line";
    }
    if (counts.unsolved > 0) {
        summary += "; " + spans(counts.unsolved) + " could not be checked";
    }
    return summary + ".";
}

}  // namespace fennimar
