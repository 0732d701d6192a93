// What Clearance says of a span and of the line: the minimum with the digits it was given,
// stations as the profile writes them, a cable under the ground said so, a span the ground covers
// in part named so, and a summary that counts only the spans checked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/design/clearance_report.h"
#include "commands/design/station_text.h"

namespace fennimar {
namespace {

// Compares finished report strings character for character, so a change of rounding, spacing or
// wording in the report code fails here. The helper below makes the result of a span that the
// ground covers whole, and the table of span lines passes each result with its minimum to both the
// full line and the short label, which holds the two to one verdict. The number and station
// formats inside those lines have tables of their own.
SpanClearance at(double clearance, double station) {
    return {clearance, station, {}, {}, {}, true};
}

// Two decimals are the least shown and further digits survive: 18.5 is padded to 18.50, while
// 18.0915 keeps all four. Default stream formatting would turn 0.0000103 and 1e6 into exponents,
// which the expected texts rule out.
TEST(ClearanceReport, TheMinimumKeepsItsDigits) {
    const std::vector<std::pair<double, std::string>> cases = {
        {18.5, "18.50"},          {18.0915, "18.0915"}, {30.0, "30.00"},
        {0.0000103, "0.0000103"}, {22.25, "22.25"},     {1e6, "1000000.00"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(typedNumberText(value), text);
    }
}

struct LineCase {
    const char* name;
    SpanClearance clearance;
    double minimum;
    std::string line;
    std::string label;
};

TEST(ClearanceReport, OneLinePerSpan) {
    SpanClearance partly = at(25.0, 900.0);
    // The helper marks the span as covered whole, so the flag must be cleared as well as the
    // stretches filled in. The gap from 950 to 1000 has to come out as two separate ranges in the
    // line, while the label stays silent about partial cover.
    partly.coversWholeSpan = false;
    partly.covered = {{840.0, 950.0}, {1000.0, 1100.0}};
    const std::vector<LineCase> cases = {
        {"clear", at(31.6612, 947.9), 18.5, "Span 4: 31.66 ft at station 9+47.90, clear.",
         "31.66 ft"},
        {"below", at(18.0912, 1200.0), 18.5,
         "Span 4: 18.09 ft at station 12+00.00, below 18.50 ft.", "18.09 ft BELOW MINIMUM"},
        // Written to the minimum's digits, and compared with the number given.
        {"below a minimum of more digits", at(18.0912, 1200.0), 18.0915,
         "Span 4: 18.0912 ft at station 12+00.00, below 18.0915 ft.", "18.0912 ft BELOW MINIMUM"},
        {"just above a minimum of more digits", at(18.0916, 1200.0), 18.0915,
         "Span 4: 18.0916 ft at station 12+00.00, clear.", "18.0916 ft"},
        // 18.4999 at two decimals would read 18.50, not below 18.50.
        {"below by less than the digits show", at(18.4999, 1200.0), 18.5,
         "Span 4: 18.4999 ft at station 12+00.00, below 18.50 ft.", "18.4999 ft BELOW MINIMUM"},
        {"at the minimum", at(18.5, 1200.0), 18.5, "Span 4: 18.50 ft at station 12+00.00, clear.",
         "18.50 ft"},
        {"under the ground", at(-43.8912, 174.0), 18.5,
         "Span 4: the cable is 43.89 ft below the ground at station 1+74.00.",
         "CABLE 43.89 ft BELOW GROUND"},
        {"over part of the span", partly, 18.5,
         "Span 4: 25.00 ft at station 9+00.00, clear, over the part the ground line reaches "
         "(stations 8+40.00 to 9+50.00, 10+00.00 to 11+00.00).",
         "25.00 ft"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clearanceLine(4, c.clearance, c.minimum), c.line);
        EXPECT_EQ(clearanceLabel(c.clearance, c.minimum), c.label);
    }
    EXPECT_EQ(notOverLine(3, 840.0, 1100.0),
              "Span 3: the ground line does not reach over it (stations 8+40.00 to 11+00.00).");
}

TEST(ClearanceReport, TheSummaryCountsTheSpansChecked) {
    // The counts are, in order, spans below the minimum, spans checked, spans not over the ground
    // and spans that could not be checked. A zero in either of the last two drops its clause.
    const std::vector<std::pair<ClearanceCounts, std::string>> cases = {
        {{1, 9, 0, 0}, "1 of 9 spans checked is below 18.50 ft."},
        {{3, 6, 3, 0},
         "3 of 6 spans checked are below 18.50 ft; 3 spans are not over the "
         "ground line."},
        {{0, 2, 1, 1},
         "0 of 2 spans checked are below 18.50 ft; 1 span is not over the ground "
         "line; 1 span could not be checked."},
        {{0, 1, 0, 0}, "0 of 1 span checked is below 18.50 ft."},
        {{0, 0, 2, 0}, "No span was checked; 2 spans are not over the ground line."},
    };
    for (const auto& [counts, summary] : cases) {
        EXPECT_EQ(clearanceSummary(counts, 18.5), summary);
    }
}

// Rounding has to come before the split at 100: 99.999 becomes 100.00 and so 1+00.00, where
// splitting first would give 0+100.00. A negative station keeps its sign even when its hundreds
// are zero.
TEST(StationText, AsTheProfileWritesIt) {
    const std::vector<std::tuple<double, StationDecimals, std::string>> cases = {
        {1200.0, StationDecimals::whenNotWhole, "12+00"},
        {1200.0, StationDecimals::always, "12+00.00"},
        {307.5, StationDecimals::whenNotWhole, "3+07.50"},
        {0.0, StationDecimals::always, "0+00.00"},
        {99.999, StationDecimals::always, "1+00.00"},
        {-50.0, StationDecimals::whenNotWhole, "-0+50"},
    };
    for (const auto& [station, decimals, text] : cases) {
        EXPECT_EQ(stationText(station, decimals), text) << station;
    }
}

}  // namespace
}  // namespace fennimar
