#pragma once
// The twelve values the user gives for a line, in the order the parameters dialog holds them.
// The member initialisers are the dialog's defaults; parameters/parameter_table.h tells what each
// one is.

#include <cstdint>

namespace fennimar {

struct SpanParameters {
    std::int32_t cableMaxTemperature = 220;      // deg F
    double cableTension = 1000.0;                // lb: the starting and the maximum tension
    std::int32_t cableMinTemperature = 0;        // deg F
    std::int32_t sagTableHighTemperature = 100;  // deg F
    std::int32_t sagTableLowTemperature = 60;    // deg F
    std::int32_t sagTableTempIncrement = 4;      // deg F
    double xScaleFeetperInch = 200.0;            // ft per drawing unit
    double yScaleFeetperInch = 20.0;             // ft per drawing unit
    std::int32_t noConductors = 3;
    double weightPerFoot = 1.2;        // lb/ft
    double coeffExpansion = 0.00001;   // per deg F
    double coeff10YearCreep = 0.0002;  // fraction of length
};

}  // namespace fennimar
