#include "records/stored_span.h"

#include <cmath>
#include <utility>

#include "records/span_data_record.h"

namespace fennimar {

CatenarySpan spanFromStoredCable(AcDbObjectId cable, ReadRefusals* refusals) {
    CatenarySpan span;
    span.cableObjectId = cable;
    span.catenaryStartXY = readSpanDataPoint(span, "catenaryStartXY", refusals);
    span.catenaryEndXY = readSpanDataPoint(span, "catenaryEndXY", refusals);

    span.cableTemperature = readSpanDataInt(span, "cableTemperature", refusals);
    span.cableMinTemperature = readSpanDataInt(span, "cableMinTemperature", refusals);
    span.cableMaxTemperature = readSpanDataInt(span, "cableMaxTemperature", refusals);

    span.weightPerFoot = readSpanDataReal(span, "weightPerFoot", refusals);
    span.coeffExpansion = readSpanDataReal(span, "coeffExpansion", refusals);
    span.coeff10YearCreep = readSpanDataReal(span, "coeff10YearCreep", refusals);
    span.cableTension = readSpanDataReal(span, "cableTension", refusals);
    span.xScaleFeetperInch = readSpanDataReal(span, "xScaleFeetperInch", refusals);
    span.yScaleFeetperInch = readSpanDataReal(span, "yScaleFeetperInch", refusals);
    span.maxCableTensionAllowed = readSpanDataReal(span, "maxCableTensionAllowed", refusals);

    span.spanLength =
        std::fabs(span.catenaryEndXY.x - span.catenaryStartXY.x) * span.xScaleFeetperInch;
    span.spanHeightDifference =
        std::fabs(span.catenaryEndXY.y - span.catenaryStartXY.y) * span.yScaleFeetperInch;

    span.noConductors = readSpanDataInt(span, "noConductors", refusals);
    span.sagTableLowTemperature = readSpanDataInt(span, "sagTableLowTemperature", refusals);
    span.sagTableHighTemperature = readSpanDataInt(span, "sagTableHighTemperature", refusals);
    span.sagTableTempIncrement = readSpanDataInt(span, "sagTableTempIncrement", refusals);

    if (span.catenaryStartXY.x > span.catenaryEndXY.x) {
        std::swap(span.catenaryStartXY, span.catenaryEndXY);
    }
    return span;
}

}  // namespace fennimar
