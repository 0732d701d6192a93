#pragma once
// How a conductor stretches under tension: a named set of published polynomial curves for its
// stranding, or linear moduli, or nothing known.
//
// Units: stress in psi on the conductor's TOTAL area (also for the curves of one part, the outer
// strands or the core, as the curves are published), strain of the curves in percent, moduli in
// psi per unit strain (the slope of a final line in psi per percent, times 100), temperatures in
// degrees Fahrenheit.

#include <array>
#include <string>
#include <variant>

namespace fennimar::weather {

// Stress in psi as a0 + a1 e + a2 e^2 + a3 e^3 + a4 e^4 of the strain e in percent.
struct StrainPolynomial {
    std::array<double, 5> a{};

    [[nodiscard]] double stressAt(double strainPercent) const {
        const double e = strainPercent;
        return a[0] + e * (a[1] + e * (a[2] + e * (a[3] + e * a[4])));
    }
    [[nodiscard]] double slopeAt(double strainPercent) const {
        const double e = strainPercent;
        return a[1] + e * (2.0 * a[2] + e * (3.0 * a[3] + e * 4.0 * a[4]));
    }
    [[nodiscard]] bool isZero() const { return a == std::array<double, 5>{}; }
};

// The curves of one part of a stranding (the outer strands, or the core).
struct PartCurves {
    StrainPolynomial initial;   // the initial loading curve
    StrainPolynomial creep;     // the ten-year creep curve
    double finalModulus = 0.0;  // psi per unit strain: unloading and reloading after creep or load
};

// The published stress-strain curves of a stranding ("26/7 ACSR"). A conductor of one material
// has only outer strands: its core curves are zero and its core modulus 0.
struct StressStrainCurves {
    std::string name;
    PartCurves outer;
    PartCurves core;
    double temperatureF = 0.0;  // the temperature the curves were taken at
};

// Creep of a linear-moduli conductor at the creep case, as a permanent strain in percent ...
struct CreepStrain {
    double percent = 0.0;
};
// ... or as the temperature rise in degrees F that lengthens the outer strands as much.
struct CreepEquivalentTemperature {
    double degreesF = 0.0;
};
using LinearCreep = std::variant<std::monostate, CreepStrain, CreepEquivalentTemperature>;

// A part's moduli, psi per unit strain on the total area. An infinite modulus is a part that
// does not stretch.
struct PartModuli {
    double initial = 0.0;
    double final = 0.0;
};

// Linear initial and final moduli; a conductor of one material leaves the core's at 0.
struct LinearModuli {
    PartModuli outer;
    PartModuli core;
    LinearCreep creep;  // std::monostate: no creep
};

// What is known of a conductor's stretch: std::monostate when nothing is (such a conductor can
// be listed, not designed).
using StressStrain = std::variant<std::monostate, StressStrainCurves, LinearModuli>;

}  // namespace fennimar::weather
