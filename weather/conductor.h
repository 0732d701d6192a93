#pragma once
// A bare overhead conductor as a catalogue lists it.
//
// Units: diameter in inches, areas in square inches, weight in lb/ft, strength in lb, thermal
// coefficients per degree Fahrenheit.

#include <string>

#include "weather/stress_strain.h"

namespace fennimar::weather {

struct Conductor {
    std::string codeWord;   // "Drake"
    std::string family;     // "ACSR", "AAC", "AAAC", "ACSS", ...
    std::string size;       // "795 kcmil", "4/0 AWG"
    std::string stranding;  // "26/7"
    double diameter = 0.0;
    double totalArea = 0.0;
    double coreArea = 0.0;  // 0 for a conductor of one material
    double weightPerFoot = 0.0;
    double ratedStrength = 0.0;
    double outerThermalCoefficient = 0.0;  // the outer strands (the whole of a one-material one)
    double coreThermalCoefficient = 0.0;
    std::string source;  // where the figures were published
    StressStrain stressStrain;
};

}  // namespace fennimar::weather
