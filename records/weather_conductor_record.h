#pragma once
// The conductor of a line designed for the weather ("FennimarWeatherConductor", on the cable that
// carries the line's span links), stored whole with the everyday tension and the case creep was
// taken at: enough to find the line's state at any temperature again without the catalogue or
// the criteria it was designed from. Texts are group 5, reals group 140.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "host/acadstrc.h"
#include "host/acdb_ids.h"
#include "records/read_refusals.h"

namespace fennimar {

inline constexpr std::string_view kWeatherConductorEntryName = "FennimarWeatherConductor";

// How the conductor stretches, as stored: "curves" (polynomials of strain, a0..a4, psi over
// percent, for the outer strands and the core), "moduli" (linear initial and final moduli, psi)
// or "none".
struct StoredConductor {
    std::string codeWord;
    std::string family;
    double diameter = 0.0;                 // in
    double totalArea = 0.0;                // in^2
    double coreArea = 0.0;                 // in^2
    double weightPerFoot = 0.0;            // lb/ft
    double ratedStrength = 0.0;            // lb
    double outerThermalCoefficient = 0.0;  // per F
    double coreThermalCoefficient = 0.0;
    std::string stretch;  // "curves", "moduli" or "none"
    std::array<double, 5> outerInitial{};
    std::array<double, 5> outerCreep{};
    double outerFinalModulus = 0.0;
    std::array<double, 5> coreInitial{};
    std::array<double, 5> coreCreep{};
    double coreFinalModulus = 0.0;
    double curvesTemperature = 0.0;  // F
    double outerInitialModulus = 0.0;
    double coreInitialModulus = 0.0;
    std::string creep;  // moduli: "none", "strain" (percent) or "temperature" (F)
    double creepAmount = 0.0;
    // The design: the horizontal tension strung at the everyday case, and that case.
    double everydayTension = 0.0;  // lb
    double creepCaseTemperature = 0.0;
    double creepCaseIce = 0.0;
    double creepCaseWind = 0.0;
    double creepCaseConstant = 0.0;
    // The design's temperatures, from its coldest case to its hottest.
    double coldest = 0.0;
    double hottest = 0.0;
};

Acad::ErrorStatus writeWeatherConductor(AcDbObjectId cable, const StoredConductor& conductor);

// Nothing when the cable has none, a value is missing or of another kind, or the host refused to
// open it (noted in `refusals`).
[[nodiscard]] std::optional<StoredConductor> readWeatherConductor(AcDbObjectId cable,
                                                                  ReadRefusals* refusals = nullptr);

}  // namespace fennimar
