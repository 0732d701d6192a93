#pragma once
// The places a user may pick the control span of a line of four poles: on each span, each picked
// right to left, reaching over a pole, off the line, and beside a line of a single point. The
// host-free design and the program both run this table.

#include <ostream>
#include <string>
#include <vector>

#include "host/acge.h"

namespace fennimar {

// The line of four poles, from left to right.
inline const std::vector<AcGePoint2d> kFourPoles = {{0.0, 2.0}, {2.0, 3.0}, {3.8, 2.5}, {5.5, 3.2}};

struct ControlSpanCase {
    std::string name;
    std::vector<AcGePoint2d> line;
    AcGePoint2d first;  // the control span's points in pick order
    AcGePoint2d second;
    int controlLink;  // the link that names the control cable; 0 when it lies off the line

    [[nodiscard]] int spans() const { return static_cast<int>(line.size()) - 1; }
    [[nodiscard]] bool offTheLine() const { return controlLink == 0; }
    [[nodiscard]] AcGePoint2d controlLeft() const { return first.x < second.x ? first : second; }
    [[nodiscard]] AcGePoint2d controlRight() const { return first.x < second.x ? second : first; }
    // Span j runs from point n - j to point n - j + 1 (counted from 1): the walk starts at the
    // right end.
    [[nodiscard]] AcGePoint2d spanLeft(int j) const {
        return line[static_cast<std::size_t>(spans() - j)];
    }
    [[nodiscard]] AcGePoint2d spanRight(int j) const {
        return line[static_cast<std::size_t>(spans() - j + 1)];
    }
};

inline std::ostream& operator<<(std::ostream& out, const ControlSpanCase& row) {
    return out << row.name;
}

inline const std::vector<ControlSpanCase> kControlSpanCases = {
    {"Span1", kFourPoles, kFourPoles[0], kFourPoles[1], 3},
    {"Span2", kFourPoles, kFourPoles[1], kFourPoles[2], 2},
    {"Span3", kFourPoles, kFourPoles[2], kFourPoles[3], 1},
    {"Span1Reversed", kFourPoles, kFourPoles[1], kFourPoles[0], 3},
    {"Span2Reversed", kFourPoles, kFourPoles[2], kFourPoles[1], 2},
    {"Span3Reversed", kFourPoles, kFourPoles[3], kFourPoles[2], 1},
    {"Pole1ToPole3", kFourPoles, kFourPoles[0], kFourPoles[2], 0},
    {"Pole3ToPole1", kFourPoles, kFourPoles[2], kFourPoles[0], 0},
    {"OffTheLine", kFourPoles, {7.0, 3.0}, {8.5, 3.1}, 0},
    {"SinglePointLine", {kFourPoles[0]}, kFourPoles[0], kFourPoles[1], 0},
};

}  // namespace fennimar
