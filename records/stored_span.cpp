#include "records/stored_span.h"

#include <cmath>
#include <utility>

#include "records/span_data_record.h"

namespace fennimar {

CatenarySpan spanFromStoredCable(AcDbObjectId cable, ReadRefusals* refusals) {
    return spanFromSpanData(cable, readSpanDataRecord(cable, refusals));
}

CatenarySpan spanFromSpanData(AcDbObjectId cable, const RecordValues& record) {
    CatenarySpan span;
    span.cableObjectId = cable;
    span.catenaryStartXY = readSpanDataPoint(record, "catenaryStartXY");
    span.catenaryEndXY = readSpanDataPoint(record, "catenaryEndXY");

    span.cableTemperature = readSpanDataInt(record, "cableTemperature");
    span.cableMinTemperature = readSpanDataInt(record, "cableMinTemperature");
    span.cableMaxTemperature = readSpanDataInt(record, "cableMaxTemperature");

    span.weightPerFoot = readSpanDataReal(record, "weightPerFoot");
    span.coeffExpansion = readSpanDataReal(record, "coeffExpansion");
    span.coeff10YearCreep = readSpanDataReal(record, "coeff10YearCreep");
    span.cableTension = readSpanDataReal(record, "cableTension");
    span.xScaleFeetperInch = readSpanDataReal(record, "xScaleFeetperInch");
    span.yScaleFeetperInch = readSpanDataReal(record, "yScaleFeetperInch");
    span.maxCableTensionAllowed = readSpanDataReal(record, "maxCableTensionAllowed");

    span.spanLength =
        std::fabs(span.catenaryEndXY.x - span.catenaryStartXY.x) * span.xScaleFeetperInch;
    span.spanHeightDifference =
        std::fabs(span.catenaryEndXY.y - span.catenaryStartXY.y) * span.yScaleFeetperInch;

    span.noConductors = readSpanDataInt(record, "noConductors");
    span.sagTableLowTemperature = readSpanDataInt(record, "sagTableLowTemperature");
    span.sagTableHighTemperature = readSpanDataInt(record, "sagTableHighTemperature");
    span.sagTableTempIncrement = readSpanDataInt(record, "sagTableTempIncrement");

    if (span.catenaryStartXY.x > span.catenaryEndXY.x) {
        std::swap(span.catenaryStartXY, span.catenaryEndXY);
    }
    return span;
}

}  // namespace fennimar
