#pragma once
// The exact catenary of a cable under a uniform load per foot of its length, between two
// supports a horizontal distance S apart, the right one h higher (h < 0: lower).
//
// Units: feet, lb, lb/ft. With H the horizontal tension and w the load, c = H / w; the low point
// (possibly outside the span) is the origin, and the supports lie at x1 = xm - S/2 and
// x2 = xm + S/2, the cable at y = c (cosh(x / c) - 1).
//
// The sag is measured vertically from the chord to the cable at mid-span (x = xm), as sag-tension
// tables print it; for a level span it is the sag below the supports.

namespace fennimar::weather {

struct CatenaryShape {
    double length = 0.0;          // along the cable
    double sag = 0.0;             // chord to cable at mid-span
    double supportTension = 0.0;  // at the higher support, the larger
    double averageTension = 0.0;  // along the cable's length
    double lowPointToLeft = 0.0;  // x1: the left support's distance from the low point (signed)
};

// Requires span > 0, horizontalTension > 0, load > 0.
[[nodiscard]] CatenaryShape catenaryShape(double span, double rise, double horizontalTension,
                                          double load);

}  // namespace fennimar::weather
