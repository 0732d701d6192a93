#pragma once
// A pole line for the benchmarks and the Sag command's input for it: spans of 150 to 400 ft over
// rolling ground (attachment heights up to 20 ft apart, every 50th span a steep one of up to
// 60 ft), drawn at the dialog's default scales of 200 ft across and 20 ft up per drawing unit.
// The same number of spans always gives the same line. The control span is the first span.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fennimar::bench {

inline constexpr double kFeetAcross = 200.0;  // per drawing unit
inline constexpr double kFeetUp = 20.0;       // per drawing unit

// The attachment points from left to right, as typed at the picking prompts.
inline std::vector<std::string> poleLinePoints(int spans) {
    std::uint64_t state = 0x9e3779b97f4a7c15ULL;
    // A fraction in [0, 1) from a 64-bit linear congruential generator.
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    std::vector<std::string> points;
    points.reserve(static_cast<std::size_t>(spans) + 1);
    double x = 0.0;
    double height = 100.0;  // ft
    for (int pole = 0; pole <= spans; ++pole) {
        char text[64];
        std::snprintf(text, sizeof text, "%.4f,%.4f", x / kFeetAcross, height / kFeetUp);
        points.emplace_back(text);
        x += 150.0 + 250.0 * next();
        const double rise = pole % 50 == 49 ? 60.0 : 20.0;
        height += rise * (2.0 * next() - 1.0);
        if (height < 40.0) {
            height += rise;
        }
    }
    return points;
}

// The lines of one Sag run: the command, OK for the dialog's defaults, the line's points, eXit,
// and the control span's two points.
inline std::vector<std::string> sagInput(int spans) {
    std::vector<std::string> points = poleLinePoints(spans);
    std::vector<std::string> lines{"Sag", "OK"};
    lines.insert(lines.end(), points.begin(), points.end());
    lines.emplace_back("X");
    lines.push_back(points.at(0));
    lines.push_back(points.at(1));
    return lines;
}

// The lines of one Sagtension run on the same line: the shipped catalogue alone, Drake, the NESC
// heavy district, the line's points at the default scales and three conductors, eXit.
inline std::vector<std::string> sagtensionInput(int spans) {
    std::vector<std::string> points = poleLinePoints(spans);
    std::vector<std::string> lines{"Sagtension", "", "Drake", "Heavy", "Points", "", "", ""};
    lines.insert(lines.end(), points.begin(), points.end());
    lines.emplace_back("X");
    return lines;
}

// A point on the cables somewhere in the middle of the line, for the commands that select one.
inline std::string pointOnLine(int spans) {
    return poleLinePoints(spans).at(static_cast<std::size_t>(spans) / 2);
}

}  // namespace fennimar::bench
