/*
 * Sets up a span from its two attachment points and gives the straight distance between them.
 * Drawing distances are turned into feet here, each axis by its own scale, so the solvers can work
 * in feet. The low point, arc lengths, sags and loads stay zero until the computing operations
 * fill them.
 */
#include "engine/catenary_span.h"

#include <cmath>
#include <utility>

CatenarySpan::CatenarySpan(AcGePoint2d firstPoint, AcGePoint2d secondPoint, double temperature,
                           double expansionCoefficient, double creepCoefficient, double tension,
                           std::int32_t minTemperature, std::int32_t maxTemperature,
                           std::int32_t conductorCount, std::int32_t sagTableLow,
                           std::int32_t sagTableHigh, std::int32_t sagTableIncrement,
                           std::int32_t horizontalScale, std::int32_t verticalScale,
                           double cableWeightPerFoot, double maxTensionAllowed)
    : catenaryStartXY(firstPoint),
      catenaryEndXY(secondPoint),
      spanLength(std::fabs(secondPoint.x - firstPoint.x) * static_cast<double>(horizontalScale)),
      spanHeightDifference(std::fabs(secondPoint.y - firstPoint.y) *
                           static_cast<double>(verticalScale)),
      cableTemperature(static_cast<std::int32_t>(temperature)),
      cableMinTemperature(minTemperature),
      cableMaxTemperature(maxTemperature),
      coeffExpansion(expansionCoefficient),
      coeff10YearCreep(creepCoefficient),
      cableTension(tension),
      maxCableTensionAllowed(maxTensionAllowed),
      weightPerFoot(cableWeightPerFoot),
      yScaleFeetperInch(static_cast<double>(verticalScale)),
      xScaleFeetperInch(static_cast<double>(horizontalScale)),
      noConductors(conductorCount),
      sagTableLowTemperature(sagTableLow),
      sagTableHighTemperature(sagTableHigh),
      sagTableTempIncrement(sagTableIncrement) {
    // Equal x values keep the order given.
    if (catenaryStartXY.x > catenaryEndXY.x) {
        // The low point search measures from the start point toward larger x, so the start must be
        // the left one. The span length and height difference above are absolute values and hold
        // after the swap.
        std::swap(catenaryStartXY, catenaryEndXY);
    }
}

double CatenarySpan::chordLength() const {
    // A span of 40 ft with a 30 ft height difference gives 50 ft; the tension search refuses a
    // target length at or below this.
    return std::hypot(spanLength, spanHeightDifference);
}
