#pragma once
// The clearance between a span's cable and the ground beneath it: the smallest vertical distance
// between the catenary and a ground line over the span, and where it lies.
//
// The ground line is made of straight segments in drawing units, in any order and direction
// (the pieces of one polyline, or lines drawn one by one). Where two segments lie over the same
// station the higher ground counts. Distances are in feet: a drawing x is x * xScaleFeetperInch
// feet along the line (its station), a drawing y is y * yScaleFeetperInch feet up.
//
// The cable is the catenary of the solved span, y(s) = yLow + c (cosh((s - sLow) / c) - 1) with
// c = cableTension / weightPerFoot, between its two attachment points. Over one straight piece of
// ground of slope m the distance y(s) - ground(s) is convex in s and least where the cable's slope
// equals the ground's, at s = sLow + c asinh(m), or at an end of the piece: the clearance comes
// from that closed form, not from the vertices of a drawn cable.

#include <optional>
#include <span>
#include <vector>

#include "engine/catenary_span.h"
#include "host/acge.h"

namespace fennimar {

struct GroundSegment {
    AcGePoint2d start;  // drawing units
    AcGePoint2d end;
};

// A stretch of stations, in feet, from the lower to the higher.
struct Stretch {
    double from = 0.0;
    double to = 0.0;
};

struct SpanClearance {
    double clearance = 0.0;   // ft; negative where the ground stands above the cable
    double station = 0.0;     // ft, where the clearance is least
    AcGePoint2d cablePoint;   // drawing units, on the cable at that station
    AcGePoint2d groundPoint;  // drawing units, on the ground below (or above) it
    // The stretches of the span the ground reaches over, left to right; the whole span when it
    // reaches over all of it.
    std::vector<Stretch> covered;
    bool coversWholeSpan = true;
};

// The stretches of the span, from its left to its right attachment point, that the ground's
// pieces reach over without a gap (two pieces that meet within the host's point tolerance leave
// none), left to right. A piece that only touches the span at one station covers nothing.
[[nodiscard]] std::vector<Stretch> coveredStretches(const CatenarySpan& span,
                                                    std::span<const GroundSegment> ground);

// The least clearance of a solved span (low point, support distances and tension current) over
// the ground, over the stretches the ground reaches over; nothing when it reaches over none.
[[nodiscard]] std::optional<SpanClearance> groundClearance(const CatenarySpan& span,
                                                           std::span<const GroundSegment> ground);

}  // namespace fennimar
