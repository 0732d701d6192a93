/*
 * Lays out the load labels as plain data, without touching the drawing, from spans ordered right
 * to left. The first span supplies the right end of the line and the last one the left end; each
 * span after the first is paired with its predecessor to sum the vertical load on their shared
 * pole. A set of n spans gives n + 3 labels: 4 for one span, where first and last are the same,
 * and 6 for three.
 */
#include "output/pole_loads.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace fennimar {

namespace {

constexpr double kAboveAttachment = 0.1;
constexpr double kOuterLabelOffset = 0.335;   // the vertical load at an end pole
constexpr double kInnerLabelOffset = 0.1675;  // the horizontal load at an end pole

// Room for any double in fixed notation.
constexpr std::size_t kNumberBufferSize = 400;

// "%8.2f lbs" and the arrow; the number keeps its leading spaces.
std::string endPoleText(double load, char arrow) {
    // A load of 1234.5 becomes "1234.50 lbs" with one leading space, which fills the width of
    // eight; a longer number widens the text and is not cut.
    std::array<char, kNumberBufferSize> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%8.2f lbs", load);
    return std::string(buffer.data()) + arrow;
}

// "%7.2f lbs" and the arrow pointing down the pole.
std::string sharedPoleText(double load) {
    std::array<char, kNumberBufferSize> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%7.2f lbs", load);
    return std::string(buffer.data()) + '<';
}

}  // namespace

std::vector<PoleLoadLabel> poleLoadLabels(const std::vector<SpanPoleLoads>& spans) {
    std::vector<PoleLoadLabel> labels;
    if (spans.empty()) {
        return labels;
    }
    // In radians: atan(1) is 45 degrees, so this is 90 degrees and three times it is 270.
    const double quarterTurn = 2.0 * std::atan(1.0);
    const double threeQuarterTurn = 3.0 * quarterTurn;

    const SpanPoleLoads& first = spans.front();
    const AcGePoint2d rightEnd = first.rightPoint;
    // Turned by 90 degrees, '<' points down the pole and '^' points left, from the right end
    // toward the spans.
    labels.push_back({endPoleText(first.rightPoleLoad, '<'),
                      {rightEnd.x - kOuterLabelOffset, rightEnd.y + kAboveAttachment},
                      AcDb::kTextLeft,
                      AcDb::kTextBase,
                      quarterTurn});
    labels.push_back({endPoleText(first.rightPoleHorizLoad, '^'),
                      {rightEnd.x - kInnerLabelOffset, rightEnd.y + kAboveAttachment},
                      AcDb::kTextLeft,
                      AcDb::kTextBase,
                      quarterTurn});

    for (std::size_t j = 1; j < spans.size(); ++j) {
        const AcGePoint2d shared = spans[j].rightPoint;
        // A right load of 300 on this span and a left load of 250 on the one before give a single
        // label of 550.00.
        labels.push_back({sharedPoleText(spans[j].rightPoleLoad + spans[j - 1].leftPoleLoad),
                          {shared.x, shared.y + kAboveAttachment},
                          AcDb::kTextLeft,
                          AcDb::kTextVertMid,
                          quarterTurn});
    }

    const SpanPoleLoads& last = spans.back();
    const AcGePoint2d leftEnd = last.leftPoint;
    // Text at 270 degrees reads downward, so right alignment puts its end at the point and the
    // label still rises above the attachment. Here '>' points down and '^' points right, mirroring
    // the other end.
    labels.push_back({endPoleText(last.leftPoleLoad, '>'),
                      {leftEnd.x + kOuterLabelOffset, leftEnd.y + kAboveAttachment},
                      AcDb::kTextRight,
                      AcDb::kTextTop,
                      threeQuarterTurn});
    labels.push_back({endPoleText(last.leftPoleHorizLoad, '^'),
                      {leftEnd.x + kInnerLabelOffset, leftEnd.y + kAboveAttachment},
                      AcDb::kTextRight,
                      AcDb::kTextTop,
                      threeQuarterTurn});
    return labels;
}

}  // namespace fennimar
