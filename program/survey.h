#pragma once
// A field survey of a pole line, as the profile mode reads it: comma-separated values with a
// header line, one row per surveyed ground point from the start of the line to its end.
//
//   station,elevation,pole,pole_height,attachment_height
//   0,852.4,P1,45,38
//   130,848.1,,,
//   310,839.6,ROAD,,
//
// station and elevation are feet (the station along the line, the ground's elevation). Where a
// pole stands, pole is its label, pole_height its height above the ground and attachment_height
// the height of the cable attachment above the ground, in feet. A label without heights names a
// ground feature (a road, a creek) that the profile writes at the ground. The last three values
// may be left out where no pole stands. Values may be quoted ("P 4, corner"); blanks around them
// are ignored; blank lines and lines beginning with "#" are skipped.
//
// Refused, with the line's number and nothing read: a value that is not a number or lies beyond
// 10,000,000 ft either way (no line is that long), stations that do not increase, a pole of no
// height, an attachment above the pole's top or not above the ground, heights without a label, more
// than five values, and a survey of fewer than two ground points.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result/result.h"

namespace fennimar {

struct SurveyPole {
    double height = 0.0;            // ft above the ground
    double attachmentHeight = 0.0;  // ft above the ground
};

struct SurveyPoint {
    double station = 0.0;    // ft along the line
    double elevation = 0.0;  // ft
    std::string label;       // the pole's, or a ground feature's; may be empty
    std::optional<SurveyPole> pole;
};

inline constexpr double kLargestSurveyValue = 1e7;  // ft

inline constexpr std::string_view kSurveyHeader =
    "station,elevation,pole,pole_height,attachment_height";

// The survey's points in their order; refused with "FILE line N: what is wrong" (or "FILE: ..."
// for the whole file).
[[nodiscard]] Result<std::vector<SurveyPoint>> readSurvey(std::string_view text,
                                                          std::string_view fileName);

}  // namespace fennimar
