#pragma once
// A station as surveyors write it: hundreds of feet, "+", the rest to the hundredth ("12+50.25").
// One home for the profile's station labels and the stations the module reports; header-only,
// as the profile program uses it without linking the module.

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace fennimar {

enum class StationDecimals {
    whenNotWhole,  // "12+50", "3+07.50": the profile's labels
    always,        // "12+50.00": a station found, not laid out
};

[[nodiscard]] inline std::string stationText(
    double station, StationDecimals decimals = StationDecimals::whenNotWhole) {
    if (!std::isfinite(station)) {
        return "?";
    }
    const double whole = std::round(std::fabs(station) * 100.0) / 100.0;
    const double hundreds = std::floor(whole / 100.0);
    const double rest = whole - 100.0 * hundreds;
    const bool round = std::fabs(rest - std::round(rest)) < 0.005;
    const bool withDecimals = decimals == StationDecimals::always || !round;
    std::array<char, 400> buffer{};
    std::snprintf(buffer.data(), buffer.size(), withDecimals ? "%s%.0f+%05.2f" : "%s%.0f+%02.0f",
                  station < 0 && whole > 0.0 ? "-" : "", hundreds, rest);
    return buffer.data();
}

}  // namespace fennimar
