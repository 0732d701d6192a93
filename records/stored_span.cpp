#include "records/stored_span.h"

#include <cmath>
#include <utility>

#include "records/span_data_record.h"

namespace fennimar {

CatenarySpan spanFromStoredCable(AcDbObjectId cable) {
    CatenarySpan span;
    span.cableObjectId = cable;
    span.catenaryStartXY = readSpanDataPoint(span, "catenaryStartXY");
    span.catenaryEndXY = readSpanDataPoint(span, "catenaryEndXY");

    span.cableTemperature = readSpanDataInt(span, "cableTemperature");
    span.cableMinTemperature = readSpanDataInt(span, "cableMinTemperature");
    span.cableMaxTemperature = readSpanDataInt(span, "cableMaxTemperature");

    span.weightPerFoot = readSpanDataReal(span, "weightPerFoot");
    span.coeffExpansion = readSpanDataReal(span, "coeffExpansion");
    span.coeff10YearCreep = readSpanDataReal(span, "coeff10YearCreep");
    span.cableTension = readSpanDataReal(span, "cableTension");
    span.xScaleFeetperInch = readSpanDataReal(span, "xScaleFeetperInch");
    span.yScaleFeetperInch = readSpanDataReal(span, "yScaleFeetperInch");
    span.maxCableTensionAllowed = readSpanDataReal(span, "maxCableTensionAllowed");

    span.spanLength =
        std::fabs(span.catenaryEndXY.x - span.catenaryStartXY.x) * span.xScaleFeetperInch;
    span.spanHeightDifference =
        std::fabs(span.catenaryEndXY.y - span.catenaryStartXY.y) * span.yScaleFeetperInch;

    span.noConductors = readSpanDataInt(span, "noConductors");
    span.sagTableLowTemperature = readSpanDataInt(span, "sagTableLowTemperature");
    span.sagTableHighTemperature = readSpanDataInt(span, "sagTableHighTemperature");
    span.sagTableTempIncrement = readSpanDataInt(span, "sagTableTempIncrement");

    if (span.catenaryStartXY.x > span.catenaryEndXY.x) {
        std::swap(span.catenaryStartXY, span.catenaryEndXY);
    }
    return span;
}

}  // namespace fennimar
