// Temperature and creep move the cable length; sag and pole loads follow from the tension at
// which the low point was last located.

#include <cmath>

#include "engine/catenary_span.h"

void CatenarySpan::resetToMinTemperature() {
    cableTemperature = cableMinTemperature;
    totalCableLength = minTemperatureCableLength;
}

// Expansion is applied to the current length, so resetToMinTemperature must come first; a second
// call without it would lengthen the cable twice while the temperature still counts from the
// minimum. 300 ft at a coefficient of 0.00001 and 50 degrees grows by 0.15 ft.
void CatenarySpan::changeTemperatureBy(std::int32_t degrees) {
    totalCableLength += totalCableLength * coeffExpansion * degrees;
    cableTemperature = cableMinTemperature + degrees;
}

// Only the length changes; the tension keeps its old value until it is searched again.
void CatenarySpan::applyCreep() {
    totalCableLength = (1.0 + coeff10YearCreep) * totalCableLength;
}

// Vertical gap at mid-span between chord and cable, both measured up from the low point, which
// must have been located for the present cableTension. A level 300 ft span with a constant of 1000
// ft sags about 11.27 ft.
void CatenarySpan::computeSag() {
    const double halfRise = std::fabs(catenaryStartXY.y - catenaryEndXY.y) * 0.5;
    // The lower support's height above the low point, in drawing units.
    const double lowerAboveLow = catenaryStartXY.y > catenaryEndXY.y
                                     ? catenaryEndXY.y - catenaryLowPointXY.y
                                     : catenaryStartXY.y - catenaryLowPointXY.y;
    // The chord's midpoint lies half the rise above the lower support.
    const double chordMidAboveLow = (lowerAboveLow + halfRise) * yScaleFeetperInch;
    const double midSpanX = catenaryStartXY.x * xScaleFeetperInch + 0.5 * spanLength;
    const double midSpanFromLow = std::fabs(midSpanX - catenaryLowPointXY.x * xScaleFeetperInch);
    const double constant = cableTension / weightPerFoot;
    const double cableMidAboveLow =
        constant * (std::cosh(midSpanFromLow * weightPerFoot / cableTension) - 1.0);
    spanSag = chordMidAboveLow - cableMidAboveLow;
}

void CatenarySpan::computeApparentSag() {
    computeSag();
    const double chordInclination = std::atan(spanHeightDifference / spanLength);
    // Turns the vertical sag into one square to the chord: at 45 degrees, 10 ft becomes about 7.07
    // ft.
    spanApparentSag = std::cos(chordInclination) * spanSag;
}

namespace {

enum class LoadDirection { vertical, horizontal };

// The load of all the conductors on a support `distance` from the low point, in one direction:
// the tension's part along it at the cable's angle there.
double supportLoad(const CatenarySpan& span, double distance, LoadDirection direction) {
    const double tension = span.cableTension;
    const double angle = std::atan(std::sinh(span.weightPerFoot * distance / tension));
    const double part = direction == LoadDirection::vertical ? std::sin(angle) : std::cos(angle);
    return span.noConductors * (std::fabs(part) * tension);
}

}  // namespace

void CatenarySpan::computeLeftPoleLoads() {
    leftPoleLoad = supportLoad(*this, leftSupportDistance, LoadDirection::vertical);
    computeLeftPoleHorizLoad();
}

void CatenarySpan::computeRightPoleLoads() {
    rightPoleLoad = supportLoad(*this, rightSupportDistance, LoadDirection::vertical);
    computeRightPoleHorizLoad();
}

void CatenarySpan::computeLeftPoleHorizLoad() {
    leftPoleHorizLoad = supportLoad(*this, leftSupportDistance, LoadDirection::horizontal);
}

void CatenarySpan::computeRightPoleHorizLoad() {
    rightPoleHorizLoad = supportLoad(*this, rightSupportDistance, LoadDirection::horizontal);
}
