/*
 * Computes the shape and tensions of a wire hanging between two supports from span, rise,
 * horizontal tension and load per length.
 */
#include "weather/catenary.h"

#include <algorithm>
#include <cmath>

namespace fennimar::weather {

CatenaryShape catenaryShape(double span, double rise, double horizontalTension, double load) {
    const double c = horizontalTension / load;
    const double halfSinh = std::sinh(span / (2.0 * c));
    // Middle of the span measured from the low point; with no rise it is 0 and the supports lie
    // evenly at either side.
    const double xm = c * std::asinh(rise / (2.0 * c * halfSinh));
    const double x1 = xm - span / 2.0;
    const double x2 = xm + span / 2.0;
    CatenaryShape shape;
    shape.length = c * (std::sinh(x2 / c) - std::sinh(x1 / c));
    shape.sag = c * std::cosh(xm / c) * (std::cosh(span / (2.0 * c)) - 1.0);
    // Tension grows away from the low point, so the farther support governs.
    shape.supportTension = horizontalTension * std::cosh(std::max(std::abs(x1), std::abs(x2)) / c);
    shape.averageTension =
        horizontalTension / shape.length *
        (span / 2.0 + c / 4.0 * (std::sinh(2.0 * x2 / c) - std::sinh(2.0 * x1 / c)));
    shape.lowPointToLeft = x1;
    return shape;
}

}  // namespace fennimar::weather
