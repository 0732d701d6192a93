#pragma once
// A conductor of a given unstressed length hung in a span: the horizontal tension at which the
// catenary's length equals the conductor's length stretched under its average tension.
//
// Units: feet, lb, lb/ft, degrees F; the unstressed length is at the stretch's reference
// temperature.

#include "result/result.h"
#include "weather/catenary.h"
#include "weather/conductor_stretch.h"

namespace fennimar::weather {

struct SpanGeometry {
    double span = 0.0;  // horizontal
    double rise = 0.0;  // of the right support over the left
};

struct Hang {
    double horizontalTension = 0.0;
    CatenaryShape shape;
    double strain = 0.0;  // percent, as ConductorStretch says
};

// The hang, searched from `startTension` (lb > 0, any guess); a failure, said, when no tension
// hangs the conductor (one that does not stretch and is shorter than the chord, or figures beyond
// the doubles' range).
[[nodiscard]] Result<Hang> hangConductor(const ConductorStretch& stretch, double unstressedLength,
                                         SpanGeometry geometry, double load, double temperatureF,
                                         double startTension);

// The unstressed length of a conductor that hangs at the horizontal tension.
[[nodiscard]] double unstressedLength(const ConductorStretch& stretch, SpanGeometry geometry,
                                      double load, double temperatureF, double horizontalTension);

}  // namespace fennimar::weather
